// trickling_server.h  a loopback HTTP server that is slow on purpose: it takes a request and
// then either trickles its reply a byte at a time or says nothing at all, for as long as the
// client stays or until its own patience runs out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "loopback_listener.h"

namespace qv::service_testing {

class TricklingServer {
 public:
  enum class Pace {
    Trickle,  // a 200 header for a large GIF, then one byte every tenth of a second
    Stall,    // no answer at all
  };

  // `patience`: how long one connection is kept up at most. Trickling stays above any
  // client's low-speed limit, so only the client or the patience ends a connection.
  explicit TricklingServer(Pace pace, std::chrono::milliseconds patience = std::chrono::seconds(20));
  ~TricklingServer();
  TricklingServer(const TricklingServer&) = delete;
  TricklingServer& operator=(const TricklingServer&) = delete;

  int port() const { return listener_.port(); }
  // Blocks until a whole request has arrived (false when none came within the patience).
  bool AwaitRequest();
  // Blocks until the connection of the current request has ended, whoever ended it.
  void AwaitEnd();
  int requests() const;
  // Whether the client went away before the server's patience ran out, on every connection.
  bool clientHungUpFirst() const;

 private:
  void Serve(int client);
  bool ReadRequest(int client, std::chrono::steady_clock::time_point giveUp);

  const Pace pace_;
  const std::chrono::milliseconds patience_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  int requests_ = 0;
  int ended_ = 0;
  bool serverGaveUp_ = false;
  LoopbackListener listener_{[this](int client) { Serve(client); }};  // last: stops first
};

}  // namespace qv::service_testing
