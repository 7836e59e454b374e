// authenticating_proxy.h  a small HTTP proxy on loopback that asks for Basic credentials:
// absolute-form GET for plain requests, CONNECT tunnels for TLS.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv::service_testing {

class AuthenticatingProxy {
 public:
  AuthenticatingProxy(const std::string& user, const std::string& password);
  ~AuthenticatingProxy();
  AuthenticatingProxy(const AuthenticatingProxy&) = delete;
  AuthenticatingProxy& operator=(const AuthenticatingProxy&) = delete;

  int port() const { return port_; }
  // One line per request: method, target, and "auth" or "no-auth".
  std::vector<std::string> Requests() const;

 private:
  void Serve();
  void Handle(int client);

  std::string expected_;  // the Proxy-Authorization value that is let through
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex lock_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace qv::service_testing
