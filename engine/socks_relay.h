// socks_relay.h  carries the engine's SIP TCP connection through a SOCKS v4 or v5 proxy:
// the stack connects to a local port, the relay connects through the proxy and copies
// bytes both ways. (The SIP stack has no SOCKS support of its own; media cannot use it.)
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "network_plan.h"
#include "stun_message.h"

namespace qv::engine {

// The proxy's greeting and CONNECT request bytes (SOCKS5: RFC 1928, password RFC 1929).
std::vector<unsigned char> Socks4ConnectRequest(const Endpoint& target, const std::string& user);
std::vector<unsigned char> Socks5Greeting(bool withPassword);
std::vector<unsigned char> Socks5PasswordRequest(const std::string& user, const std::string& password);
std::vector<unsigned char> Socks5ConnectRequest(const Endpoint& target);

class SocksRelay {
 public:
  SocksRelay(ProxySettings proxy, Endpoint target);
  ~SocksRelay();
  SocksRelay(const SocksRelay&) = delete;
  SocksRelay& operator=(const SocksRelay&) = delete;

  bool Start();
  // Where the stack should connect (127.0.0.1 and the relay's port).
  Endpoint LocalEndpoint() const { return local_; }

 private:
  void AcceptLoop();
  void Serve(int client);
  int ConnectThroughProxy();

  ProxySettings proxy_;
  Endpoint target_;
  Endpoint local_;
  int listener_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};

}  // namespace qv::engine
