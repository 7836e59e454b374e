// control_client.h  qvctl's side of the control socket: send a frame, read frames back.
// Plain POSIX: qvctl starts for every click on a telephone link, and a Qt start-up would be
// most of its time.
#pragma once

#include <string>

#include "control/control_frame.h"

namespace qvctl {

class ControlClient {
 public:
  ControlClient() = default;
  ~ControlClient();
  ControlClient(const ControlClient&) = delete;
  ControlClient& operator=(const ControlClient&) = delete;

  // False with a reason when nothing listens at `path` within `timeoutMs`.
  bool Connect(const std::string& path, int timeoutMs, std::string& reason);
  bool Send(const qv::ControlFrame& frame);
  enum class Received { kFrame, kTimeout, kClosed, kRefused };
  // The next frame within `timeoutMs`; otherwise why not, with `reason` in words.
  Received Receive(int timeoutMs, qv::ControlFrame& frame, std::string& reason);

 private:
  void Close();

  int fd_ = -1;
  qv::ControlFrameReader reader_;
};

}  // namespace qvctl
