// recording_relay.cpp  poll() on both ends; the listener is polled too, so a stop request is
// seen within a tenth of a second.
#include "recording_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::service_testing {
namespace {

constexpr int kPollMs = 100;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

}  // namespace

RecordingRelay::RecordingRelay(int targetPort) : targetPort_(targetPort) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

RecordingRelay::~RecordingRelay() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

std::string RecordingRelay::Sent() const {
  std::lock_guard guard(lock_);
  return sent_;
}

void RecordingRelay::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, kPollMs) <= 0) continue;
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    Relay(client);
    ::close(client);
  }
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
  while (open && !stopping_) {
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    if (::poll(ends, 2, kPollMs) <= 0) continue;
    for (int i = 0; i < 2 && open; ++i) {
      if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::recv(ends[i].fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        open = false;
        break;
      }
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
