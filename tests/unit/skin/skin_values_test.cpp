// skin_values_test.cpp  numbers, colours, keywords and standard image names, as tables.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "skin/ascii_text.h"
#include "skin/skin_color.h"
#include "skin/skin_image_names.h"
#include "skin/skin_keywords.h"

namespace qv {
namespace {

// Checks the small readers that turn skin description text into numbers, colours, codes and image
// member names. Most groups of checks are tables: a struct holds one row, a parameterised test
// runs once for each row, and the row itself is the expected behaviour. A new case therefore needs
// just a new row. The key colour and listing tests stand apart because they check a range and a
// round trip.
struct DecimalCase {
  const char* text;
  int value;
};

class DecimalCases : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalCases, ReadsTheLeadingInteger) {
  EXPECT_EQ(ReadDecimal(GetParam().text), GetParam().value) << GetParam().text;
}

// Leading white space and one sign are accepted, and reading stops at the first character that is
// no digit. A sign followed by a space gives 0. Values out of range stop at the limits of int; the
// lowest is written as a subtraction because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(Values, DecimalCases,
                         testing::Values(DecimalCase{"42", 42}, DecimalCase{"  -7", -7},
                                         DecimalCase{"+3x", 3}, DecimalCase{"12px", 12},
                                         DecimalCase{"\n 5\n", 5}, DecimalCase{"", 0},
                                         DecimalCase{"x12", 0}, DecimalCase{"- 4", 0},
                                         DecimalCase{"99999999999", 2147483647},
                                         DecimalCase{"-99999999999", -2147483647 - 1}));

struct ColorCase {
  const char* text;
  SkinColor color;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the struct. Without it
// a failing row would be printed as raw bytes.
void PrintTo(const ColorCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class ColorCases : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorCases, ReadsTheComponents) {
  const SkinColor color = ReadSkinColor(GetParam().text);
  EXPECT_EQ(color, GetParam().color)
      << GetParam().text << " gave " << color.red << "," << color.green << "," << color.blue;
}

// After 0x the digits are taken in pairs from the right, blue first: 0xfff gives blue 255 and the
// odd digit is dropped, as are the leading 99 of 0x991a2b3c. Upper-case hex digits give 0. Without
// the 0x prefix the text is a decimal number with red in the lowest byte: 1193046 is 0x123456, so
// red is 0x56, green 0x34 and blue 0x12. The prefix with a capital X is read as decimal too and
// stops after its 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ColorCases,
    testing::Values(ColorCase{"0x0000ff", {0, 0, 255}}, ColorCase{"0x0000FF", {0, 0, 0}},
                    ColorCase{"0xff", {0, 0, 255}}, ColorCase{"0xfff", {0, 0, 255}},
                    ColorCase{"0x1a2b3c", {0x1a, 0x2b, 0x3c}},
                    ColorCase{"0x991a2b3c", {0x1a, 0x2b, 0x3c}}, ColorCase{"0x", {0, 0, 0}},
                    ColorCase{"0xzz10", {0, 0, 0x10}}, ColorCase{"0X0000ff", {0, 0, 0}},
                    ColorCase{"255", {255, 0, 0}}, ColorCase{"65280", {0, 255, 0}},
                    ColorCase{"16711680", {0, 0, 255}}, ColorCase{"1193046", {0x56, 0x34, 0x12}},
                    ColorCase{"-1", {255, 255, 255}}, ColorCase{"white", {0, 0, 0}}));

// The difference is pixel minus key, taken for each component. A key of 110 gives -10 and matches,
// 111 gives -11 and does not; 91 gives 9 and matches, 90 gives 10 and does not. One component out
// of range is enough to refuse.
TEST(KeyColor, MatchesWithinMinusTenToNine) {
  const SkinColor pixel{100, 100, 100};
  EXPECT_TRUE(KeyColorMatches(pixel, {105, 95, 109}));
  EXPECT_TRUE(KeyColorMatches(pixel, {110, 100, 100}));
  EXPECT_TRUE(KeyColorMatches(pixel, {91, 100, 100}));
  EXPECT_FALSE(KeyColorMatches(pixel, {111, 100, 100}));
  EXPECT_FALSE(KeyColorMatches(pixel, {90, 100, 100}));
  EXPECT_FALSE(KeyColorMatches(pixel, {100, 100, 111}));
}

struct KeywordCase {
  // The function is part of the row, so one test serves all the keyword tables.
  int (*lookUp)(std::string_view);
  const char* word;
  int code;
};

void PrintTo(const KeywordCase& c, std::ostream* os) { *os << c.word; }

class KeywordCases : public testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordCases, GiveTheirCodes) {
  EXPECT_EQ(GetParam().lookUp(GetParam().word), GetParam().code) << GetParam().word;
}

