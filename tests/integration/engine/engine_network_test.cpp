// engine_network_test.cpp  gatekeeper and reflector checks, NAT detection against stund,
// and calls of a closed network through SOCKS.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine_harness.h"

namespace qv::testing {
namespace {

using namespace std::chrono_literals;

// Checks how the engine judges the network around it and whether it can place a call through a
// proxy. Live peers come from the gateway's environment file, and small one-connection servers in
// this file play the peers it lacks: a STUN server that speaks only TCP and a SOCKS proxy. Each of
// these listens before its thread starts, serves a single client on that thread and joins it on
// destruction. Detection is asynchronous, so Detect starts it and polls for the result.
TEST(EngineNetworkTest, GatekeeperAndReflectorChecksAnswerOnlyForLivePeers) {
  LoadedEngine engine;
  const std::uint16_t dead = UnusedUdpPort();
  EXPECT_EQ(engine->check_tarqGateKeeper(kLoopback, GatewayPort("QV_GATEWAY_PORT")), 0);
  EXPECT_NE(engine->check_tarqGateKeeper(kLoopback, dead), 0);
  EXPECT_EQ(engine->check_reflectorGateKeeper(kLoopback, GatewayPort("QV_STUN_PORT")), 0);
  EXPECT_NE(engine->check_reflectorGateKeeper(kLoopback, dead), 0);
  // A SIP server is no STUN server and the other way round.
  EXPECT_NE(engine->check_reflectorGateKeeper(kLoopback, GatewayPort("QV_GATEWAY_PORT")), 0);
}

// Polls as the program does: non-zero while the detection runs.
std::int32_t Detect(LoadedEngine& engine, std::uint16_t port) {
  // Zero means the detection was started; the result comes later through get_networkType.
  EXPECT_EQ(engine->check_networkType(kLoopback, kLoopback2, port), 0);
  std::int32_t type = -1;
  // Waits at most 200 times 50 ms, about 10 s. The call after the loop tells a finished detection
  // from one that ran out of time.
  for (int i = 0; i < 200 && engine->get_networkType(&type) != 0; ++i) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(engine->get_networkType(&type), 0) << "the detection did not end";
  return type;
}

TEST(EngineNetworkTest, DetectionAgainstStundOnLoopbackFindsAnOpenNetwork) {
  LoadedEngine engine;
  EXPECT_EQ(Detect(engine, GatewayPort("QV_STUN_PORT")), 0);
}

TEST(EngineNetworkTest, ADeadDetectorClassifiesNothing) {
  LoadedEngine engine;
  // Nothing answers STUN there, and TCP to that port is refused: no detector, so the
  // program asks its next one.
  EXPECT_EQ(Detect(engine, UnusedUdpPort()), 5);
}

// A TCP listener on a free loopback port; `port` gets the port.
int ListenOnLoopbackTcp(std::uint16_t& port) {
  // Port 0 lets the kernel choose. The socket already listens on return, so a client that connects
  // before the server thread reaches accept waits in the backlog.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, 4);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return listener;
}

// A STUN server over TCP only (its UDP port is dead): answers one binding request with the
// address the connection came from.
class TcpOnlyStunServer {
 public:
  TcpOnlyStunServer() {
    // listener_ and port_ must be set before the thread starts, since Serve reads the listener at
    // once.
    listener_ = ListenOnLoopbackTcp(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  // The shutdown wakes a thread still blocked in accept, so the join returns even if no client
  // ever connected.
  ~TcpOnlyStunServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  std::uint16_t port() const { return port_; }

 private:
  void Serve() {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int client = ::accept(listener_, reinterpret_cast<sockaddr*>(&peer), &length);
    if (client < 0) return;
    // A STUN header is 20 bytes, and TCP may deliver it in pieces, so it is read until complete.
    unsigned char request[20];
    std::size_t got = 0;
    while (got < sizeof request) {
      const ssize_t n = ::recv(client, request + got, sizeof request - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // Type 0x0001 is a binding request; anything else gets no reply, just a closed connection.
    if (got == sizeof request && request[0] == 0 && request[1] == 1) {
      // 0x0101 is the success response. Its length field counts only what follows the 20-byte
      // header: one attribute of 12 bytes, which makes 32 in all.
      unsigned char reply[32] = {0x01, 0x01, 0, 12};
      std::memcpy(reply + 4, request + 4, 16);  // cookie and transaction
      // XOR-MAPPED-ADDRESS hides the port with the upper half of the magic cookie: port 50000 is
      // 0xC350 and goes out as 0xE242.
      const std::uint16_t port = ntohs(peer.sin_port) ^ 0x2112;
      const std::uint32_t addressBits = ntohl(peer.sin_addr.s_addr) ^ 0x2112A442;
      // Attribute type 0x0020, value length 8, a zero byte, family 1 for IPv4, then port and
      // address written high byte first, whatever the host's byte order.
      const unsigned char attribute[12] = {
          0x00, 0x20, 0, 8, 0, 1, static_cast<unsigned char>(port >> 8),
          static_cast<unsigned char>(port), static_cast<unsigned char>(addressBits >> 24),
          static_cast<unsigned char>(addressBits >> 16), static_cast<unsigned char>(addressBits >> 8),
          static_cast<unsigned char>(addressBits)};
      std::memcpy(reply + 20, attribute, sizeof attribute);
      ::send(client, reply, sizeof reply, MSG_NOSIGNAL);
    }
    ::close(client);
  }

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

// Compare the dead detector above, which gives 5: here UDP is just as silent, and only the TCP
// answer turns the result into 3.
TEST(EngineNetworkTest, ADetectorAnsweringOnlyOverTcpFindsUdpBlocked) {
  TcpOnlyStunServer detector;
  LoadedEngine engine;
  EXPECT_EQ(Detect(engine, detector.port()), 3);
}

// A SOCKS v5 proxy with a user name and password that sends every connection it is asked
// for to one fixed place (the TCP gateway), keeping what it was asked.
class RedirectingSocksProxy {
 public:
  RedirectingSocksProxy(std::uint16_t redirectTo, std::string user, std::string password)
      : redirectTo_(redirectTo), user_(std::move(user)), password_(std::move(password)) {
    listener_ = ListenOnLoopbackTcp(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  // Joins the relay thread, which once connected runs until one side closes or fails, so the
  // engine's end of the connection has to go first.
  ~RedirectingSocksProxy() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  std::uint16_t port() const { return port_; }
  // Written by the server thread, hence the lock. Empty until a CONNECT request has been accepted.
  std::string requested() {
    std::lock_guard guard(lock_);
    return requested_;
  }

 private:
  // Reads exactly `size` bytes or fails. A size of 0 succeeds without touching the socket, which
  // lets an empty password through.
  static bool Read(int fd, unsigned char* data, std::size_t size) {
    for (std::size_t got = 0; got < size;) {
      const ssize_t n = ::recv(fd, data + got, size - got, 0);
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    return true;
  }
  void Serve() {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    unsigned char b[512];
    // Greeting: insist on user name and password.
    bool ok = Read(client, b, 2) && b[0] == 5 && Read(client, b + 2, b[1]);
    const unsigned char choose[2] = {5, 2};
    // After method 2 is chosen the client sends its login; these two bytes are the login version,
    // 1, and the length of the user name.
    ok = ok && ::send(client, choose, 2, 0) == 2 && Read(client, b, 2) && b[0] == 1;
    std::string user, password;
    if (ok) {
      const std::size_t userLength = b[1];
      // One byte more than the name is read to get the password's length too. For "proxyuser" that
      // is 10 bytes, with the length in b[9]. Both are saved before the next Read overwrites b.
      ok = Read(client, b, userLength + 1);
      user.assign(reinterpret_cast<char*>(b), userLength);
      const std::size_t passwordLength = b[userLength];
      ok = ok && Read(client, b, passwordLength);
      password.assign(reinterpret_cast<char*>(b), passwordLength);
    }
    const unsigned char authReply[2] = {1, static_cast<unsigned char>(
                                               user == user_ && password == password_ ? 0 : 1)};
    // A wrong login is still answered, with status 1, before ok turns false.
    ok = ok && ::send(client, authReply, 2, 0) == 2 && authReply[1] == 0;
    // Accepts only CONNECT (1) to an IPv4 address (type 1), whose request is exactly 10 bytes; a
    // host name is refused.
    ok = ok && Read(client, b, 10) && b[0] == 5 && b[1] == 1 && b[3] == 1;
    if (ok) {
      std::lock_guard guard(lock_);
      // The port comes high byte first: bytes 1 and 187 give 1 * 256 + 187 = 443. The address is
      // only noted, as the connection goes to redirectTo_.
      requested_ = std::to_string(b[4]) + "." + std::to_string(b[5]) + "." + std::to_string(b[6]) +
                   "." + std::to_string(b[7]) + ":" + std::to_string(b[8] << 8 | b[9]);
    }
    const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(redirectTo_);
    ok = ok && ::connect(upstream, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    // Also sent when an earlier step failed, with status 1. The bytes not listed are zero and
    // stand for the bound address and port.
    const unsigned char connectReply[10] = {5, static_cast<unsigned char>(ok ? 0 : 1), 0, 1};
    ::send(client, connectReply, 10, 0);
    // Copies both ways until either side closes or a send falls short. A poll that times out
    // leaves revents at 0 and simply goes round again; hang-ups are let through so that recv
    // reports the end.
    while (ok) {
      pollfd p[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
      if (::poll(p, 2, 200) < 0) break;
      for (int i = 0; i < 2 && ok; ++i) {
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::recv(p[i].fd, b, sizeof b, 0);
        ok = n > 0 && ::send(i == 0 ? upstream : client, b, static_cast<std::size_t>(n), 0) == n;
      }
    }
    ::close(upstream);
    ::close(client);
  }

  std::uint16_t redirectTo_;
  std::string user_, password_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::mutex lock_;
  std::string requested_;
};

// The 284-byte proxy record as the program builds it.
std::vector<unsigned char> ProxyRecordFor(std::uint16_t port, const std::string& user,
                                          const std::string& password) {
  // The fields lie at fixed offsets: address 8, port 74 in host byte order, user 76, password 205.
  // The zero fill ends the strings, so a user name may have at most 128 bytes and a password 78.
  std::vector<unsigned char> record(284, 0);
  const std::int32_t use = 1, type = 5;
  std::memcpy(record.data(), &use, 4);
  std::memcpy(record.data() + 4, &type, 4);
  std::memcpy(record.data() + 8, "127.0.0.1", 9);
  std::memcpy(record.data() + 74, &port, 2);
  std::memcpy(record.data() + 76, user.data(), user.size());
  std::memcpy(record.data() + 205, password.data(), password.size());
  return record;
}

TEST(EngineNetworkTest, ClosedNetworkCallsGoThroughTheSocksProxy) {
  UseGatewaySound();
  // Declared before the engine so that it is destroyed after it: the engine has shut down by the
  // time the proxy waits for its relay thread.
  RedirectingSocksProxy proxy(GatewayPort("QV_GATEWAY_PORT_TCP"), "proxyuser", "proxypass");
  LoadedEngine engine;
  EventRecorder& events = EventRecorder::Instance();
  engine->put_networkType(5);
  // The record is a temporary, so the pointer is valid only during this call.
  engine->put_proxyInfo(ProxyRecordFor(proxy.port(), "proxyuser", "proxypass").data());
  engine->put_tarqGateKeeper(kLoopback, GatewayPort("QV_GATEWAY_PORT"));
  engine->put_billingInfo("demo", "demo1234", 100001);
  ASSERT_EQ(engine->Dial("4420123456", 0, 1), 0);
  ASSERT_TRUE(events.WaitForStatus(4, 10s)) << "no call through the proxy";
  // The engine asks for port 443, where the test has no server; the proxy's redirect to the TCP
  // gateway is what lets the call connect.
  EXPECT_EQ(proxy.requested(), "127.0.0.1:443") << "SIP asks for the gatekeeper's web port";
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s));
  EXPECT_EQ(events.FirstError(), 0u);
}

}  // namespace
}  // namespace qv::testing
