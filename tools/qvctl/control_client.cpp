// control_client.cpp  blocking reads and writes on the control socket.
#include "control_client.h"

#include <QDeadlineTimer>
#include <algorithm>

namespace qvctl {

bool ControlClient::Connect(const QString& path, int timeoutMs, std::string& reason) {
  socket_.connectToServer(path);
  if (socket_.waitForConnected(timeoutMs)) return true;
  reason = "the program is not running (nothing answers at " + path.toStdString() + ")";
  return false;
}

// True means the whole frame has left Qt's write buffer, not that the program has read or accepted
// it.
bool ControlClient::Send(const qv::ControlFrame& frame) {
  const std::string bytes = qv::EncodeControlFrame(frame);
  if (socket_.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size()))
    return false;
  // write() only queues the bytes, so they are pushed out here. The 5000 ms limit holds for each
  // wait, not for the frame as a whole.
  while (socket_.bytesToWrite() > 0)
    if (!socket_.waitForBytesWritten(5000)) return false;
  return true;
}

ControlClient::Received ControlClient::Receive(int timeoutMs, qv::ControlFrame& frame,
                                               std::string& reason) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!reader_.HasFrame()) {
    // Buffered bytes are read before the state is looked at, so a frame sent just before the
    // program closed is still delivered.
    if (socket_.bytesAvailable() == 0) {
      if (socket_.state() != QLocalSocket::ConnectedState) {
        reason = "the program closed the connection";
        return Received::kClosed;
      }
      if (deadline.hasExpired()) {
        reason = "no answer in time";
        return Received::kTimeout;
      }
      // The result is ignored because the loop checks bytes, state and deadline again. The floor
      // of 1 keeps the wait positive; a negative one would have no limit.
      socket_.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
      continue;
    }
    // Never more than the frame still needs: a bad length is seen before its data.
    const qint64 wanted = static_cast<qint64>(reader_.Wanted());
    const QByteArray bytes = socket_.read(std::min(socket_.bytesAvailable(), wanted));
    if (!reader_.Take(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
      reason = reader_.refusal();
      return Received::kRefused;
    }
  }
  frame = reader_.TakeFrame();
  return Received::kFrame;
}

}  // namespace qvctl
