// The redial list over a real "redial.dat" in a temporary folder.
#include "calling/redial_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lists_test_profile.h"

namespace qv {
namespace {

// Runs a RedialList against a real file and a temporary profile. LoadRedialList reads the file
// once and hands back the newest entry. AddToRedialList moves or appends a number, trims the list
// to the profile's redial count, stores the country code in the profile and writes the file. The
// file is written only after a load, so that a list never read cannot replace stored numbers.
// Entries run from oldest to newest in memory and in the file.
class RedialListTest : public ::testing::Test {
 protected:
  testing::TempProfile temp;
  std::string path = temp.folder + "/redial.dat";
  // Members are built in the order of their declaration, so the list must come after the profile
  // and the path it is given.
  RedialList list{temp.profile, path};

  void WriteFile(const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string ReadFile() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The first main window reads the list; here there is no file yet.
  void Load() {
    DialNumber current;
    list.LoadRedialList(current);
    // A missing file still counts as read, which is what lets later additions create it. A failed
    // ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(list.loaded());
  }
  std::vector<std::string> Numbers() const {
    std::vector<std::string> numbers;
    for (const DialNumber& entry : list.Entries()) numbers.push_back(entry.Number());
    return numbers;
  }
};

TEST_F(RedialListTest, LoadsEntriesSkipsCommentsAndHandsBackTheLast) {
  WriteFile("# 44 207\n/ a comment line\n011 # 555\n");
  DialNumber current("011", "1", "999");
  list.LoadRedialList(current);

  ASSERT_EQ(list.Entries().size(), 2u);
  // "#" stands for an empty field. An empty prefix is read as the default "011", while an empty
  // country code stays empty, as the second entry shows.
  EXPECT_EQ(list.Entries()[0], DialNumber("011", "44", "207"));
  EXPECT_EQ(list.Entries()[1], DialNumber("011", "", "555"));
  EXPECT_EQ(current, DialNumber("011", "", "555"));
}

TEST_F(RedialListTest, SavesHashForEmptyFieldsAndCountryCodeZero) {
  // The first line comes back with "#" for country code "0", since both mean no country code. The
  // second comes back with "011", the prefix it was given on loading.
  WriteFile("011 0 123\n# # 456\n00 44 789\n");
  DialNumber current;
  list.LoadRedialList(current);
  list.SaveRedialList();
  EXPECT_EQ(ReadFile(), "011 # 123\n011 # 456\n00 44 789\n");
}

TEST_F(RedialListTest, SaveLeavesOutEmptyNumbersAndBlanksInFields) {
  temp.profile.SetRedialCount(5);
  Load();
  list.AddToRedialList(DialNumber("", "0", "123"));
  // An entry without a number is of no use for redialling, so it gets no line in the file.
  list.AddToRedialList(DialNumber("011", "44", ""));
  // Blanks separate the fields and a line feed ends the entry, so either one inside a number would
  // break the line when read back. They are dropped on writing.
  list.AddToRedialList(DialNumber("011", "44", "20 79\n46"));
  EXPECT_EQ(ReadFile(), "# # 123\n011 44 207946\n");
}

TEST_F(RedialListTest, SameNumberTwiceLeavesOneEntryAtTheNewestPlace) {
  Load();
  list.AddToRedialList(DialNumber("011", "44", "555"));
  list.AddToRedialList(DialNumber("011", "1", "777"));
  // Only the national number is compared.
  list.AddToRedialList(DialNumber("011", "1", "555"));
  // The older 555 with country code 44 is removed and the new one with code 1 goes to the end,
  // behind 777.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"777", "555"}));
  EXPECT_EQ(list.Entries().back().CountryCode(), "1");
  EXPECT_EQ(ReadFile(), "011 1 777\n011 1 555\n");
}

TEST_F(RedialListTest, AnEntryOfTheListItselfMovesToTheNewestPlace) {
  Load();
  for (const char* n : {"111", "222", "333"}) list.AddToRedialList(DialNumber("011", "1", n));
  // The argument can refer to an element of the very list being changed. Its value has to be
  // secured before the equal entry is removed, or the reference would no longer point at 222.
  list.AddToRedialList(list.Entries()[1]);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"111", "333", "222"}));
  EXPECT_EQ(ReadFile(), "011 1 111\n011 1 333\n011 1 222\n");
}

