// call_error_map.h  how a failed call ends: SIP final responses and transport failures
// turned into the program's call error numbers.
#pragma once

#include <cstdint>

namespace qv::engine {

// What ended a call, as the stack saw it.
enum class CallEndKind {
  Normal,          // hung up by either side after or before an answer, nothing failed
  FinalResponse,   // the gateway refused the INVITE: `sipStatus` holds its final response
  AuthRejected,    // our credentials were challenged again (digest refused)
  NoResponse,      // nothing at all came back from the gatekeeper
  TransportError,  // the gatekeeper could not be reached (refused, unreachable, reset)
  AnswerTimeout,   // the gateway took the call but never answered it in time
  MediaLost,       // no RTP arrived for too long during a connected call
  MediaRefused,    // answered, but with media we cannot use (no common codec, no SDP)
};

struct CallEnd {
  CallEndKind kind = CallEndKind::Normal;
  int sipStatus = 0;
};

// The call error number (0 for an end without error). The numbers are those the program
// shows: 103 busy, 104 invalid number, 124 invalid password, 125 insufficient funds, ...
std::uint32_t CallErrorNumber(const CallEnd& end);

}  // namespace qv::engine
