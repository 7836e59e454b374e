// host_list.h  the service hosts of "data/qvhost.cfg", tried in turn by the sign-in.
#pragma once

#include <string>
#include <vector>

#include "skin/xml/xml_parser.h"

namespace qv {

struct HostEntry {
  int id = 0;
  std::string name;         // the host text handed to SetHost
  std::string displayName;  // "cname"
  bool used = false;
  bool failed = false;
};

class HostList : public XmlHandler {
 public:
  void OnStartElement(const std::string& name, const std::string& attributes) override;
  void OnEndElement(const std::string& name) override;
  void OnElement(const std::string& name, const std::string& text,
                 const std::string& attributes) override;

  const std::vector<HostEntry>& hosts() const { return hosts_; }
  std::size_t size() const { return hosts_.size(); }

  // The name at `index` modulo the list's size; false for an empty list.
  bool HostName(long index, std::string& name) const;
  // The position of the entry named exactly `name` (marking it used), or -1.
  int IndexOf(const std::string& name);
  // The first entry whose name occurs within `text` becomes current; else nothing changes.
  void Select(const std::string& text);
  // The entry after the current one (after the last, the first; without a current entry,
  // the first) becomes current; false for an empty list.
  bool MoveToNext(std::string& name);

  int currentId() const { return currentId_; }
  const std::string& currentText() const { return currentText_; }

 private:
  std::vector<HostEntry> hosts_;
  HostEntry working_;
  int current_ = -1;
  int currentId_ = 0;
  std::string currentText_;
};

}  // namespace qv
