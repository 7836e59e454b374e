// request_progress.h  the stages one exchange reports to its caller.
#pragma once

namespace qv {

enum RequestStage : int {
  kStageStarting = 0,     // before connecting
  kStageConnected = 1,    // the connection to the server is open
  kStageAnswered = 2,     // the request was sent and the server answered
  kStageBodyRead = 3,     // the whole body was read
  kStageNoTransport = 10, // neither the built-in client nor the service pack is available
  kStageFailed = 100,     // value: the Internet error code or the HTTP status
};

// Called on the requesting thread, inside the exchange.
using RequestProgress = void (*)(int stage, void* context, int value);

}  // namespace qv
