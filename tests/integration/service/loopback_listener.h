// loopback_listener.h  the accept loop the test servers share: a free loopback port, one
// connection at a time, stopped and joined on destruction.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <functional>
#include <thread>

namespace qv::service_testing {

sockaddr_in Loopback(int port);

class LoopbackListener {
 public:
  // Serves every accepted connection with `handle` (which need not close it).
  explicit LoopbackListener(std::function<void(int client)> handle);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  // Set once the owner is going away; long handlers look at it.
  bool stopping() const { return stopping_; }

 private:
  void Serve();

  std::function<void(int)> handle_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace qv::service_testing
