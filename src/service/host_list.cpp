// host_list.cpp  the host vocabulary and the turn-taking of the sign-in.
#include "service/host_list.h"

#include "service/reply_numbers.h"

namespace qv {

// Builds the host list from parser callbacks and keeps track of the current host. Each host is
// assembled in working_ and appended at its end tag; Select or MoveToNext then sets the position,
// identifier and text together. A new document clears the list and the position, while the current
// identifier and text stay until the next selection.
void HostList::OnStartElement(const std::string& name, const std::string&) {
  if (name == "xml") {
    hosts_.clear();
    current_ = -1;
  } else if (name == "host") {
    working_ = HostEntry{};
  }
}

void HostList::OnElement(const std::string& name, const std::string& text, const std::string&) {
  if (name == "id") working_.id = ReadReplyNumber(text);
  else if (name == "name") working_.name = text;
  else if (name == "cname") working_.displayName = text;
}

void HostList::OnEndElement(const std::string& name) {
  if (name != "host") return;
  working_.used = false;
  working_.failed = false;
  hosts_.push_back(working_);
  working_ = HostEntry{};
}

bool HostList::HostName(long index, std::string& name) const {
  if (hosts_.empty()) return false;
  long size = static_cast<long>(hosts_.size());
  // The second modulo handles negative indexes: with 3 hosts, -1 % 3 is -1, plus 3 is 2, the last
  // host.
  name = hosts_[static_cast<std::size_t>(((index % size) + size) % size)].name;
  return true;
}

int HostList::IndexOf(const std::string& name) {
  for (std::size_t i = 0; i < hosts_.size(); ++i) {
    if (hosts_[i].name == name) {
      hosts_[i].used = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void HostList::Select(const std::string& text) {
  for (std::size_t i = 0; i < hosts_.size(); ++i) {
    // An empty name would be found in every text, so it is skipped.
    if (!hosts_[i].name.empty() && text.find(hosts_[i].name) != std::string::npos) {
      current_ = static_cast<int>(i);
      currentId_ = hosts_[i].id;
      // Keeps the whole text given, not just the host name found in it; MoveToNext stores the
      // name.
      currentText_ = text;
      return;
    }
  }
}

bool HostList::MoveToNext(std::string& name) {
  if (hosts_.empty()) return false;
  // With 3 hosts the position runs -1, 0, 1, 2, 0. Wrapping is not reported, so a caller that
  // wants one round must count against size().
  current_ = current_ < 0 ? 0 : (current_ + 1) % static_cast<int>(hosts_.size());
  currentId_ = hosts_[static_cast<std::size_t>(current_)].id;
  currentText_ = hosts_[static_cast<std::size_t>(current_)].name;
  name = currentText_;
  return true;
}

}  // namespace qv
