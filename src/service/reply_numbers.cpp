// reply_numbers.cpp  strtoll semantics without its undefined overflow cases.
#include "service/reply_numbers.h"

#include <cctype>
#include <limits>

namespace qv {

std::int32_t ReadReplyNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // Once the value reaches 2^32 further digits are skipped, so the multiplication cannot overflow
  // 64 bits. "99999999999" stops at 9999999999 and is clamped to 2147483647.
  constexpr std::int64_t kCap = std::int64_t{1} << 32;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < kCap) value = value * 10 + (text[i] - '0');
  }
  // Negated while still 64 bits wide, so "-2147483648" is read exactly.
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace qv
