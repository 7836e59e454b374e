// reply_numbers.h  numbers in reply text, read as the C library's decimal conversion does.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// Leading blanks skipped, an optional sign, digits up to the first other character; 0 when
// the text does not begin with a number. Out-of-range values are clamped to 32 bits.
std::int32_t ReadReplyNumber(const std::string& text);

}  // namespace qv
