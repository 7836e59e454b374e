// recording_relay.h  a loopback TCP relay that keeps every byte a client sent through it.
#pragma once

#include <mutex>
#include <string>

#include "loopback_listener.h"

namespace qv::service_testing {

// Listens on a free loopback port and forwards each connection to `targetPort`, one
// connection at a time, in both directions.
class RecordingRelay {
 public:
  explicit RecordingRelay(int targetPort);
  ~RecordingRelay();
  RecordingRelay(const RecordingRelay&) = delete;
  RecordingRelay& operator=(const RecordingRelay&) = delete;

  int port() const { return listener_.port(); }
  // Everything clients sent so far.
  std::string Sent() const;

 private:
  void Relay(int client);

  int targetPort_;
  mutable std::mutex lock_;
  std::string sent_;
  LoopbackListener listener_{[this](int client) { Relay(client); }};  // last: stops first
};

}  // namespace qv::service_testing
