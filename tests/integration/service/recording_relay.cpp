// recording_relay.cpp  poll() on both ends, so a stop request is seen within a tenth of a
// second.
#include "recording_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::service_testing {
namespace {
// Copies bytes both ways between a client and the target port, and records the client's side.
// Relay runs on the listener's thread, which closes the client socket, so Relay closes just the
// server one. sent_ collects over all connections and is read by the test thread, hence lock_.
constexpr int kPollMs = 100;
}

RecordingRelay::RecordingRelay(int targetPort) : targetPort_(targetPort) {}

RecordingRelay::~RecordingRelay() = default;

std::string RecordingRelay::Sent() const {
  std::lock_guard guard(lock_);
  return sent_;
}

void RecordingRelay::Relay(int client) {
  int server = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in target = Loopback(targetPort_);
  if (::connect(server, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
    ::close(server);
    return;
  }
  char buffer[8192];
  bool open = true;
  while (open && !listener_.stopping()) {
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    if (::poll(ends, 2, kPollMs) <= 0) continue;
    for (int i = 0; i < 2 && open; ++i) {
      // Hang-ups and errors are read as well: recv then returns 0 or less, which ends the loop.
      if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::recv(ends[i].fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        open = false;
        break;
      }
      // Recorded before it is forwarded, so a client that has its answer finds its request in
      // Sent().
      if (i == 0) {
        std::lock_guard guard(lock_);
        sent_.append(buffer, static_cast<std::size_t>(n));
      }
      if (::send(i == 0 ? server : client, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) {
        open = false;
      }
    }
  }
  ::close(server);
}

}  // namespace qv::service_testing
