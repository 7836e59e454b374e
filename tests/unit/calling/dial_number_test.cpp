// DialNumber: field limits, editing, and the display form.
#include "calling/dial_number.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Covers DialNumber as a plain value of prefix, country code and national number: its defaults,
// the joined full number, editing by single characters, and the field limits. Only the national
// number decides whether it is empty.
TEST(DialNumberTest, StartsWithTheDefaults) {
  DialNumber number;
  EXPECT_EQ(number.Prefix(), "011");
  EXPECT_EQ(number.CountryCode(), "1");
  EXPECT_EQ(number.Number(), "");
  EXPECT_TRUE(number.IsEmpty());
}

TEST(DialNumberTest, FullNumberLeavesOutThePrefixAndCountryCodeZero) {
  // The prefix "9" must not show up in any result. An empty number gives an empty text even with a
  // country code, so "44" alone is not dialled.
  struct Case {
    const char* countryCode;
    const char* number;
    const char* full;
  } cases[] = {
      {"1", "415", "1415"},  {"0", "415", "415"},  {"", "415", "415"},
      {"44", "", ""},        {"0", "", ""},        {"353", "12345", "35312345"},
      {"00", "415", "00415"},  // only exactly "0" means no country code
  };
  for (const Case& c : cases) {
    DialNumber number("9", c.countryCode, c.number);
    EXPECT_EQ(number.FullNumber(), c.full) << c.countryCode << " " << c.number;
  }
}

TEST(DialNumberTest, AppendStopsAtTwentyCharactersAndDeleteAtEmpty) {
  DialNumber number;
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(number.AppendToNumber(static_cast<char>('0' + i % 10)));
  EXPECT_FALSE(number.AppendToNumber('9'));
  EXPECT_EQ(number.Number(), "01234567890123456789");

  for (int i = 0; i < 20; ++i) number.DeleteLastOfNumber();
  EXPECT_TRUE(number.IsEmpty());
  // Deleting from an empty number does nothing and does not go on into the country code.
  number.DeleteLastOfNumber();
  EXPECT_TRUE(number.IsEmpty());
  EXPECT_EQ(number.CountryCode(), "1");
}

TEST(DialNumberTest, SettersKeepAtMostTheFieldCapacity) {
  DialNumber number;
  number.SetPrefix("00011");
  number.SetCountryCode("12345");
  number.SetNumber("123456789012345678901234");
  // Setters cut text that is too long to 3, 3 and 20 characters, whereas AppendToNumber refuses
  // the extra character and returns false.
  EXPECT_EQ(number.Prefix(), "000");
  EXPECT_EQ(number.CountryCode(), "123");
  EXPECT_EQ(number.Number(), "12345678901234567890");

  DialNumber copy;
  copy = number;
  EXPECT_EQ(copy, number);
  // The copy holds its own fields, so clearing it leaves the source as it was. Prefix and country
  // code survive the clearing.
  copy.ClearNumber();
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(copy.Prefix(), "000");
  EXPECT_FALSE(number.IsEmpty());
}

}  // namespace
}  // namespace qv
