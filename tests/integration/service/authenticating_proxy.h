// authenticating_proxy.h  a small HTTP proxy on loopback that asks for Basic credentials:
// absolute-form GET for plain requests, CONNECT tunnels for TLS.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "loopback_listener.h"

namespace qv::service_testing {

class AuthenticatingProxy {
 public:
  AuthenticatingProxy(const std::string& user, const std::string& password);
  ~AuthenticatingProxy();
  AuthenticatingProxy(const AuthenticatingProxy&) = delete;
  AuthenticatingProxy& operator=(const AuthenticatingProxy&) = delete;

  int port() const { return listener_.port(); }
  // One line per request: method, target, and "auth" or "no-auth".
  std::vector<std::string> Requests() const;

 private:
  void Handle(int client);

  std::string expected_;  // the Proxy-Authorization value that is let through
  mutable std::mutex lock_;
  std::vector<std::string> requests_;
  LoopbackListener listener_{[this](int client) { Handle(client); }};  // last: stops first
};

}  // namespace qv::service_testing
