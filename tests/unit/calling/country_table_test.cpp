// The country table: order, unique names, row texts, and the system's countries.
#include "calling/country_table.h"

#include <gtest/gtest.h>

#include <phonenumbers/phonenumberutil.h>

#include <algorithm>
#include <set>

#include "calling/country_table_source.h"
#include "calling/region_calling_codes.h"
#include "lists_test_profile.h"

namespace qv {
namespace {

// Checks the country table from single insertions up to the system's full list. Insert keeps the
// entries ordered and the names unique, CountryRowText turns an entry into a row, and
// CountryCodeFromRow takes the code back out of that row. LoadCountryTable fills an empty table
// from a reader. The last tests use ICU-based names and the one table shared by the process, where
// the first load decides the language for the whole run.
std::vector<std::string> Rows(const CountryTable& table) {
  std::vector<std::string> rows;
  for (const CountryEntry& entry : table.Entries()) rows.push_back(CountryRowText(entry));
  return rows;
}

const CountryEntry* FindByName(const CountryTable& table, const std::string& name) {
  // The result points at an entry of the table, so it must not be used after the table changes or
  // is gone.
  for (const CountryEntry& entry : table.Entries())
    if (entry.name == name) return &entry;
  return nullptr;
}

TEST(CountryTableTest, IdentifierOneFirstThenByName) {
  // The first place goes by identifier, not by calling code: Canada also has code 1, but its
  // identifier is "107", so it is sorted by name after Albania.
  std::vector<CountryEntry> read = {
      {"1", 1, "United States"}, {"107", 1, "Canada"}, {"355", 355, "Albania"}};
  const std::vector<std::string> expected = {"United States  1", "Albania  355", "Canada  1"};
  // The order does not depend on the order of reading.
  std::sort(read.begin(), read.end(),
            [](const CountryEntry& a, const CountryEntry& b) { return a.identifier < b.identifier; });
  // next_permutation returns false when it wraps round to sorted order. Starting sorted, with the
  // same comparison, is what makes the loop cover all six orders.
  do {
    CountryTable table;
    for (const CountryEntry& entry : read) EXPECT_TRUE(table.Insert(entry));
    EXPECT_EQ(Rows(table), expected);
  } while (std::next_permutation(
      read.begin(), read.end(),
      [](const CountryEntry& a, const CountryEntry& b) { return a.identifier < b.identifier; }));
}

TEST(CountryTableTest, NamesCompareByteByByte) {
  CountryTable table;
  // The identifiers run from "2" to "6". Starting at "1" would put that entry first whatever its
  // name.
  for (const char* name : {"zambia", "Zambia", "\xC3\x85land", "Aland", "aland"})
    table.Insert({std::to_string(table.Entries().size() + 2), 7, name});
  std::vector<std::string> names;
  for (const CountryEntry& entry : table.Entries()) names.push_back(entry.name);
  // Bytes compare as unsigned values: capitals come before small letters, and 0xC3 comes last. As
  // signed values it would be negative and come first.
  EXPECT_EQ(names, (std::vector<std::string>{"Aland", "Zambia", "aland", "zambia", "\xC3\x85land"}));
}

TEST(CountryTableTest, FirstOfTwoEqualNamesStays) {
  CountryTable table;
  EXPECT_TRUE(table.Insert({"7", 7, "Russia"}));
  // Names are compared, not identifiers or codes. The refused entry must not overwrite the one
  // already there.
  EXPECT_FALSE(table.Insert({"8", 8, "Russia"}));
  ASSERT_EQ(table.Entries().size(), 1u);
  EXPECT_EQ(table.Entries()[0].identifier, "7");
}

TEST(CountryTableTest, RefusesEntriesWithoutCodeNameOrFittingIdentifier) {
  CountryTable table;
  EXPECT_FALSE(table.Insert({"44", 0, "United Kingdom"}));
  EXPECT_FALSE(table.Insert({"44", 44, ""}));
  EXPECT_FALSE(table.Insert({"", 44, "United Kingdom"}));
  // An identifier of eight characters is refused, not cut as a long name is, since a shortened
  // identifier would be a different one. Seven still fit.
  EXPECT_FALSE(table.Insert({"12345678", 44, "United Kingdom"}));
  EXPECT_TRUE(table.Insert({"1234567", 44, "United Kingdom"}));
}

TEST(CountryTableTest, LongNamesAreCutAtACharacterBoundary) {
  CountryTable table;
  // 63 ASCII bytes and a two-byte character: byte 64 would split it.
  std::string name = std::string(63, 'a') + "\xC3\xA9" + "tail";
  ASSERT_TRUE(table.Insert({"2", 2, name}));
  EXPECT_EQ(table.Entries()[0].name, std::string(63, 'a'));
  // No character straddles the limit here, so all 64 bytes are kept.
  ASSERT_TRUE(table.Insert({"3", 3, std::string(70, 'b')}));
  EXPECT_EQ(table.Entries()[1].name, std::string(64, 'b'));
}

TEST(CountryTableTest, ChosenRowGivesTheTextAfterItsLastBlank) {
  EXPECT_EQ(CountryCodeFromRow(CountryRowText({"44", 44, "United Kingdom"})), "44");
  // Names contain blanks themselves, so only the last blank marks the start of the code.
  EXPECT_EQ(CountryCodeFromRow("Bosnia & Herzegovina  387"), "387");
  EXPECT_EQ(CountryCodeFromRow("NoBlank"), std::nullopt);
  // A row ending in a blank gives an empty code, which is different from no result for a row
  // without a blank.
  EXPECT_EQ(CountryCodeFromRow("Trailing "), "");
}

TEST(CountryTableTest, FillsOnlyTheFirstTime) {
  CountryTable table;
  int reads = 0;
  CountryReader reader = [&] {
    ++reads;
    return std::vector<CountryEntry>{{"1", 1, "United States"}};
  };
  LoadCountryTable(table, reader);
  // The table already has an entry, so the reader is not called again and the count stays at 1.
  LoadCountryTable(table, reader);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(table.Entries().size(), 1u);

  CountryTable failing;
  // An exception from the reader must not reach the caller. The table just stays empty.
  LoadCountryTable(failing, []() -> std::vector<CountryEntry> { throw std::runtime_error("x"); });
  EXPECT_TRUE(failing.Empty());
}

TEST(CountrySourceTest, LanguageIdsBecomeIcuLocales) {
  // The text is a hexadecimal Windows language identifier. Text that is empty, not hexadecimal,
  // too long or unknown falls back to plain English.
  EXPECT_EQ(DisplayLocaleForLangId("0409"), "en_US");
  EXPECT_EQ(DisplayLocaleForLangId("0407"), "de_DE");
  EXPECT_EQ(DisplayLocaleForLangId(""), "en");
  EXPECT_EQ(DisplayLocaleForLangId("zz"), "en");
  EXPECT_EQ(DisplayLocaleForLangId("12345678901"), "en");
  EXPECT_EQ(DisplayLocaleForLangId("9999"), "en");
}

TEST(CountrySourceTest, TheLocalesRegionGivesTheCallingCode) {
  struct Case { const char* locale; const char* code; };
  // An encoding after the dot plays no part, and "fr" gets 33 although it names no region. Locales
  // without a usable country fall back to "1".
  for (Case c : {Case{"en_US", "1"}, Case{"en_US.UTF-8", "1"}, Case{"en_US_POSIX", "1"},
                 Case{"C", "1"}, Case{"C.UTF-8", "1"}, Case{"POSIX", "1"}, Case{"", "1"},
                 Case{"en_GB", "44"}, Case{"de_DE.UTF-8", "49"}, Case{"fr", "33"},
                 Case{"pt_BR", "55"}, Case{"en_CA", "1"}, Case{"xx_ZZ", "1"}}) {
    EXPECT_EQ(CallingCodeForLocale(c.locale), c.code) << "'" << c.locale << "'";
  }
}

// The build's table is libphonenumber's own data: every region, its code, the code's owner.
TEST(CountrySourceTest, TheBuildsRegionTableAgreesWithLibphonenumber) {
  const auto& util = *i18n::phonenumbers::PhoneNumberUtil::GetInstance();
  std::set<std::string> regions;
  util.GetSupportedRegions(&regions);
  ASSERT_GT(regions.size(), 200u);
  std::set<std::string> listed;
  for (const RegionCallingCode& row : RegionCallingCodes()) {
    const std::string region(row.region);
    EXPECT_TRUE(listed.empty() || *listed.rbegin() < region) << region << " out of order";
    listed.insert(region);
    EXPECT_EQ(row.callingCode, util.GetCountryCodeForRegion(region)) << region;
    std::string owner;
    util.GetRegionCodeForCountryCode(row.callingCode, &owner);
    EXPECT_EQ(row.mainRegion, owner == region) << region;
    EXPECT_EQ(CallingCodeOfRegion(region), row.callingCode) << region;
  }
  EXPECT_EQ(listed, regions);
  for (const char* unknown : {"", "ZZ", "us", "USA", "U"}) {
    EXPECT_EQ(CallingCodeOfRegion(unknown), 0) << "'" << unknown << "'";
  }
}

TEST(CountrySourceTest, SystemCountriesInEnglish) {
  CountryTable table;
  LoadCountryTable(table, [] { return ReadSystemCountries("0409"); });
  ASSERT_GT(table.Entries().size(), 200u);

  const CountryEntry& first = table.Entries().front();
  EXPECT_EQ(first.identifier, "1");
  EXPECT_EQ(CountryRowText(first), "United States  1");

  const CountryEntry* uk = FindByName(table, "United Kingdom");
  ASSERT_NE(uk, nullptr);
  EXPECT_EQ(uk->identifier, "44");
  EXPECT_EQ(CountryRowText(*uk), "United Kingdom  44");
  EXPECT_EQ(CountryCodeFromRow(CountryRowText(*uk)), "44");

  const CountryEntry* canada = FindByName(table, "Canada");
  ASSERT_NE(canada, nullptr);
  EXPECT_EQ(canada->callingCode, 1u);
  // Canada shares calling code 1, so it needs another identifier, or it would compete with the
  // United States for the first row.
  EXPECT_NE(canada->identifier, "1");

  // Row 0 stands outside the name order, so the comparison starts with rows 1 and 2. The strict
  // comparison also shows that no name occurs twice.
  for (std::size_t i = 2; i < table.Entries().size(); ++i)
    EXPECT_LT(table.Entries()[i - 1].name, table.Entries()[i].name);
  for (const CountryEntry& entry : table.Entries()) {
    EXPECT_LE(entry.identifier.size(), kCountryIdentifierCapacity) << entry.name;
    EXPECT_LE(entry.name.size(), kCountryNameCapacity) << entry.name;
  }
}

TEST(CountrySourceTest, NamesFollowTheLanguage) {
  CountryTable table;
  LoadCountryTable(table, [] { return ReadSystemCountries("0407"); });
  const CountryEntry* uk = FindByName(table, "Vereinigtes K\xC3\xB6nigreich");
  ASSERT_NE(uk, nullptr);
  EXPECT_EQ(uk->callingCode, 44u);
  EXPECT_EQ(CountryRowText(table.Entries().front()), "Vereinigte Staaten  1");
}

TEST(CountrySourceTest, ProcessTableTakesTheProfileLanguage) {
  testing::TempProfile temp;
  temp.profile.SetLangId("040c");
  // This must be the first load of the shared table in the process, because a filled table ignores
  // the profile's language.
  LoadCountryTable(temp.profile);
  ASSERT_FALSE(ProcessCountryTable().Empty());
  EXPECT_NE(FindByName(ProcessCountryTable(), "Royaume-Uni"), nullptr);

  // Never refreshed in the same run.
  temp.profile.SetLangId("0409");
  LoadCountryTable(temp.profile);
  EXPECT_EQ(FindByName(ProcessCountryTable(), "United Kingdom"), nullptr);
}

}  // namespace
}  // namespace qv
