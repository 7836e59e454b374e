// utf8_cut.cpp
#include "base/utf8_cut.h"

namespace qv {
namespace {

constexpr std::size_t kLongestSequence = 4;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The bytes of the character a byte starts (1 for anything that starts none).
std::size_t SequenceLength(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF7) return 4;
  if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::size_t Utf8CutPoint(std::string_view text, std::size_t capacity) {
  if (text.size() <= capacity) return text.size();
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  if (!IsContinuation(byte(capacity))) return capacity;
  // The first byte left out continues a character: find where that character starts.
  for (std::size_t back = 1; back < kLongestSequence && back <= capacity; ++back) {
    const std::size_t lead = capacity - back;
    if (IsContinuation(byte(lead))) continue;
    return lead + SequenceLength(byte(lead)) > capacity ? lead : capacity;
  }
  return capacity;  // continuation bytes without a start: damaged text, cut as bytes
}

std::string Utf8Prefix(std::string_view text, std::size_t capacity) {
  return std::string(text.substr(0, Utf8CutPoint(text, capacity)));
}

void CutUtf8(std::string& text, std::size_t capacity) {
  text.resize(Utf8CutPoint(text, capacity));
}

}  // namespace qv
