// utf8_cut_test.cpp  byte capacities that fall inside a character.
#include "base/utf8_cut.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

struct Cut {
  const char* text;
  std::size_t capacity;
  const char* expected;
};

// "é" is 2 bytes, "€" 3, "😀" 4.
constexpr Cut kCuts[] = {
    {"abc", 5, "abc"},
    {"abc", 3, "abc"},
    {"abc", 2, "ab"},
    {"abc", 0, ""},
    {"caf\xC3\xA9", 4, "caf"},                  // inside é
    {"caf\xC3\xA9", 5, "caf\xC3\xA9"},          // just after it
    {"\xE2\x82\xAC\xE2\x82\xAC", 4, "\xE2\x82\xAC"},  // one byte into the second €
    {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},  // two bytes into it
    {"a\xF0\x9F\x98\x80", 4, "a"},              // three bytes into 😀
    {"a\xF0\x9F\x98\x80", 2, "a"},
    // Damaged text: continuation bytes without a start are cut like single bytes.
    {"\x80\x80\x80\x80\x80\x80", 5, "\x80\x80\x80\x80\x80"},
    {"ab\x80\x80\x80\x80\x80", 4, "ab\x80\x80"},
};

TEST(Utf8Cut, EndsOnACharacterBoundaryWithinTheCapacity) {
  for (const Cut& cut : kCuts) {
    EXPECT_EQ(Utf8Prefix(cut.text, cut.capacity), cut.expected)
        << cut.text << " / " << cut.capacity;
    std::string text = cut.text;
    CutUtf8(text, cut.capacity);
    EXPECT_EQ(text, cut.expected) << cut.text << " / " << cut.capacity;
  }
}

}  // namespace
}  // namespace qv