// Capitals make no difference, as DIALBOX and DButton show. A result of 0 does not prove that a
// word is known: lcd and sidebar both give 0. The words huge and glow give 16 and 4 instead. The
// attribute codes are single bits, and noeffect and horizontal share the value 2.
INSTANTIATE_TEST_SUITE_P(
    Tables, KeywordCases,
    testing::Values(
        KeywordCase{GroupIdFromName, "lcd", 0}, KeywordCase{GroupIdFromName, "DIALBOX", 7},
        KeywordCase{GroupIdFromName, "ad", 8}, KeywordCase{GroupIdFromName, "sidebar", 0},
        KeywordCase{ElementIdFromName, "keypond", 11}, KeywordCase{ElementIdFromName, "Screen", 0},
        KeywordCase{ElementIdFromName, "keyclear", 1}, KeywordCase{ElementIdFromName, "a_user", 5},
        KeywordCase{ElementIdFromName, "numberlist", 3}, KeywordCase{ElementIdFromName, "?", 0},
        KeywordCase{KindFromName, "skinchange", 7}, KeywordCase{KindFromName, "DButton", 6},
        KeywordCase{KindFromName, "", 0}, KeywordCase{KindFromName, "spinner", 0},
        KeywordCase{AlignFromName, "right", 2}, KeywordCase{AlignFromName, "middle", 1},
        KeywordCase{FontFromName, "XLarge", 128}, KeywordCase{FontFromName, "huge", 16},
        KeywordCase{AttrFromName, "noeffect", 2}, KeywordCase{AttrFromName, "horizontal", 2},
        KeywordCase{AttrFromName, "countryedit", 256}, KeywordCase{AttrFromName, "numberedit", 512},
        KeywordCase{AttrFromName, "accountlist", 8192}, KeywordCase{AttrFromName, "glow", 4}));

TEST(KeywordNames, ListingNamesRoundTrip) {
  // Names lead back to their exact id, but the other direction is checked just for having a name,
  // since two elements of one group can share an id.
  for (const SkinElementName& entry : SkinElementNames()) {
    EXPECT_EQ(ElementIdFromName(entry.name), entry.elementId) << entry.name;
    ASSERT_NE(ElementName(entry.groupId, entry.elementId), nullptr);
  }
  EXPECT_STREQ(ElementName(kGroupDialBox, 0), "keydial");  // first of the two with id 0
  EXPECT_STREQ(GroupName(kGroupAccountInfo), "accountinfo");
  EXPECT_EQ(GroupName(42), nullptr);
  // Kinds have one name per code, so here the round trip must give the same number, including kind
  // 0.
  for (int kind = 0; kind < kSkinElementKindCount; ++kind)
    EXPECT_EQ(KindFromName(KindName(kind)), kind);
}

struct ImageNameCase {
  int kind;
  int role;
  int groupId;
  int elementId;
  const char* value;
  const char* resolved;  // nullptr: the kind reads no member for it
};

void PrintTo(const ImageNameCase& c, std::ostream* os) {
  *os << "kind " << c.kind << " role " << c.role << " \"" << c.value << "\"";
}

class ImageNameCases : public testing::TestWithParam<ImageNameCase> {};

TEST_P(ImageNameCases, ResolveToTheMember) {
  const ImageNameCase& c = GetParam();
  const std::optional<std::string> name =
      ResolveImageName(c.kind, c.role, c.groupId, c.elementId, c.value);
  // A std::string must not be built from a null pointer, so the rows without a member are compared
  // with nullopt. An empty string is a different result from no name.
  if (c.resolved) {
    EXPECT_EQ(name, std::string(c.resolved));
  } else {
    EXPECT_EQ(name, std::nullopt);
  }
}

// A standard name ends in two digits for the group and two for the element: group 1, element 5
// gives 0105. For a button an empty value stays empty and another file name is kept as it is,
// while the slider and animation rows give the standard name for an empty value as well. The
// slider's track goes by element instead of number: 1 gives trackspk and 0 gives trackmic.
INSTANTIATE_TEST_SUITE_P(
    Names, ImageNameCases,
    testing::Values(ImageNameCase{kKindButton, 1, 1, 5, "default", "qvin_action0105.gif"},
                    ImageNameCase{kKindButton, 2, 1, 5, "default", "qvin_hover0105.gif"},
                    ImageNameCase{kKindButton, 1, 1, 5, "k5.gif", "k5.gif"},
                    ImageNameCase{kKindButton, 1, 1, 5, "", ""},
                    ImageNameCase{kKindButton, 3, 1, 5, "default", nullptr},
                    ImageNameCase{kKindList, 2, 2, 1, "default", "qvin_hover0201.gif"},
                    ImageNameCase{kKindSkinChange, 1, 3, 2, "default", "qvin_action0302.gif"},
                    ImageNameCase{kKindDButton, 3, 5, 4, "default", "qvin_don0504.gif"},
                    ImageNameCase{kKindDButton, 4, 5, 4, "default", "qvin_doff0504.gif"},
                    ImageNameCase{kKindDButton, 5, 5, 4, "default", "qvin_dh0504.gif"},
                    ImageNameCase{kKindSlider, 1, 4, 0, "", "qvin_action0400.gif"},
                    ImageNameCase{kKindSlider, 2, 4, 1, "default", "qvin_trackspk.gif"},
                    ImageNameCase{kKindSlider, 2, 4, 0, "", "qvin_trackmic.gif"},
                    ImageNameCase{kKindAnimation, 1, 0, 4, "", "qvin_ani0004.gif"},
                    ImageNameCase{kKindAnimation, 6, 8, 0, "http://ad/x.gif", nullptr},
                    ImageNameCase{kKindEdit, 2, 2, 0, "default", "qvin_edit0200.gif"},
                    ImageNameCase{kKindText, 1, 0, 0, "default", nullptr}));

}  // namespace
}  // namespace qv
