// socks_relay.cpp  one accept thread, one copying thread per connection; all bounded by
// poll time-outs so the relay stops promptly.
#include "socks_relay.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace qv::engine {
namespace {

// Listens on a loopback port and passes each accepted TCP connection through a SOCKS proxy to one
// fixed target. Start opens the listener and the accept thread; that thread gives each client a
// worker, which does the proxy handshake and then copies bytes until one side closes or the stop
// flag is set. The destructor sets that flag and joins the threads, whose loops test it between
// polls. The request builders only produce bytes and need no connection.
constexpr int kPollMs = 200;
constexpr int kHandshakeMs = 5000;

void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v >> 16));
  Put16(out, static_cast<std::uint16_t>(v));
}

bool SendAll(int fd, const std::vector<unsigned char>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the whole program. A short send just moves the start forward.
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// TCP may deliver a reply in pieces, so this reads on until size bytes are in. Silence for
// kHandshakeMs, a close or an error gives false.
bool ReceiveExactly(int fd, unsigned char* out, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kHandshakeMs) <= 0) return false;
    ssize_t n = ::recv(fd, out + got, size - got, 0);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::vector<unsigned char> Socks4ConnectRequest(const Endpoint& target, const std::string& user) {
  std::vector<unsigned char> out{4, 1};
  // SOCKS4 puts the port before the address, SOCKS5 the other way round. Port 5060 (0x13C4) goes
  // out as 19, 196.
  Put16(out, target.port);
  Put32(out, target.address);
  out.insert(out.end(), user.begin(), user.end());
  out.push_back(0);
  return out;
}

std::vector<unsigned char> Socks5Greeting(bool withPassword) {
  if (withPassword) return {5, 2, 0, 2};
  return {5, 1, 0};
}

std::vector<unsigned char> Socks5PasswordRequest(const std::string& user, const std::string& password) {
  std::vector<unsigned char> out{1};
  // Each length travels in one byte, so longer text is cut to 255 to keep the length and the data
  // in step.
  const std::size_t userLength = std::min<std::size_t>(user.size(), 255);
  const std::size_t passwordLength = std::min<std::size_t>(password.size(), 255);
  out.push_back(static_cast<unsigned char>(userLength));
  out.insert(out.end(), user.begin(), user.begin() + static_cast<long>(userLength));
  out.push_back(static_cast<unsigned char>(passwordLength));
  out.insert(out.end(), password.begin(), password.begin() + static_cast<long>(passwordLength));
  return out;
}

std::vector<unsigned char> Socks5ConnectRequest(const Endpoint& target) {
  std::vector<unsigned char> out{5, 1, 0, 1};
  Put32(out, target.address);
  Put16(out, target.port);
  return out;
}

SocksRelay::SocksRelay(ProxySettings proxy, Endpoint target)
    : proxy_(std::move(proxy)), target_(target) {}

SocksRelay::~SocksRelay() {
  stopping_ = true;
  // The accept thread is the only one that adds to workers_, so it must end before the loop below
  // walks the list.
  if (acceptor_.joinable()) acceptor_.join();
  for (auto& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  if (listener_ >= 0) ::close(listener_);
}

bool SocksRelay::Start() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0 here, so the system picks a free one, which getsockname reads back for
  // LocalEndpoint.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 4) != 0) {
    return false;
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  local_ = {INADDR_LOOPBACK, ntohs(address.sin_port)};
  acceptor_ = std::thread(&SocksRelay::AcceptLoop, this);
  return true;
}

void SocksRelay::AcceptLoop() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    workers_.emplace_back(&SocksRelay::Serve, this, client);
  }
}

int SocksRelay::ConnectThroughProxy() {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(proxy_.port);
  if (::getaddrinfo(proxy_.server.c_str(), port.c_str(), &hints, &found) != 0 || !found) return -1;
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const bool connected = fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) == 0;
  ::freeaddrinfo(found);
  if (!connected) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  // Replies are read at their exact length, 10 bytes at most, so none of the target's own first
  // bytes are swallowed before the copying starts.
  unsigned char reply[10];
  bool ok = false;
  if (proxy_.type == 4) {
    // Code 90 in the second byte is how SOCKS4 says granted.
    ok = SendAll(fd, Socks4ConnectRequest(target_, proxy_.user)) && ReceiveExactly(fd, reply, 8) &&
         reply[1] == 90;
  } else {
    const bool withPassword = !proxy_.user.empty();
    // The proxy picks the method: 2 means it wants the password exchange first, 0 means CONNECT
    // may follow at once.
    ok = SendAll(fd, Socks5Greeting(withPassword)) && ReceiveExactly(fd, reply, 2) && reply[0] == 5;
    if (ok && reply[1] == 2) {
      ok = SendAll(fd, Socks5PasswordRequest(proxy_.user, proxy_.password)) &&
           ReceiveExactly(fd, reply, 2) && reply[1] == 0;
    } else if (ok) {
      ok = reply[1] == 0;
    }
    // The reply to CONNECT with an IPv4 bound address is 10 bytes.
    ok = ok && SendAll(fd, Socks5ConnectRequest(target_)) && ReceiveExactly(fd, reply, 10) &&
         reply[1] == 0;
  }
  if (!ok) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void SocksRelay::Serve(int client) {
  int upstream = ConnectThroughProxy();
  if (upstream < 0) {
    ::close(client);
    return;
  }
  char buffer[8192];
  while (!stopping_) {
    pollfd p[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
    if (::poll(p, 2, kPollMs) <= 0) continue;
    bool closed = false;
    for (int i = 0; i < 2 && !closed; ++i) {
      // A hang-up is read like data: recv hands over what is still waiting and only then reports
      // the end.
      if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::recv(p[i].fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        closed = true;
        break;
      }
      const int to = i == 0 ? upstream : client;
      std::vector<unsigned char> chunk(buffer, buffer + n);
      if (!SendAll(to, chunk)) closed = true;
    }
    if (closed) break;
  }
  ::close(upstream);
  ::close(client);
}

}  // namespace qv::engine
