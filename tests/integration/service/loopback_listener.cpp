// loopback_listener.cpp  the listener is polled, so a stop is seen within a tenth of a second.
#include "loopback_listener.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::service_testing {
namespace {
// Accepts loopback connections on one thread and passes each to the handler, closing it
// afterwards. Serve wakes at least every kPollMs to look at stopping_, which the destructor sets
// before it joins. A handler that runs long delays both the next client and the destructor.
constexpr int kPollMs = 100;
}

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

LoopbackListener::LoopbackListener(std::function<void(int client)> handle)
    : handle_(std::move(handle)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  // Port 0 lets the system pick a free port, which getsockname reads back. On failure port_ stays
  // 0 and no thread starts.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackListener::~LoopbackListener() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  // Closed after the join, since Serve still polls this descriptor until then.
  if (listener_ >= 0) ::close(listener_);
}

void LoopbackListener::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, kPollMs) <= 0) continue;
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    handle_(client);
    ::close(client);
  }
}

}  // namespace qv::service_testing