TEST_F(RedialListTest, RedialCountDropsTheOldest) {
  temp.profile.SetRedialCount(3);
  Load();
  for (const char* n : {"111", "222", "333", "444"}) list.AddToRedialList(DialNumber("011", "1", n));
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"222", "333", "444"}));
  EXPECT_EQ(ReadFile(), "011 1 222\n011 1 333\n011 1 444\n");
}

TEST_F(RedialListTest, LoadKeepsALongerFileUntilTheNextAddition) {
  WriteFile("011 1 111\n011 1 222\n011 1 333\n011 1 444\n");
  temp.profile.SetRedialCount(2);
  DialNumber current;
  list.LoadRedialList(current);
  EXPECT_EQ(list.Entries().size(), 4u);
  list.AddToRedialList(DialNumber("011", "1", "555"));
  // Loading does not trim. The addition makes five entries and then drops the three oldest to
  // reach the count of 2.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"444", "555"}));
}

TEST_F(RedialListTest, RedialCountZeroKeepsNothingButTheCountryCode) {
  WriteFile("011 1 111\n");
  DialNumber current;
  list.LoadRedialList(current);
  temp.profile.SetRedialCount(0);
  list.AddToRedialList(DialNumber("011", "44", "207946"));
  EXPECT_TRUE(list.Entries().empty());
  // The old entry goes too, and the file is rewritten as empty. The country code lives in the
  // profile and does not depend on the count.
  EXPECT_EQ(ReadFile(), "");
  std::string code;
  EXPECT_TRUE(temp.profile.GetCountryCodeText(code));
  EXPECT_EQ(code, "44");
}

TEST_F(RedialListTest, RedialCountOutsideItsRangeIsHeldToIt) {
  temp.profile.SetRedialCount(-3);
  list.AddToRedialList(DialNumber("011", "1", "111"));
  // A negative count acts as 0.
  EXPECT_TRUE(list.Entries().empty());

  temp.profile.SetRedialCount(500);
  for (int i = 0; i < 25; ++i) list.AddToRedialList(DialNumber("011", "1", std::to_string(1000 + i)));
  EXPECT_EQ(list.Entries().size(), 20u);
  // The count of 500 is held to 20, so of 1000 to 1024 the first five are dropped.
  EXPECT_EQ(list.Entries().front().Number(), "1005");
}

TEST_F(RedialListTest, AdditionRemembersTheCountryCode) {
  list.AddToRedialList(DialNumber("011", "353", "123456"));
  std::string code;
  // The code is stored even though the redial file has not been read in this test.
  EXPECT_TRUE(temp.profile.GetCountryCodeText(code));
  EXPECT_EQ(code, "353");
}

TEST_F(RedialListTest, ClearRedialSkipsTheFileAndTheFirstCallReplacesIt) {
  WriteFile("011 1 111\n011 1 222\n");
  temp.profile.SetClearRedial(1);
  DialNumber current("011", "1", "999");
  list.LoadRedialList(current);
  EXPECT_TRUE(list.Entries().empty());
  // With the flag set, the stored entries are passed over and the caller's number is left alone.
  // The list still counts as read, so the next addition may overwrite the file.
  EXPECT_EQ(current.Number(), "999");

  list.AddToRedialList(DialNumber("011", "44", "333"));
  EXPECT_EQ(ReadFile(), "011 44 333\n");
}

TEST_F(RedialListTest, MissingFileLeavesTheCurrentNumber) {
  DialNumber current("011", "44", "999");
  list.LoadRedialList(current);
  EXPECT_TRUE(list.Entries().empty());
  EXPECT_EQ(current, DialNumber("011", "44", "999"));
}

TEST_F(RedialListTest, FileWithoutEntriesGivesTheDefaults) {
  WriteFile("/ only a comment\n\n");
  DialNumber current("00", "44", "999");
  list.LoadRedialList(current);
  EXPECT_TRUE(list.Entries().empty());
  // An existing file without entries resets the caller's number to the defaults, unlike a missing
  // file, which leaves it untouched.
  EXPECT_EQ(current, DialNumber());
}

TEST_F(RedialListTest, MissingFolderIsNotCreatedAndNothingFails) {
  RedialList nowhere(temp.profile, temp.folder + "/data/redial.dat");
  nowhere.AddToRedialList(DialNumber("011", "1", "111"));
  EXPECT_EQ(nowhere.Entries().size(), 1u);
  EXPECT_FALSE(std::ifstream(temp.folder + "/data/redial.dat").good());
}

