// misbehaviour.h  the faults the demo service can be told to commit, for tests.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace qvdemo {

// One fault. Written as a list item: "no-content-length", "status=404", "auth=USER:PASS",
// "slow=MS", "size=BYTES", "oversize" (size=150000) or "not-xml", each optionally followed
// by "@TEXT" so that it applies only to request paths that hold TEXT.
struct Misbehaviour {
  enum class Kind { NoContentLength, Status, Auth, Slow, Size, NotXml };
  Kind kind = Kind::Status;
  long number = 0;       // status code, milliseconds or bytes
  std::string text;      // "USER:PASS" for Auth
  std::string pathPart;  // empty: every path

  bool AppliesTo(const std::string& path) const;
};

// Parses a comma-separated list; false with a message naming the bad item.
bool ParseMisbehaviours(const std::string& list, std::vector<Misbehaviour>& out,
                        std::string& error);

// The faults in force, changed at run time through the control path; safe across threads.
class MisbehaviourSet {
 public:
  void Replace(std::vector<Misbehaviour> faults);
  std::vector<Misbehaviour> For(const std::string& path) const;

 private:
  mutable std::mutex lock_;
  std::vector<Misbehaviour> faults_;
};

}  // namespace qvdemo
