// trickling_server.cpp  every wait is a poll of a tenth of a second, so a client's hang-up
// and the owner's stop are both seen at once.
#include "trickling_server.h"

#include <poll.h>
#include <sys/socket.h>

#include <string>

namespace qv::service_testing {
namespace {

// Keeps a connection open after its request, trickling or silent, until the client leaves, the
// listener stops or the patience is spent. Serve raises requests_ once a request is complete and
// ended_ once its connection is over. Both change under lock_ and are followed by a notify on
// changed_, which is how the Await methods track progress.
constexpr int kPollMs = 100;
constexpr const char* kHeader =
    "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\nContent-Length: 90000\r\n\r\nGIF89a";

// Whether the peer closed: readable with nothing to read, or an error.
bool PeerGone(int client) {
  pollfd end{client, POLLIN, 0};
  // This wait also sets the pace of the trickle, since Serve sends one byte after each quiet poll.
  // A timeout counts as still connected.
  if (::poll(&end, 1, kPollMs) <= 0) return false;
  char byte;
  return ::recv(client, &byte, 1, MSG_DONTWAIT) <= 0;
}

}  // namespace

TricklingServer::TricklingServer(Pace pace, std::chrono::milliseconds patience)
    : pace_(pace), patience_(patience) {}

TricklingServer::~TricklingServer() = default;

bool TricklingServer::ReadRequest(int client, std::chrono::steady_clock::time_point giveUp) {
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos) {
    if (listener_.stopping() || std::chrono::steady_clock::now() > giveUp) return false;
    pollfd end{client, POLLIN, 0};
    if (::poll(&end, 1, kPollMs) <= 0) continue;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

void TricklingServer::Serve(int client) {
  // One deadline covers reading and replying: of 20 s, a request that took 5 leaves 15 for the
  // reply.
  const auto giveUp = std::chrono::steady_clock::now() + patience_;
  if (!ReadRequest(client, giveUp)) return;
  {
    std::lock_guard guard(lock_);
    ++requests_;
  }
  changed_.notify_all();
  bool clientLeft = false;
  if (pace_ == Pace::Trickle) {
    const std::string header = kHeader;
    clientLeft = ::send(client, header.data(), header.size(), MSG_NOSIGNAL) !=
                 static_cast<ssize_t>(header.size());
  }
  while (!clientLeft && !listener_.stopping() && std::chrono::steady_clock::now() < giveUp) {
    if (PeerGone(client)) {
      clientLeft = true;
    } else if (pace_ == Pace::Trickle) {
      clientLeft = ::send(client, "\0", 1, MSG_NOSIGNAL) != 1;
    }
  }
  {
    std::lock_guard guard(lock_);
    ++ended_;
    // Also reached when the listener is stopping. The flag is not reset, so one such connection
    // keeps clientHungUpFirst false from then on.
    if (!clientLeft) serverGaveUp_ = true;
  }
  changed_.notify_all();
}

bool TricklingServer::AwaitRequest() {
  std::unique_lock guard(lock_);
  return changed_.wait_for(guard, patience_, [this] { return requests_ > ended_; });
}

void TricklingServer::AwaitEnd() {
  std::unique_lock guard(lock_);
  // Returns at once while no request is counted (0 >= 0), so call AwaitRequest first.
  changed_.wait(guard, [this] { return ended_ >= requests_; });
}

int TricklingServer::requests() const {
  std::lock_guard guard(lock_);
  return requests_;
}

bool TricklingServer::clientHungUpFirst() const {
  std::lock_guard guard(lock_);
  return ended_ > 0 && !serverGaveUp_;
}

}  // namespace qv::service_testing
