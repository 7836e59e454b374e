// The Info page: the program's name, the call history newest first on "View", "Delete"
// emptying it at once, and the history size.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "calling/call_history.h"
#include "dialogs/info_page_logic.h"
#include "dialogs/settings_info_page.h"
#include "page_fixture.h"

namespace qv {
namespace {

using Page = CMyPropertyPage7;

// Drives the page as a user would and reads the outcome back from its controls, the call history
// and the profile. SetUp fills the history with three calls, oldest first, and each test builds
// its own page over the same profile, history and scripted boxes. A test activates the page before
// it touches a control, because activation sets the controls to their starting state. Two checks
// skip the page and call the logic functions directly.
class InfoPageTest : public testing_support::PageFixture {
 protected:
  CallHistory history{profile};

  void SetUp() override {
    // The count is set before the calls are added, and 5 leaves room for the three of them.
    profile.SetCallhistoryCount(5);
    history.AddToCallHistory("14155550100", "USA - California", "00:01:05");
    history.AddToCallHistory("442075550122", "United Kingdom - London", "00:12:00");
    history.AddToCallHistory("33155550133", "France - Paris", "01:02:03");
  }
  InfoPageParts Parts() { return {profile, history, boxes}; }
  static std::vector<std::string> Numbers(Page& page) {
    std::vector<std::string> numbers;
    auto* list = Control<QTreeWidget>(page, Page::kCalls);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      numbers.push_back(list->topLevelItem(i)->text(0).toStdString());
    return numbers;
  }
};

TEST_F(InfoPageTest, ViewListsTheLastCallFirst) {
  std::vector<std::string> numbers;
  // The order is checked on the logic function first, so a failure here points away from the
  // page's own list.
  for (const CallHistoryEntry& call : CallHistoryNewestFirst(history)) numbers.push_back(call.number);
  const std::vector<std::string> newestFirst{"33155550133", "442075550122", "14155550100"};
  EXPECT_EQ(numbers, newestFirst);

  Page page(Parts());
  page.Activate();
  // Activation alone lists nothing; the calls appear only after "View".
  EXPECT_TRUE(Numbers(page).empty());
  Control<QPushButton>(page, Page::kView)->click();
  EXPECT_EQ(Numbers(page), newestFirst);
  auto* first = Control<QTreeWidget>(page, Page::kCalls)->topLevelItem(0);
  EXPECT_EQ(first->text(1).toStdString(), "France - Paris");
  EXPECT_EQ(first->text(2).toStdString(), "01:02:03");
  // A second "View" does not list the calls twice; activation empties the list.
  Control<QPushButton>(page, Page::kView)->click();
  EXPECT_EQ(Numbers(page).size(), 3u);
  page.Activate();
  EXPECT_TRUE(Numbers(page).empty());
}

TEST_F(InfoPageTest, DeleteEmptiesTheHistoryAtOnce) {
  Page page(Parts());
  page.Activate();
  Control<QPushButton>(page, Page::kView)->click();
  Control<QPushButton>(page, Page::kDelete)->click();
  EXPECT_TRUE(history.Entries().empty());
  EXPECT_TRUE(Numbers(page).empty());
  // Dropping the pending changes does not bring the calls back: "Delete" acts on the history
  // itself and does not wait for Apply.
  page.ClearChanged();
  EXPECT_TRUE(history.Entries().empty());
}

TEST_F(InfoPageTest, TheHistorySizeIsWrittenOnApplyWithinItsRange) {
  Page page(Parts());
  page.Activate();
  auto* size = Control<QSpinBox>(page, Page::kHistorySize);
  EXPECT_EQ(size->value(), 5);
  size->setValue(12);
  EXPECT_TRUE(page.changed());
  page.ClearChanged();
  // The edit to 12 was dropped without being written, so the profile still holds 5.
  EXPECT_EQ(profile.GetCallhistoryCount(), 5);

  page.Activate();
  size->setValue(21);
  EXPECT_FALSE(page.Apply());
  // The box accepts 21, so the range check happens in Apply, which shows one message and leaves
  // the stored 5 alone.
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Please enter an integer between 0 and 20."});
  EXPECT_EQ(profile.GetCallhistoryCount(), 5);
  // 20 is the highest size accepted; the 21 before it was one too many.
  size->setValue(20);
  EXPECT_TRUE(page.Apply());
  EXPECT_EQ(profile.GetCallhistoryCount(), 20);
  // The lower bound is tested on the function itself, which returns the message as text instead of
  // showing it.
  EXPECT_EQ(StoreInfoPage(-1, profile), "Please enter an integer between 0 and 20.");
}

TEST_F(InfoPageTest, TheNameStandsInBoldArialSixteenPixels) {
  Page page(Parts());
  page.Activate();
  auto* name = Control<QLabel>(page, Page::kProgramName);
  EXPECT_EQ(name->text().toStdString(), "QuorvinKestivane");
  EXPECT_EQ(name->font().family().toStdString(), "Arial");
  EXPECT_EQ(name->font().pixelSize(), 16);
  EXPECT_TRUE(name->font().bold());
  Control<QPushButton>(page, Page::kView)->click();
  EXPECT_TRUE(testing_support::RenderPage(page, "info"));
}

}  // namespace
}  // namespace qv
