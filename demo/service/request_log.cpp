// request_log.cpp  bounded, and never holding a password.
#include "request_log.h"

#include <cstdio>

namespace qvdemo {
namespace {
// Keeps the newest request lines in a queue shared between threads under one lock. Add stores a
// line as given, so the caller must pass the target through RedactTarget first.
constexpr std::size_t kKeptLines = 1000;
}

std::string RedactTarget(const std::string& target) {
  std::size_t question = target.find('?');
  if (question == std::string::npos) return target;
  std::string out = target.substr(0, question + 1);
  std::string query = target.substr(question + 1);
  std::size_t start = 0;
  bool first = true;
  // Running up to and including the size keeps a trailing '&': "a=1&" ends with an empty item and
  // comes out unchanged.
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string item = query.substr(start, end - start);
    if (!first) out += '&';
    first = false;
    if (item.rfind("password=", 0) == 0) item = "password=*";
    out += item;
    start = end + 1;
  }
  return out;
}

void RequestLog::Add(const std::string& line) {
  std::lock_guard guard(lock_);
  // Printed under the lock, so the echoed order matches the stored order.
  if (echo_) std::fprintf(stdout, "%s\n", line.c_str()), std::fflush(stdout);
  lines_.push_back(line);
  while (lines_.size() > kKeptLines) lines_.pop_front();
}

std::vector<std::string> RequestLog::Lines() const {
  std::lock_guard guard(lock_);
  return {lines_.begin(), lines_.end()};
}

void RequestLog::Clear() {
  std::lock_guard guard(lock_);
  lines_.clear();
}

}  // namespace qvdemo
