// control_client.h  qvctl's side of the control socket: send a frame, read frames back.
#pragma once

#include <QLocalSocket>
#include <QString>
#include <string>

#include "control/control_frame.h"

namespace qvctl {

class ControlClient {
 public:
  // False with a reason when nothing listens at `path`.
  bool Connect(const QString& path, int timeoutMs, std::string& reason);
  bool Send(const qv::ControlFrame& frame);
  enum class Received { kFrame, kTimeout, kClosed, kRefused };
  // The next frame within `timeoutMs`; otherwise why not, with `reason` in words.
  Received Receive(int timeoutMs, qv::ControlFrame& frame, std::string& reason);

 private:
  QLocalSocket socket_;
  qv::ControlFrameReader reader_;
};

}  // namespace qvctl
