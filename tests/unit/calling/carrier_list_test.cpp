// The carrier choice: the names file decides which service carriers are offered, in order.
#include "calling/carrier_list.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <climits>
#include <fstream>

namespace qv {
namespace {

// Writes a small names file, fills a CarrierChoice from it and a list of service identifiers, and
// reads back the rows. A row needs its identifier in both places: the file gives order and name,
// the service list gives the index. A chosen row then becomes a carrier number, and that number
// becomes a route, with route 1 when there is no carrier.
class CarrierListTest : public ::testing::Test {
 protected:
  QTemporaryDir temp;
  std::string path = temp.filePath("carrier.dat").toStdString();

  void WriteNames(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  std::vector<std::string> Texts(const CarrierChoice& choice) {
    std::vector<std::string> texts;
    for (const CarrierRow& row : choice.Rows()) texts.push_back(row.text);
    return texts;
  }
};

TEST_F(CarrierListTest, FileOrderDecidesWhichCarriersAndInWhatOrder) {
  WriteNames("/ identifier and display name\n12 TwelveTel\n7 SevenNet\n");
  CarrierChoice choice;
  // "9" is offered by the service but has no line in the file, so it gets no row. The "/" line is
  // a comment.
  choice.Fill({"7", "9", "12"}, path);
  ASSERT_EQ(choice.Rows().size(), 2u);
  EXPECT_EQ(choice.Rows()[0].identifier, "12");
  // The index is the place in the list given to Fill, not the row: "12" is row 0 here but service
  // entry 2.
  EXPECT_EQ(choice.Rows()[0].serviceIndex, 2u);
  EXPECT_EQ(choice.Rows()[0].number, 12);
  EXPECT_EQ(choice.Rows()[1].identifier, "7");
  EXPECT_EQ(choice.Rows()[1].serviceIndex, 0u);
  EXPECT_EQ(Texts(choice), (std::vector<std::string>{"TwelveTel", "SevenNet"}));

  // Choose takes a row, so 1 means "7" here, although service entry 1 is "9".
  choice.Choose(1);
  EXPECT_EQ(choice.ChosenCarrier(), 7);
  EXPECT_EQ(RouteForChosenCarrier(choice.ChosenCarrier()), 7);
}

TEST_F(CarrierListTest, LineWithoutNameShowsTheIdentifier) {
  // The name of the line before must not carry over.
  WriteNames("9 NineLine\n12\n");
  CarrierChoice choice;
  choice.Fill({"7", "9", "12"}, path);
  EXPECT_EQ(Texts(choice), (std::vector<std::string>{"NineLine", "12"}));
  EXPECT_EQ(choice.Rows()[1].displayName, "");
}

TEST_F(CarrierListTest, IdentifiersCompareExactlyAndTheFirstServiceEntryIsTaken) {
  // "07" and "7" are the same number but different texts, so only the second line matches. The
  // service holds "7" at 1 and 2, and index 1 wins.
  WriteNames("07 Padded\n7 Plain\n");
  CarrierChoice choice;
  choice.Fill({"9", "7", "7"}, path);
  ASSERT_EQ(choice.Rows().size(), 1u);
  EXPECT_EQ(choice.Rows()[0].text, "Plain");
  EXPECT_EQ(choice.Rows()[0].serviceIndex, 1u);
}

TEST_F(CarrierListTest, NothingChosenMeansRouteOne) {
  struct Case {
    const char* names;  // nullptr: no file
    std::vector<std::string> service;
  } cases[] = {
      {nullptr, {"7"}},
      {"", {"7"}},
      {"/ 7 Commented\n\n", {"7"}},
      {"5 Other\n", {"7", "9"}},
      {"7 Seven\n", {}},
  };
  for (const Case& c : cases) {
    // The path is shared by the cases, so a file left by an earlier one must go before the case
    // that needs none.
    std::remove(path.c_str());
    if (c.names) WriteNames(c.names);
    CarrierChoice choice;
    choice.Fill(c.service, path);
    EXPECT_TRUE(choice.Rows().empty()) << (c.names ? c.names : "(no file)");
    choice.Choose(0);
    EXPECT_EQ(choice.ChosenCarrier(), CarrierChoice::kNoCarrier);
    EXPECT_EQ(RouteForChosenCarrier(choice.ChosenCarrier()), 1);
  }
}

TEST_F(CarrierListTest, NoSelectedRowIsNoCarrier) {
  WriteNames("7 Seven\n");
  CarrierChoice choice;
  choice.Fill({"7"}, path);
  choice.Choose(-1);
  EXPECT_EQ(choice.ChosenCarrier(), CarrierChoice::kNoCarrier);
  // With one row, 1 is just past the end and is treated like -1. Neither stops a later valid
  // choice.
  choice.Choose(1);
  EXPECT_EQ(choice.ChosenCarrier(), CarrierChoice::kNoCarrier);
  choice.Choose(0);
  EXPECT_EQ(choice.ChosenCarrier(), 7);
}

TEST_F(CarrierListTest, LinesAreBoundedAndCrLfIsFine) {
  // The name is cut to 96 of its 120 characters, and the other 24 must not turn up as a line of
  // their own. The carriage return must not stay in "Seven".
  WriteNames("12 " + std::string(120, 'N') + "\r\n7 Seven\r\n");
  std::vector<CarrierName> names;
  ASSERT_TRUE(LoadCarrierNames(path, names));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].displayName, std::string(96, 'N'));
  EXPECT_EQ(names[1].displayName, "Seven");
  EXPECT_FALSE(LoadCarrierNames(path + ".missing", names));
}

TEST(CarrierNumberTest, LeadingDecimalDigits) {
  // Reading stops at the first character that is not a digit, and a sign is not one, so "-5" gives
  // 0. A value too large for int is held at INT_MAX instead of overflowing.
  struct Case {
    const char* identifier;
    int number;
  } cases[] = {{"12", 12}, {"7abc", 7}, {"abc", 0}, {"", 0},
               {"-5", 0},  {"0012", 12}, {"99999999999999", INT_MAX}};
  for (const Case& c : cases) EXPECT_EQ(CarrierNumber(c.identifier), c.number) << c.identifier;
}

}  // namespace
}  // namespace qv
