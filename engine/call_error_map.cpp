// call_error_map.cpp  the one table from SIP outcomes to call error numbers.
#include "call_error_map.h"

#include <iterator>

namespace qv::engine {
namespace {

// Final responses of the gateway. Ranges are inclusive; the first matching row wins, so
// exact codes come before the class rows at the end.
struct ResponseRow {
  int first;
  int last;
  std::uint32_t error;
};

constexpr ResponseRow kResponseTable[] = {
    {402, 402, 125},  // Payment Required: insufficient funds [P2]
    {401, 401, 124},  // Unauthorized as a final answer: invalid password [P1]
    {403, 403, 124},  // Forbidden: the digest was checked and refused [P1]
    {407, 407, 124},  // Proxy Authentication Required as a final answer [P1]
    {404, 404, 104},  // Not Found: invalid number [V9]
    {484, 484, 104},  // Address Incomplete: invalid number [V9]
    {604, 604, 104},  // Does Not Exist Anywhere: invalid number [V9]
    {485, 485, 115},  // Ambiguous: invalid number [V13]
    {410, 410, 102},  // Gone: the account is no longer active [V8]
    {480, 480, 107},  // Temporarily Unavailable: try it later [V20]
    {486, 486, 103},  // Busy Here: number busy [V17]
    {600, 600, 103},  // Busy Everywhere: number busy [V17]
    {603, 603, 118},  // Decline: busy or wrong number [V2]
    {408, 408, 110},  // Request Timeout: time out [V21]
    {504, 504, 110},  // Server Time-out: time out [V21]
    {487, 487, 0},    // Request Terminated: our own CANCEL, not an error
    {488, 488, 111},  // Not Acceptable Here: no common codec [V22]
    {606, 606, 111},  // Not Acceptable: no common codec [V22]
    {503, 503, 126},  // Service Unavailable [P3]
    {500, 500, 127},  // Server Internal Error: server busy [P4]
    {513, 513, 127},  // Message Too Large: the server could not take it [P4]
    {502, 502, 109},  // Bad Gateway: connection failed [V19]
    {400, 499, 101},  // any other refusal: unknown error [V16]
    {500, 599, 109},  // any other server failure: connection failed [V19]
    {600, 699, 118},  // any other global failure: busy or wrong number [V2]
};

std::uint32_t ErrorForResponse(int status) {
  for (const ResponseRow& row : kResponseTable) {
    if (status >= row.first && status <= row.last) return row.error;
  }
  return 101;  // not a failure response at all: unknown error [V16]
}

}  // namespace

std::uint32_t CallErrorNumber(const CallEnd& end) {
  switch (end.kind) {
    case CallEndKind::Normal:
      return 0;
    case CallEndKind::FinalResponse:
      return ErrorForResponse(end.sipStatus);
    case CallEndKind::AuthRejected:
      return 124;  // invalid password [P1]
    case CallEndKind::NoResponse:
      return 8;  // connection failed [V6]; the program then tries the next gatekeeper
    case CallEndKind::TransportError:
      return 1;  // connection failed [V3]; the program then tries the next gatekeeper
    case CallEndKind::AnswerTimeout:
      return 110;  // time out [V21]
    case CallEndKind::MediaLost:
      return 4;  // call ended [V5]
    case CallEndKind::MediaRefused:
      return 111;  // connection failed [V22], as for 488: no common codec
  }
  return 101;
}

}  // namespace qv::engine
