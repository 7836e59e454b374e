// request_log.h  the last requests the service received, for tests and --verbose.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace qvdemo {

// Hides the value of every "password" field of a request target.
std::string RedactTarget(const std::string& target);

class RequestLog {
 public:
  explicit RequestLog(bool echo) : echo_(echo) {}
  // Keeps one line (the newest 1,000 are kept); prints it too when echoing.
  void Add(const std::string& line);
  std::vector<std::string> Lines() const;
  void Clear();

 private:
  bool echo_;
  mutable std::mutex lock_;
  std::deque<std::string> lines_;
};

}  // namespace qvdemo
