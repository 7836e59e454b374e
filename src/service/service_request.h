// service_request.h  one exchange with the account web service: what to get, and the reply.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "service/request_progress.h"

namespace qv {

inline constexpr std::size_t kReplyAreaBytes = 100000;

struct ServiceRequest {
  std::string host;  // the server's host name
  std::string path;  // object path and query
  bool secure = false;
  void* progressContext = nullptr;
  RequestProgress progress = nullptr;
  // Set to 0 before the exchange; above 0 once a reply body is in the area.
  std::int32_t replyLength = 0;
  std::vector<char> replyArea = std::vector<char>(kReplyAreaBytes);
  // Set by another thread to give the exchange up (the owner is going away); none when
  // the exchange always runs to its end.
  const std::atomic<bool>* cancel = nullptr;

  // Calls the progress callback, if any.
  void Report(int stage, int value = 0) const {
    if (progress) progress(stage, progressContext, value);
  }
  bool HasReply() const { return replyLength > 0; }
  bool Cancelled() const { return cancel && cancel->load(); }
  std::string_view Reply() const {
    return {replyArea.data(), replyLength > 0 ? static_cast<std::size_t>(replyLength) : 0};
  }
};

}  // namespace qv
