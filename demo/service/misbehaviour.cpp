// misbehaviour.cpp  the fault list's syntax.
#include "misbehaviour.h"

#include <cstdlib>
#include <sstream>

namespace qvdemo {
namespace {

// Turns a comma-separated fault list into Misbehaviour records and hands out those that match a
// request path. ParseMisbehaviours fills a vector the caller owns; Replace then swaps it in whole
// under the set's lock, so a concurrent reader gets the old list or the new one, not a mix. For
// returns copies in list order, and callers may depend on that order after the lock is released.
constexpr long kOversizeBytes = 150000;
constexpr long kLargestSize = 10 * 1000 * 1000;
constexpr long kLongestDelayMs = 120 * 1000;

// The whole text must be a number: "40x" stops strtol at 'x' and is refused. A number too large
// for long comes back clamped and then fails the range test.
bool ReadNumber(const std::string& text, long low, long high, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' && out >= low && out <= high;
}

}  // namespace

bool Misbehaviour::AppliesTo(const std::string& path) const {
  return pathPart.empty() || path.find(pathPart) != std::string::npos;
}

bool ParseMisbehaviours(const std::string& list, std::vector<Misbehaviour>& out,
                        std::string& error) {
  out.clear();
  std::istringstream items(list);
  std::string item;
  while (std::getline(items, item, ',')) {
    if (item.empty()) continue;
    Misbehaviour fault;
    // The '@' part comes off first, so "status=404@/login" gives the path part "/login" and leaves
    // "status=404" to split at '='.
    std::size_t at = item.find('@');
    if (at != std::string::npos) {
      fault.pathPart = item.substr(at + 1);
      item.erase(at);
    }
    std::size_t equals = item.find('=');
    std::string name = item.substr(0, equals);
    std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
    bool ok = true;
    if (name == "no-content-length") {
      fault.kind = Misbehaviour::Kind::NoContentLength;
    } else if (name == "not-xml") {
      fault.kind = Misbehaviour::Kind::NotXml;
    } else if (name == "oversize") {
      fault.kind = Misbehaviour::Kind::Size;
      fault.number = kOversizeBytes;
    } else if (name == "status") {
      fault.kind = Misbehaviour::Kind::Status;
      ok = ReadNumber(value, 100, 599, fault.number);
    } else if (name == "slow") {
      fault.kind = Misbehaviour::Kind::Slow;
      ok = ReadNumber(value, 0, kLongestDelayMs, fault.number);
    } else if (name == "size") {
      fault.kind = Misbehaviour::Kind::Size;
      ok = ReadNumber(value, 0, kLargestSize, fault.number);
    } else if (name == "auth") {
      fault.kind = Misbehaviour::Kind::Auth;
      fault.text = value;
      ok = value.find(':') != std::string::npos;
    } else {
      ok = false;
    }
    if (!ok) {
      // The item has lost its "@TEXT" by now, so the message shows only the part before it. Items
      // parsed earlier stay in out, which the caller should drop on failure.
      error = "bad misbehaviour \"" + item + "\"";
      return false;
    }
    out.push_back(fault);
  }
  return true;
}

void MisbehaviourSet::Replace(std::vector<Misbehaviour> faults) {
  std::lock_guard guard(lock_);
  faults_ = std::move(faults);
}

std::vector<Misbehaviour> MisbehaviourSet::For(const std::string& path) const {
  std::lock_guard guard(lock_);
  std::vector<Misbehaviour> applying;
  for (const Misbehaviour& fault : faults_) {
    if (fault.AppliesTo(path)) applying.push_back(fault);
  }
  return applying;
}

}  // namespace qvdemo
