// net_probe.cpp  POSIX sockets with poll(): retransmit, wait, give up.
#include "net_probe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "sip_options.h"

namespace qv::engine {
namespace {

using Clock = std::chrono::steady_clock;

// Exchanges single STUN or SIP OPTIONS requests with a server over IPv4 UDP or TCP, within a time
// limit. UDP requests go through UdpTransaction, which resends and hands incoming datagrams to a
// caller's test; TCP ones connect through ConnectWithin, send once and gather stream bytes until a
// message is complete. Addresses stay in host byte order outside the two sockaddr converters. The
// free functions open a socket per call, while SocketNatProber keeps one UDP socket for its
// lifetime, so its tests share a local port.
sockaddr_in ToSockaddr(const Endpoint& e) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(e.address);
  a.sin_port = htons(e.port);
  return a;
}

Endpoint FromSockaddr(const sockaddr_in& a) {
  return {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
}

// Owns a descriptor so that every early return closes it. It accepts -1, which lets callers wrap
// the result of socket() before checking it; copying is deleted because two owners would close the
// same number twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { if (fd_ >= 0) ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
 private:
  int fd_;
};

StunTransactionId RandomTransactionId() {
  // One generator per thread, seeded on first use, so concurrent callers need no lock. Each draw
  // below gives one byte, its low eight bits.
  static thread_local std::mt19937 generator{std::random_device{}()};
  StunTransactionId id;
  for (auto& byte : id) byte = static_cast<unsigned char>(generator());
  return id;
}

std::string RandomToken() {
  static thread_local std::mt19937 generator{std::random_device{}()};
  return std::to_string(generator()) + std::to_string(generator());
}

// Never negative, because poll() takes a negative time as wait forever. Less than a whole
// millisecond left counts as 0, so loops end there.
int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The local address the kernel would use towards `server` (port 0).
Endpoint RouteTowards(const Endpoint& server) {
  Fd probe(::socket(AF_INET, SOCK_DGRAM, 0));
  if (probe.get() < 0) return {};
  sockaddr_in to = ToSockaddr(server);
  // Connecting a UDP socket sends nothing; it only makes the kernel pick a route and with it the
  // source address that getsockname then reads.
  if (::connect(probe.get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return {};
  sockaddr_in local{};
  socklen_t length = sizeof local;
  ::getsockname(probe.get(), reinterpret_cast<sockaddr*>(&local), &length);
  return {ntohl(local.sin_addr.s_addr), 0};
}

// Sends `request` and waits for a datagram that `accept` takes, retransmitting with
// doubling intervals (RFC 3489 style) until `timeout` is spent.
template <class Accept>
bool UdpTransaction(int fd, const Endpoint& server, const void* request, std::size_t size,
                    Milliseconds timeout, Accept accept) {
  const sockaddr_in to = ToSockaddr(server);
  const auto deadline = Clock::now() + timeout;
  // With a timeout of 1000 ms the request goes out at 0, 100, 300 and 700 ms; the last wait is cut
  // at the deadline.
  Milliseconds interval(100);
  unsigned char buffer[2048];
  while (RemainingMs(deadline) > 0) {
    ::sendto(fd, request, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    const auto resend = std::min(Clock::now() + interval, deadline);
    while (RemainingMs(resend) > 0) {
      pollfd p{fd, POLLIN, 0};
      // A time-out or an interrupted wait comes back to the loop condition, which decides between
      // waiting on and resending.
      if (::poll(&p, 1, RemainingMs(resend)) <= 0) continue;
      sockaddr_in from{};
      socklen_t length = sizeof from;
      ssize_t got = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                               &length);
      // A datagram that `accept` turns down does not end the wait or trigger an early resend.
      if (got > 0 && accept(buffer, static_cast<std::size_t>(got))) return true;
    }
    interval *= 2;
  }
  return false;
}

std::optional<BindingResponse> BindingOn(int fd, const Endpoint& server, bool changeAddress,
                                         bool changePort, Milliseconds timeout) {
  // One id serves all retransmissions, so a late answer to an earlier copy still counts. The
  // parser gets it to tell this exchange from others on the same socket.
  const StunTransactionId id = RandomTransactionId();
  const std::vector<unsigned char> request = BuildBindingRequest(id, changeAddress, changePort);
  std::optional<BindingResponse> response;
  UdpTransaction(fd, server, request.data(), request.size(), timeout,
                 [&](const unsigned char* data, std::size_t size) {
                   response = ParseBindingResponse(data, size, id);
                   return response.has_value();
                 });
  return response;
}

// A non-blocking connect: 1 connected, 0 refused (an answer too), -1 no answer in time.
int ConnectWithin(int fd, const Endpoint& server, Milliseconds timeout) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  sockaddr_in to = ToSockaddr(server);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return 1;
  if (errno == ECONNREFUSED) return 0;
  if (errno != EINPROGRESS) return -1;
  pollfd p{fd, POLLOUT, 0};
  if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return -1;
  // Writable only means that the connection attempt has ended; SO_ERROR tells how. The socket
  // stays non-blocking afterwards, so callers poll before they read.
  int error = 0;
  socklen_t length = sizeof error;
  ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
  if (error == 0) return 1;
  return error == ECONNREFUSED ? 0 : -1;
}

}  // namespace

std::optional<BindingResponse> StunBinding(const Endpoint& server, Milliseconds timeout) {
  Fd fd(::socket(AF_INET, SOCK_DGRAM, 0));
  if (fd.get() < 0) return std::nullopt;
  return BindingOn(fd.get(), server, false, false, timeout);
}

bool SipOptionsAnswered(const Endpoint& gatekeeper, bool overTcp, Milliseconds timeout) {
  Fd fd(::socket(AF_INET, overTcp ? SOCK_STREAM : SOCK_DGRAM, 0));
  if (fd.get() < 0) return false;
  const std::string callId = RandomToken() + "@qvcheck";
  Endpoint local = RouteTowards(gatekeeper);
  sockaddr_in bindTo = ToSockaddr(local);
  ::bind(fd.get(), reinterpret_cast<sockaddr*>(&bindTo), sizeof bindTo);
  // Taken before the connect, so connecting and reading share one budget: of 3000 ms, a connect
  // that takes 1000 leaves 2000 for the answer.
  const auto deadline = Clock::now() + timeout;
  if (overTcp && ConnectWithin(fd.get(), gatekeeper, timeout) != 1) return false;
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length);
  // The bind asked for port 0, so the real port is known only now. The request text is built from
  // this endpoint and therefore has to wait for it.
  local = FromSockaddr(bound);
  const std::string request =
      BuildOptionsRequest(gatekeeper, local, overTcp ? "TCP" : "UDP", callId, RandomToken());
  if (!overTcp) {
    return UdpTransaction(fd.get(), gatekeeper, request.data(), request.size(), timeout,
                          [&](const unsigned char* data, std::size_t size) {
                            return IsResponseTo(reinterpret_cast<const char*>(data), size, callId);
                          });
  }
  // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a SIGPIPE
  // that would end the process. A partial send counts as failure.
  if (::send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(request.size())) {
    return false;
  }
  std::string received;
  char buffer[2048];
  // The size limit stops a peer that keeps sending without ever finishing its headers.
  while (RemainingMs(deadline) > 0 && received.size() < 65536) {
    pollfd p{fd.get(), POLLIN, 0};
    if (::poll(&p, 1, RemainingMs(deadline)) <= 0) continue;
    ssize_t got = ::recv(fd.get(), buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    received.append(buffer, static_cast<std::size_t>(got));
    // An empty line ends the SIP headers, which may arrive in several pieces. A body is not waited
    // for, and this first header block settles the result either way.
    if (received.find("\r\n\r\n") != std::string::npos) {
      return IsResponseTo(received.data(), received.size(), callId);
    }
  }
  return false;
}

std::optional<BindingResponse> StunBindingOverTcp(const Endpoint& server, Milliseconds timeout) {
  constexpr std::size_t kHeaderSize = 20;
  constexpr std::size_t kLongestMessage = 2048;
  Fd fd(::socket(AF_INET, SOCK_STREAM, 0));
  if (fd.get() < 0) return std::nullopt;
  const auto deadline = Clock::now() + timeout;
  if (ConnectWithin(fd.get(), server, timeout) != 1) return std::nullopt;
  const StunTransactionId id = RandomTransactionId();
  const std::vector<unsigned char> request = BuildBindingRequest(id, false, false);
  if (::send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(request.size())) {
    return std::nullopt;
  }
  // The stream carries whole messages; the header's length field says where one ends.
  std::vector<unsigned char> received;
  // First only the header is wanted. Once it is there, the big-endian length in bytes 2 and 3 is
  // added: 0x00 0x0C gives 20 + 12 = 32 bytes in all. Bytes beyond that are not parsed.
  std::size_t wanted = kHeaderSize;
  unsigned char buffer[512];
  while (received.size() < wanted) {
    if (RemainingMs(deadline) <= 0) return std::nullopt;
    pollfd p{fd.get(), POLLIN, 0};
    if (::poll(&p, 1, RemainingMs(deadline)) <= 0) continue;
    const ssize_t got = ::recv(fd.get(), buffer, sizeof buffer, 0);
    if (got <= 0) return std::nullopt;
    received.insert(received.end(), buffer, buffer + got);
    if (wanted == kHeaderSize && received.size() >= kHeaderSize) {
      wanted = kHeaderSize + (static_cast<std::size_t>(received[2]) << 8 | received[3]);
      // Refused before reading on, since the field could announce up to 65535 bytes.
      if (wanted > kLongestMessage) return std::nullopt;
    }
  }
  return ParseBindingResponse(received.data(), wanted, id);
}

// If no socket can be had, the object still exists, but Binding then answers nothing at once.
// TcpBinding does not depend on this socket.
SocketNatProber::SocketNatProber(const Endpoint& detector, Milliseconds perTestTimeout)
    : timeout_(perTestTimeout) {
  socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (socket_ < 0) return;
  // Bound to the routing address, not the wildcard, so the mapped address compares.
  sockaddr_in bindTo = ToSockaddr(RouteTowards(detector));
  ::bind(socket_, reinterpret_cast<sockaddr*>(&bindTo), sizeof bindTo);
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &length);
  // Holds the port the kernel chose as well, because DetectNetworkType compares address and port
  // with the mapped endpoint to find out whether there is a NAT.
  local_ = FromSockaddr(bound);
}

SocketNatProber::~SocketNatProber() {
  if (socket_ >= 0) ::close(socket_);
}

std::optional<BindingResponse> SocketNatProber::Binding(const Endpoint& server, bool changeAddress,
                                                        bool changePort) {
  if (socket_ < 0) return std::nullopt;
  // The shared socket matters here: the symmetric NAT test compares mappings seen from two
  // servers, which says something only if both requests left from the same local port.
  return BindingOn(socket_, server, changeAddress, changePort, timeout_);
}

bool SocketNatProber::TcpBinding(const Endpoint& server) {
  return StunBindingOverTcp(server, timeout_).has_value();
}

}  // namespace qv::engine
