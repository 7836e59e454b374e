// last_net_error.h  the code of the last failure any transport saw.
#pragma once

#include <cstdint>

namespace qv {

// An Internet error code or an HTTP status; 0 at start, never cleared. Sent as "&inet=".
std::int32_t LastNetError();
void SetLastNetError(std::int32_t code);

}  // namespace qv
