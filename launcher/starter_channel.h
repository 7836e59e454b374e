// starter_channel.h  the launcher's side of "TorvikStarter": a local socket the program it
// starts connects to and says "started\n" on. Plain POSIX, so the launcher loads no Qt.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/socket_claim.h"

namespace qv::launcher {

using qv::Claim;

class StarterChannel {
 public:
  using Clock = std::chrono::steady_clock;

  StarterChannel() = default;
  ~StarterChannel();
  StarterChannel(const StarterChannel&) = delete;
  StarterChannel& operator=(const StarterChannel&) = delete;

  // Listens on `path` (ClaimSocket) for as long as it lives.
  Claim Listen(const std::string& path);

  // Serves this user's peers until one says the line (true), `deadline` passes, or `ended`
  // (asked every few milliseconds) says the program is gone. What a program said before it
  // ended still counts.
  bool WaitForSignal(Clock::time_point deadline, const std::function<bool()>& ended);

 private:
  enum class Heard { Nothing, Drop, Signal };
  struct Peer {
    int fd;
    Clock::time_point silentAfter;
    std::string line;
  };

  // Accepts what is queued and reads what every peer sent; true once the signal came.
  bool Serve(Clock::time_point now);
  Heard Read(Peer& peer);

  std::string path_;
  ClaimedSocket claimed_;
  std::vector<Peer> peers_;
};

}  // namespace qv::launcher
