// ascii_text.h  the byte-wise text rules of skins: letter case, leading numbers.
#pragma once

#include <string_view>

namespace qv {

// Compares 8-bit strings ignoring the case of the letters A-Z only, as the platform's
// case-insensitive comparison does for skin and member names.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

bool IsAsciiLetter(char c);

// A leading integer: optional white space, an optional sign, digits up to the first
// non-digit. No digits give 0; values beyond the int range stop at its ends.
int ReadDecimal(std::string_view text);

}  // namespace qv
