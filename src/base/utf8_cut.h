// utf8_cut.h  cutting UTF-8 text to a byte capacity without splitting a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// The longest start of `text` of at most `capacity` bytes that ends on a character
// boundary. Stray continuation bytes count as characters of their own, so damaged text
// loses at most the bytes of one character.
std::size_t Utf8CutPoint(std::string_view text, std::size_t capacity);

// `text` cut to at most `capacity` bytes, on a character boundary.
std::string Utf8Prefix(std::string_view text, std::size_t capacity);
void CutUtf8(std::string& text, std::size_t capacity);

}  // namespace qv