TEST_F(RedialListTest, HandWrittenLinesThatDoNotFitAreSkipped) {
  WriteFile(
      "011 44\n"                       // a field short
      "0111 44 207\n"                  // prefix too long
      "011 4444 207\n"                 // country code too long
      "011 44 123456789012345678901\n" // number too long
      "   \n"
      "011\t44\t207946\r\n"            // tabs and CR LF are fine
      "011 1 555 extra fields\n"       // extra fields are ignored
      "011 1 666");                    // last line without its line feed
  DialNumber current;
  list.LoadRedialList(current);
  // A field that is too long rejects the whole line. Cutting it, as the DialNumber setters do,
  // would produce a different number to dial.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"207946", "555", "666"}));
  EXPECT_EQ(current, DialNumber("011", "1", "666"));
}

TEST_F(RedialListTest, OnlyTheFirstNinetyNineCharactersOfALineCount) {
  // The rest of a long comment must not come back as an entry of its own.
  WriteFile("/" + std::string(98, 'x') + " 011 1 777\n" + "011 1 " + std::string(93, ' ') +
            "888\n011 1 555\n");
  DialNumber current;
  list.LoadRedialList(current);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"555"}));
}

TEST_F(RedialListTest, ReadingStopsAtItsLineLimit) {
  std::string text;
  for (int i = 0; i < 1500; ++i) text += "011 1 " + std::to_string(100000 + i) + "\n";
  WriteFile(text);
  DialNumber current;
  list.LoadRedialList(current);
  EXPECT_EQ(list.Entries().size(), 1000u);
  EXPECT_EQ(current.Number(), "100999");
}

TEST_F(RedialListTest, ListThatWasNotReadIsNeverSaved) {
  WriteFile("011 44 2079460000\n011 1 4155550123\n");
  // A guest dials before any signed-in window read the list.
  list.AddToRedialList(DialNumber("011", "1", "2125550199"));
  // Neither addition may write: the list in memory lacks the stored numbers, and saving it would
  // lose them.
  list.AddToRedialList(DialNumber("011", "1", "4155550123"));
  EXPECT_FALSE(list.loaded());
  EXPECT_EQ(ReadFile(), "011 44 2079460000\n011 1 4155550123\n");

  // Read later, the stored numbers come first and those dialled before stay the newest.
  DialNumber current;
  list.LoadRedialList(current);
  // 4155550123 is both stored and newly dialled. The stored copy gives way, so the number keeps
  // its newer place at the end.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"2079460000", "2125550199", "4155550123"}));
  EXPECT_EQ(current, DialNumber("011", "1", "4155550123"));
  list.AddToRedialList(DialNumber("011", "1", "3055550111"));
  // Once the list has been read and merged, the next addition writes everything, including the
  // number dialled before the load.
  EXPECT_EQ(ReadFile(), "011 44 2079460000\n011 1 2125550199\n011 1 4155550123\n011 1 3055550111\n");
}

TEST_F(RedialListTest, FileIsReadOnceAndLaterWindowsGetTheNewestEntry) {
  WriteFile("011 44 2079460000\n");
  Load();
  WriteFile("011 1 111\n011 1 222\n");  // not read again
  list.AddToRedialList(DialNumber("011", "1", "4155550123"));
  DialNumber current;
  // The second load takes nothing from the file and only hands back the newest entry in memory, so
  // 111 and 222 do not appear.
  list.LoadRedialList(current);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"2079460000", "4155550123"}));
  EXPECT_EQ(current, DialNumber("011", "1", "4155550123"));
}

TEST_F(RedialListTest, DialingPageRowsDecideWhatStays) {
  temp.profile.SetRedialCount(10);
  Load();
  list.AddToRedialList(DialNumber("011", "1", "111"));
  list.AddToRedialList(DialNumber("011", "0", "222"));
  list.AddToRedialList(DialNumber("011", "44", "333"));
  list.AddToRedialList(DialNumber("011", "44", "444"));
  temp.profile.SetRedialCount(2);
  // Rows are full numbers: "1" with "111", "222" alone because code "0" is left out, and "44" with
  // "444". No row matches 44333, so 333 goes. The count of 2 then drops 111, the oldest of the
  // three left.
  list.ApplyShownRows({"1111", "222", "44444"});
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"222", "444"}));
  EXPECT_EQ(ReadFile(), "011 # 222\n011 44 444\n");
}

}  // namespace
}  // namespace qv
