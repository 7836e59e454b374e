// control_client.cpp  blocking reads and writes on the control socket, each bounded by poll.
#include "control_client.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/socket_claim.h"

namespace qvctl {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWriteTimeoutMs = 5000;
constexpr auto kBusyRetry = std::chrono::milliseconds(10);

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits for `events` on `fd`: >0 ready, 0 time out, <0 failure.
int WaitFor(int fd, short events, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, MsLeft(deadline));
    if (ready >= 0 || errno != EINTR) return ready;
  }
}

}  // namespace

ControlClient::~ControlClient() { Close(); }

void ControlClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool ControlClient::Connect(const std::string& path, int timeoutMs, std::string& reason) {
  Close();
  reader_ = qv::ControlFrameReader();
  reason = "the program is not running (nothing answers at " + path + ")";
  sockaddr_un address{};
  if (path.empty() || !qv::LocalSocketAddress(path, address)) return false;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
      return true;
    const int error = errno;
    Close();
    // A full backlog says the program is there but busy: worth another try in time.
    if (error != EAGAIN && error != EINTR) return false;
    if (MsLeft(deadline) == 0) return false;
    std::this_thread::sleep_for(kBusyRetry);
  }
}

bool ControlClient::Send(const qv::ControlFrame& frame) {
  if (fd_ < 0) return false;
  const std::string bytes = qv::EncodeControlFrame(frame);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL: a program that went away is a failed send, not a SIGPIPE.
    const ssize_t count =
        ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count > 0) {
      sent += static_cast<std::size_t>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
        WaitFor(fd_, POLLOUT, kWriteTimeoutMs) > 0)
      continue;
    return false;
  }
  return true;
}

ControlClient::Received ControlClient::Receive(int timeoutMs, qv::ControlFrame& frame,
                                               std::string& reason) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[4096];
  while (!reader_.HasFrame()) {
    if (fd_ < 0) {
      reason = "the program closed the connection";
      return Received::kClosed;
    }
    const int ready = WaitFor(fd_, POLLIN, MsLeft(deadline));
    if (ready == 0) {
      reason = "no answer in time";
      return Received::kTimeout;
    }
    // Never more than the frame still needs: a bad length is seen before its data.
    const std::size_t wanted = std::min(sizeof buffer, reader_.Wanted());
    const ssize_t count = ready > 0 ? ::recv(fd_, buffer, wanted, 0) : -1;
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      Close();
      reason = "the program closed the connection";
      return Received::kClosed;
    }
    if (!reader_.Take(std::string_view(buffer, static_cast<std::size_t>(count)))) {
      reason = reader_.refusal();
      return Received::kRefused;
    }
  }
  frame = reader_.TakeFrame();
  return Received::kFrame;
}

}  // namespace qvctl
