// call_progress.h  the order of call status events: 2 dialing, 3 in progress, 4 connected,
// 5 ending, 1 idle, each at most once per call, an error just before 5.
#pragma once

#include <cstdint>
#include <vector>

namespace qv::engine {

// What the stack reported about the current call.
enum class CallPhase {
  Dialing,    // our INVITE is on its way
  Progress,   // a provisional response (100, 180, 183)
  Connected,  // answered, media starting
  Ended,      // over, with or without an error
  Released,   // the stack let go of the call
};

// One event for the program: a status (event 1) or an error (event 2).
struct ProgressEvent {
  std::uint32_t event;
  std::uint32_t value;
  bool operator==(const ProgressEvent&) const = default;
};

class CallProgress {
 public:
  // Starts a new outgoing call (dialing) or an incoming one that was accepted.
  std::vector<ProgressEvent> Begin(bool incoming);
  // The events that `phase` adds; `error` (0 for none) goes with Ended or Released.
  std::vector<ProgressEvent> Advance(CallPhase phase, std::uint32_t error = 0);
  // True from Begin until the idle state was reported.
  bool active() const { return active_; }
  // The furthest state reported: 0 none, else 2..5.
  std::uint32_t state() const { return state_; }

 private:
  void Emit(std::vector<ProgressEvent>& out, std::uint32_t status);
  bool active_ = false;
  bool errorSent_ = false;
  std::uint32_t state_ = 0;
};

}  // namespace qv::engine
