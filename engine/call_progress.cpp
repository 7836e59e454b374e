// call_progress.cpp  fills the states a call skipped and drops the ones repeated.
#include "call_progress.h"

namespace qv::engine {
namespace {
constexpr std::uint32_t kCallStatus = 1;
constexpr std::uint32_t kCallError = 2;
// Position of a status in the call's order (1, idle, comes last).
int Rank(std::uint32_t status) { return status == 1 ? 6 : static_cast<int>(status); }
}  // namespace

void CallProgress::Emit(std::vector<ProgressEvent>& out, std::uint32_t status) {
  if (Rank(status) <= Rank(state_) && state_ != 0) return;
  out.push_back({kCallStatus, status});
  state_ = status;
}

std::vector<ProgressEvent> CallProgress::Begin(bool incoming) {
  active_ = true;
  errorSent_ = false;
  state_ = 0;
  std::vector<ProgressEvent> out;
  // An accepted incoming call starts at "in progress"; it never dialled.
  Emit(out, incoming ? 3 : 2);
  return out;
}

std::vector<ProgressEvent> CallProgress::Advance(CallPhase phase, std::uint32_t error) {
  std::vector<ProgressEvent> out;
  if (!active_) return out;
  switch (phase) {
    case CallPhase::Dialing:
      Emit(out, 2);
      break;
    case CallPhase::Progress:
      Emit(out, 3);
      break;
    case CallPhase::Connected:
      Emit(out, 3);
      Emit(out, 4);
      break;
    case CallPhase::Ended:
    case CallPhase::Released:
      if (error != 0 && !errorSent_ && state_ != 5) {
        out.push_back({kCallError, error});
        errorSent_ = true;
      }
      Emit(out, 5);
      if (phase == CallPhase::Released) {
        Emit(out, 1);
        active_ = false;
      }
      break;
  }
  return out;
}

}  // namespace qv::engine
