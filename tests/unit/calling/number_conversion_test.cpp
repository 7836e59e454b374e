// Typed numbers turned into dialled digits, and the checks that refuse them.
#include "calling/number_conversion.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qv {
namespace {

// Feeds typed numbers through CheckNumberForCall and compares the check, the destination and the
// help shown. A table of cases drives one parameterised test, and each row is a typed text with
// its expected outcome. Separate tests cover the steps behind it: keypad letters, the length
// limit, the recognition of addresses and the list of country code 1 areas.
struct ConversionCase {
  const char* typed;
  NumberCheck check;
  const char* destination;  // empty when refused
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class NumberConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(NumberConversionTest, ChecksAndConverts) {
  const ConversionCase& c = GetParam();
  NumberCheckResult result = CheckNumberForCall(c.typed);
  EXPECT_EQ(result.check, c.check);
  EXPECT_EQ(result.destination, c.destination);
  // Only these two refusals come with a message, a caption and a help page. A number that is too
  // short is refused silently.
  bool helpOffered = c.check == NumberCheck::kLeadingZero || c.check == NumberCheck::kWrongOneNumber;
  EXPECT_EQ(result.messageId, helpOffered ? 171 : 0);
  EXPECT_EQ(result.captionId, helpOffered ? 3 : 0);
  // The null test must come first, because a std::string must not be built from a null pointer.
  EXPECT_EQ(result.helpPage != nullptr && std::string(result.helpPage) == "tutorial", helpOffered);
  // A result is dialable exactly when it has a destination, for addresses as well as for converted
  // numbers.
  EXPECT_EQ(result.Dialable(), c.destination[0] != '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberConversionTest,
    ::testing::Values(
        // Letters become keypad digits: A-F 2,2,2,3,3,3 and G 4.
        ConversionCase{"1-800-ABC-DEFG", NumberCheck::kAccepted, "18002223334"},
        ConversionCase{"1-800-flowers", NumberCheck::kAccepted, "18003569377"},
        // The international prefix is dropped.
        ConversionCase{"011 44 20794600", NumberCheck::kAccepted, "4420794600"},
        ConversionCase{"0114420794600", NumberCheck::kAccepted, "4420794600"},
        // 1-numbers: any length into the 22 areas, else exactly 11 characters.
        ConversionCase{"1 809 555123", NumberCheck::kAccepted, "1809555123"},
        ConversionCase{"1 212 555123", NumberCheck::kWrongOneNumber, ""},
        ConversionCase{"1 649 5551", NumberCheck::kAccepted, "16495551"},
        ConversionCase{"1 212 555 1234", NumberCheck::kAccepted, "12125551234"},
        ConversionCase{"1 212 555 12345", NumberCheck::kWrongOneNumber, ""},
        ConversionCase{"011 1 212 555123", NumberCheck::kWrongOneNumber, ""},
        // Addresses go as typed.
        ConversionCase{"10.0.0.1", NumberCheck::kAddress, "10.0.0.1"},
        ConversionCase{"192*168*0*1", NumberCheck::kAddress, "192*168*0*1"},
        ConversionCase{"10.0.0.1.5", NumberCheck::kWrongOneNumber, ""},
        // Too short, before or after the prefix: no message.
        ConversionCase{"(12) 3-4", NumberCheck::kTooShort, ""},
        ConversionCase{"12345", NumberCheck::kTooShort, ""},
        ConversionCase{"011123", NumberCheck::kTooShort, ""},
        ConversionCase{"01112345", NumberCheck::kTooShort, ""},
        ConversionCase{"", NumberCheck::kTooShort, ""},
        // A leading 0 is a national number without its country code.
        ConversionCase{"020 7946 0000", NumberCheck::kLeadingZero, ""},
        ConversionCase{"011 020 7946", NumberCheck::kLeadingZero, ""},
        // "*", "#" and other first characters are dialled.
        ConversionCase{"*67#4420794600", NumberCheck::kAccepted, "*67#4420794600"},
        ConversionCase{"44 (20) 7946-0000", NumberCheck::kAccepted, "442079460000"},
        // Bytes outside ASCII are skipped.
        ConversionCase{"44\xC3\xA9 207946", NumberCheck::kAccepted, "44207946"}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) {
      // The index keeps the names unique: "011 44 20794600" and "0114420794600" reduce to the same
      // characters. It also gives the empty text a name, and GoogleTest accepts only letters,
      // digits and underscores.
      std::string name = std::to_string(info.index) + "_";
      for (const char* c = info.param.typed; *c; ++c)
        if ((*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z'))
          name += *c;
      return name;
    });

TEST(NumberConversionTest, KeypadDigitsOfTheAlphabet) {
  std::string upper, lower;
  for (char c = 'A'; c <= 'Z'; ++c) upper += KeypadDigit(c);
  for (char c = 'a'; c <= 'z'; ++c) lower += KeypadDigit(c);
  EXPECT_EQ(upper, "22233344455566677778889999");
  EXPECT_EQ(lower, upper);
  // Zero, not the character '0', means that there is no keypad letter. '@' and '[' are the ASCII
  // neighbours of 'A' and 'Z', so they catch a range that is one too wide.
  EXPECT_EQ(KeypadDigit('1'), 0);
  EXPECT_EQ(KeypadDigit('@'), 0);
  EXPECT_EQ(KeypadDigit('['), 0);
}

TEST(NumberConversionTest, KeepsAtMostTwentyOneCharacters) {
  // The 27 digits are cut to 21: "44", ten digits, then nine more. Blanks do not count towards the
  // limit.
  EXPECT_EQ(ConvertTypedNumber("44 1234567890 1234567890 12345"), "441234567890123456789");
  // The cut comes before the prefix is dropped.
  NumberCheckResult result = CheckNumberForCall("011 44 1234567890 1234567890");
  EXPECT_EQ(result.check, NumberCheck::kAccepted);
  // Of 25 digits the first 21 stay, and dropping "011" leaves 18. Dropping the prefix first would
  // have left 21.
  EXPECT_EQ(result.destination, "441234567890123456");
}

TEST(NumberConversionTest, AddressNeedsExactlyThreeStarsOrDots) {
  EXPECT_TRUE(IsAddressNumber("10.0.0.1"));
  // Stars and dots are counted together, wherever they stand: two stars and one dot make three.
  // "#" does not count.
  EXPECT_TRUE(IsAddressNumber("*1.2*"));
  EXPECT_FALSE(IsAddressNumber("10.0.1"));
  EXPECT_FALSE(IsAddressNumber("1.2.3.4.5"));
  EXPECT_FALSE(IsAddressNumber("#1#2#3"));
}

TEST(NumberConversionTest, EveryOtherCountryOneAreaTakesAnyLength) {
  for (const char* area : kOtherCountryOneAreaCodes) {
    // Two digits after the area make six characters, the shortest length that is not too short.
    // "141555" has the same length, but 415 is not in the list, so it would need 11.
    std::string typed = std::string("1") + area + "55";
    EXPECT_EQ(CheckNumberForCall(typed).check, NumberCheck::kAccepted) << area;
  }
  EXPECT_EQ(CheckNumberForCall("141555").check, NumberCheck::kWrongOneNumber);
}

}  // namespace
}  // namespace qv
