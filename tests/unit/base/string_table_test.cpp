// string_table_test.cpp  the built-in English texts and the language pack hook.
#include "base/string_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

namespace qv {
namespace {

// The same rows the lookup searches, read here directly so their order can be checked.
struct Row {
  // Braced rows from the include fill the members in this order, so swapping id and text here
  // stops the table from compiling.
  int id;
  const char* text;
};
// The include expands inside the braces, so the included text must consist of plain row
// initialisers that are constant expressions.
constexpr Row kRows[] = {
#include "base/string_table_en.inc"
};

class StringTableTest : public ::testing::Test {
 protected:
  // The override outlives a single test. Clearing it here also covers a test that an ASSERT left
  // early, whose hook would otherwise keep a reference to a dead local variable.
  void TearDown() override { SetStringOverride(nullptr); }
};

struct KnownText {
  int id;
  const char* text;
};

TEST_F(StringTableTest, KnownIdsGiveTheirTexts) {
  // The comparison is exact, so the CR LF in 135 and the two spaces in 172 are part of the
  // expected text.
  const KnownText cases[] = {
      {2, "You cannot launch this application directly."},
      {3, "QuorvinKestivane"},
      {5, "Ready"},
      {10, "You may dial now..."},
      {19, "Busy or Wrong Number.[V2]"},
      {36, "Call Ended.[V18]"},
      {75, "Connection failed.[Rs2]"},
      {97, "Address"},
      {104, "Address Book"},
      {135, "Your audio device has a problem.\r\n Please set it again using the Audio Tuning Wizard."},
      {143, "Unable to sign in to your account."},
      {146, "Please exit after hanging up your call."},
      {153, "Please sign out after hanging up your call"},
      {158, "USER NAME"},
      {172, "Your computer successfully connected to the Internet.  Please click \"Next\""},
      {174, "Do you want to anwer the call?"},
      {177, "Paused by manager..."},
      {32772, "Restore"},
      {32792, "Store"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(LoadString(c.id), c.text);
    ASSERT_NE(BuiltInString(c.id), nullptr);
    EXPECT_STREQ(BuiltInString(c.id), c.text);
  }
}

TEST_F(StringTableTest, RowsAreSortedByUniqueIdsAndAllFoundByLookup) {
  // Starts at 1 because a row is compared with the one before it. Strictly less catches both
  // faults at once: ids 5, 5 fail just as 7, 5 do.
  for (std::size_t i = 1; i < std::size(kRows); ++i) {
    EXPECT_LT(kRows[i - 1].id, kRows[i].id) << "row " << i << " is out of order or repeats an id";
  }
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    EXPECT_NE(row.text[0], '\0') << "an empty row hides nothing: leave the id out instead";
    ASSERT_NE(BuiltInString(row.id), nullptr);
    EXPECT_STREQ(BuiltInString(row.id), row.text);
  }
}

TEST_F(StringTableTest, TextsFitTheBuffersTheyAreShownIn) {
  // Display lines are read into 260 bytes; menu rows hold at most 64 characters.
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    // Covers ids up to 89 and 175 to 177. It shares no id with the menu ranges below, and an id in
    // neither group, such as 97, is not measured.
    const bool displayLine = row.id < 90 || (row.id >= 175 && row.id <= 177);
    const bool menuRow = (row.id >= 104 && row.id <= 117) || row.id == 147 || row.id == 156 ||
                         row.id == 157 || row.id == 168 || row.id == 169 || row.id >= 32771;
    if (displayLine) {
      // 259 bytes plus the terminating zero fill the 260. strlen counts bytes, so a character
      // outside ASCII would use up more than one.
      EXPECT_LE(std::strlen(row.text), 259u);
    }
    if (menuRow) {
      EXPECT_LE(std::strlen(row.text), 64u);
    }
  }
}

// Several ids sit right beside used ones: 4 between 3 and 5, 178 after 177, 32793 after 32792. The
// two extremes would expose a search that overflows.
TEST_F(StringTableTest, UnknownIdsGiveEmptyText) {
  // 90 is the unknown call error: only a language pack may give it a text.
  for (int id : {INT_MIN, -1, 0, 1, 4, 90, 144, 178, 32770, 32793, INT_MAX}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(LoadString(id), "");
    EXPECT_EQ(BuiltInString(id), nullptr);
  }
}

TEST_F(StringTableTest, OverrideReplacesTextsAndFallsBackWhenItDeclines) {
  int lastAsked = 0;
  SetStringOverride([&lastAsked](int id, std::string& text) {
    lastAsked = id;
    if (id == 3) {
      text = "QuorvinKestivane (ES)";
      return true;
    }
    if (id == 90) {
      text = "Error desconocido.";
      return true;
    }
    text = "must not leak";  // a declining hook's scratch text is ignored
    return false;
  });

  EXPECT_EQ(LoadString(3), "QuorvinKestivane (ES)");
  EXPECT_EQ(lastAsked, 3);
  EXPECT_EQ(LoadString(90), "Error desconocido.");
  // The hook returned false for 2, so the built-in text is used and not the scratch text.
  EXPECT_EQ(LoadString(2), "You cannot launch this application directly.");
  EXPECT_EQ(lastAsked, 2);
  // Declined by the hook and absent from the table, so the result is empty.
  EXPECT_EQ(LoadString(144), "");
  // The built-in lookup does not go through the hook, even while one is installed.
  EXPECT_STREQ(BuiltInString(3), "QuorvinKestivane");

  SetStringOverride(nullptr);
  EXPECT_EQ(LoadString(3), "QuorvinKestivane");
  EXPECT_EQ(LoadString(90), "");
}

}  // namespace
}  // namespace qv
