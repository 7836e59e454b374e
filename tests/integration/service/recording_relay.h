// recording_relay.h  a loopback TCP relay that keeps every byte a client sent through it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace qv::service_testing {

// Listens on a free loopback port and forwards each connection to `targetPort`, one
// connection at a time, in both directions.
class RecordingRelay {
 public:
  explicit RecordingRelay(int targetPort);
  ~RecordingRelay();
  RecordingRelay(const RecordingRelay&) = delete;
  RecordingRelay& operator=(const RecordingRelay&) = delete;

  int port() const { return port_; }
  // Everything clients sent so far.
  std::string Sent() const;

 private:
  void Serve();
  void Relay(int client);

  int targetPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex lock_;
  std::string sent_;
  std::thread thread_;
};

}  // namespace qv::service_testing
