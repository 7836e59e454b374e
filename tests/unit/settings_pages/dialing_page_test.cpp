// The Dialing page: redial rows that change the list only on apply, the size trimming the
// oldest entries, and the product-choice rules, through the logic and the page itself.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "calling/redial_list.h"
#include "dialogs/dialing_page_logic.h"
#include "dialogs/settings_dialing_page.h"
#include "page_fixture.h"

namespace qv {
namespace {

using Page = CMyPropertyPage6;

// Redial entries, product names and a guest flag are prepared in the fixture, then handed either
// to the load and store functions directly or to a real page. Editing changes only the values or
// the page's controls; the redial list, its file and the profile change when they are stored or
// applied. The tests check both sides of that line, along with ranges and the rules for choosing a
// product. The list must be loaded before entries are added, which the constructor does, or
// nothing would be saved.
class DialingPageTest : public testing_support::PageFixture {
 protected:
  // Declared before the list because the list takes this path when it is built.
  std::string redialFile = folder.path() + "/redial.dat";
  RedialList redial{profile, redialFile};
  std::vector<std::string> products;
  bool guest = false;
  // Collects each number given to the callback for the remaining redials. An empty vector shows
  // that it was not called.
  std::vector<int> remainingRedials;

  // As the main window does when it opens: a list that was never read is never saved.
  DialingPageTest() {
    DialNumber current;
    redial.LoadRedialList(current);
  }

  // Entries oldest first, each as country code and number.
  void Dialled(std::initializer_list<std::pair<const char*, const char*>> numbers) {
    // Entries are added one after another, so the last pair in a test is the newest.
    for (const auto& [country, number] : numbers)
      redial.AddToRedialList(DialNumber("011", country, number));
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> shown;
    for (const DialNumber& entry : redial.Entries()) shown.push_back(entry.FullNumber());
    return shown;
  }
  std::string SavedFile() const {
    QFile file(QString::fromStdString(redialFile));
    // A missing file gets a text of its own, so that it cannot be mistaken for an empty one.
    if (!file.open(QIODevice::ReadOnly)) return "(none)";
    return file.readAll().toStdString();
  }
  DialingPageValues Load() { return LoadDialingPage(profile, redial, products, guest); }
  // Returns the message for the user, or an empty string once everything has been stored.
  std::string Store(const DialingPageValues& values) {
    return StoreDialingPage(values, profile, redial,
                            [this](int n) { remainingRedials.push_back(n); });
  }
  DialingPageParts Parts() {
    // Guest flag and products are passed as functions that read the fixture's members, so the page
    // sees their current state when it asks.
    return {profile, redial, boxes, [this] { return guest; }, [this] { return products; },
            [this](int n) { remainingRedials.push_back(n); }};
  }
  static std::vector<std::string> Rows(Page& page) {
    std::vector<std::string> rows;
    auto* list = Control<QTreeWidget>(page, Page::kRedialRows);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      rows.push_back(list->topLevelItem(i)->text(0).toStdString());
    return rows;
  }
  static void SelectRows(Page& page, std::initializer_list<int> rows) {
    auto* list = Control<QTreeWidget>(page, Page::kRedialRows);
    // Selections add up, so an earlier one is cleared before the given rows are marked.
    list->clearSelection();
    for (int row : rows) list->topLevelItem(row)->setSelected(true);
  }
};

TEST_F(DialingPageTest, RowsStandNewestFirstInTheirDisplayForm) {
  Dialled({{"1", "4155550100"}, {"0", "5550111"}, {"44", "2075550122"}});
  // The order is the reverse of dialling. The country code stands before the number, except for
  // "0", which is left out: "0" and "5550111" show as 5550111.
  EXPECT_EQ(Load().redialRows,
            (std::vector<std::string>{"442075550122", "5550111", "14155550100"}));
}

TEST_F(DialingPageTest, DeletedRowsLeaveTheListUntilApplyThenGoAndAreSaved) {
  Dialled({{"1", "4155550100"}, {"1", "4155550101"}, {"1", "4155550102"}, {"1", "4155550103"}});
  const std::string savedBefore = SavedFile();
  Page page(Parts());
  page.Activate();
  ASSERT_EQ(Rows(page), (std::vector<std::string>{"14155550103", "14155550102", "14155550101",
                                                  "14155550100"}));
  // Rows count from 0 with the newest on top, so 1 and 3 are the numbers ending in 102 and 100.
  SelectRows(page, {1, 3});
  Control<QPushButton>(page, Page::kDelete)->click();
  // Only the rows on the page are gone at this point. The list still has its four entries, as
  // checked after the cancel.
  EXPECT_EQ(Rows(page), (std::vector<std::string>{"14155550103", "14155550101"}));
  EXPECT_TRUE(page.changed());

  // Cancel: the sheet clears the mark and the next activation reloads.
  page.ClearChanged();
  EXPECT_EQ(redial.Entries().size(), 4u);
  EXPECT_EQ(SavedFile(), savedBefore);
  // Activating reads the list afresh, which brings the deleted rows back because they were never
  // applied.
  page.Activate();
  EXPECT_EQ(Rows(page).size(), 4u);

  SelectRows(page, {1, 3});
  Control<QPushButton>(page, Page::kDelete)->click();
  ASSERT_TRUE(page.Apply());
  // Entries run oldest first, the opposite of the rows, so 101 stands before 103. The file follows
  // the same order with one entry per line: prefix, country code and number, separated by blanks.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"14155550101", "14155550103"}));
  EXPECT_EQ(SavedFile(), "011 1 4155550101\n011 1 4155550103\n");
  EXPECT_FALSE(page.changed());
}

TEST_F(DialingPageTest, LoweringTheSizeDropsTheOldestOnApply) {
  Dialled({{"1", "1"}, {"1", "2"}, {"1", "3"}, {"1", "4"}, {"1", "5"}});
  DialingPageValues values = Load();
  values.redialCount = 3;
  // Changing the size in the values does not touch the list; the trimming happens in Store.
  EXPECT_EQ(Entries().size(), 5u);
  ASSERT_EQ(Store(values), "");
  EXPECT_EQ(profile.GetRedialCount(), 3);
  // Five entries cut to three lose the two oldest, 11 and 12, and the saved file is rewritten to
  // match.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"13", "14", "15"}));
  EXPECT_EQ(SavedFile(), "011 1 3\n011 1 4\n011 1 5\n");
}

TEST_F(DialingPageTest, ApplyWritesTheRedialSettingsAndSetsTheRemainingRedials) {
  DialingPageValues values = Load();
  // Nothing is stored yet, so these are the profile's defaults.
  EXPECT_EQ(values.redialCount, 10);
  EXPECT_FALSE(values.clearRedial);
  EXPECT_EQ(values.dialRetry, 0);
  values.clearRedial = true;
  values.dialRetry = 2;
  ASSERT_EQ(Store(values), "");
  EXPECT_EQ(profile.GetClearRedial(), 1);
  EXPECT_EQ(profile.GetDialRetry(), 2);
  // The new retry number is also passed on to the callback, so it takes effect without waiting for
  // a restart.
  EXPECT_EQ(remainingRedials, std::vector<int>{2});
}

TEST_F(DialingPageTest, ASizeOutsideItsRangeIsRefusedAndNothingIsWritten) {
  Dialled({{"1", "1"}, {"1", "2"}});
  // These lie one step outside either end of the range from 0 to 20.
  for (int size : {21, -1}) {
    DialingPageValues values = Load();
    values.redialCount = size;
    // This value is valid by itself. It must still not be written, which shows that the size is
    // checked before any setting is stored.
    values.dialRetry = 1;
    EXPECT_EQ(Store(values), "Please enter an integer between 0 and 20.");
  }
  EXPECT_EQ(profile.GetRedialCount(), 10);
  EXPECT_EQ(profile.GetDialRetry(), 0);
  EXPECT_TRUE(remainingRedials.empty());

  Page page(Parts());
  page.Activate();
  // The spin box has to accept 25 when it is set directly. If it cut the value to 20, Apply would
  // succeed and the user would not see the message.
  Control<QSpinBox>(page, Page::kRedialSize)->setValue(25);
  EXPECT_FALSE(page.Apply());
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Please enter an integer between 0 and 20."});
  // A refused page keeps its changed mark, so the user's input still counts as not applied.
  EXPECT_TRUE(page.changed());
  EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(DialingPageTest, TheSpinArrowsStayWithinTheRange) {
  Page page(Parts());
  page.Activate();
  auto* size = Control<QSpinBox>(page, Page::kRedialSize);
  size->setValue(19);
  // Stepping is limited although direct input is not: 19 plus 5 stops at 20, and 1 minus 3 stops
  // at 0.
  size->stepBy(5);
  EXPECT_EQ(size->value(), 20);
  size->setValue(1);
  size->stepBy(-3);
  EXPECT_EQ(size->value(), 0);
}

TEST_F(DialingPageTest, OneProductForcesUseSelectedProduct) {
  products = {"QuorvinPrepaid"};
  // A different method is stored on purpose, to show that a single product overrides it on
  // loading.
  profile.SetSelectProductMethod(kAskProduct);
  const DialingPageValues values = Load();
  EXPECT_EQ(values.productMethod, kSelectedProduct);
  EXPECT_FALSE(OtherMethodsEnabled(values));
  EXPECT_TRUE(ProductListEnabled(values));
  EXPECT_EQ(values.productIndex, 0);

  Page page(Parts());
  page.Activate();
  EXPECT_TRUE(Control<QRadioButton>(page, Page::kSelectedRadio)->isChecked());
  EXPECT_FALSE(Control<QRadioButton>(page, Page::kAutoRadio)->isEnabled());
  EXPECT_FALSE(Control<QRadioButton>(page, Page::kAskRadio)->isEnabled());
  EXPECT_TRUE(Control<QComboBox>(page, Page::kProductList)->isEnabled());
  ASSERT_TRUE(page.Apply());
  // Loading only changed the values in memory. Apply is what replaces the stored method.
  EXPECT_EQ(profile.GetSelectProductMethod(), kSelectedProduct);
  std::string name;
  profile.GetProductName(name);
  EXPECT_EQ(name, "QuorvinPrepaid");
}

TEST_F(DialingPageTest, TheStoredProductIsChosenElseTheLastWhenNoneIsStored) {
  products = {"QuorvinMonthly", "QuorvinPrepaid", "QuorvinVietnam"};
  // With no stored name the last of the three products is taken, index 2. A name that is no longer
  // offered gives -1, so nothing is chosen in its place. The "Retired" row has to stay last,
  // because the steps after the loop use what it stored.
  const struct {
    const char* stored;
    int index;
  } cases[] = {{"", 2}, {"QuorvinPrepaid", 1}, {"Retired", -1}};
  for (const auto& c : cases) {
    profile.SetProductName(c.stored);
    EXPECT_EQ(Load().productIndex, c.index) << c.stored;
  }
  // Without a chosen product the stored name stays.
  DialingPageValues values = Load();
  // The index is -1 here, so there is no product name to write and the old one must survive, while
  // the method is still stored.
  values.productMethod = kAutoProduct;
  ASSERT_EQ(Store(values), "");
  std::string name;
  profile.GetProductName(name);
  EXPECT_EQ(name, "Retired");
  EXPECT_EQ(profile.GetSelectProductMethod(), kAutoProduct);
}

TEST_F(DialingPageTest, OnlyUseSelectedProductEnablesTheProductList) {
  products = {"QuorvinMonthly", "QuorvinPrepaid"};
  Page page(Parts());
  page.Activate();
  auto* list = Control<QComboBox>(page, Page::kProductList);
  EXPECT_FALSE(list->isEnabled());
  Control<QRadioButton>(page, Page::kSelectedRadio)->click();
  EXPECT_TRUE(list->isEnabled());
  EXPECT_TRUE(page.changed());
  Control<QRadioButton>(page, Page::kAskRadio)->click();
  EXPECT_FALSE(list->isEnabled());
  // A disabled list can still be changed from code. The product is stored on apply even when the
  // method is to ask.
  list->setCurrentIndex(0);
  ASSERT_TRUE(page.Apply());
  EXPECT_EQ(profile.GetSelectProductMethod(), kAskProduct);
  std::string name;
  profile.GetProductName(name);
  EXPECT_EQ(name, "QuorvinMonthly");
}

TEST_F(DialingPageTest, GuestModeDisablesTheProductChoiceAndNeverWritesIt) {
  products = {"QuorvinMonthly", "QuorvinPrepaid"};
  profile.SetSelectProductMethod(kAskProduct);
  profile.SetProductName("QuorvinPrepaid");
  // The choice is stored before guest mode starts, so there is something that could be
  // overwritten.
  guest = true;
  DialingPageValues values = Load();
  EXPECT_FALSE(ProductChoiceEnabled(values));
  EXPECT_TRUE(values.products.empty());
  // The values are filled in by hand with a choice that a guest's page could not offer. Store has
  // to ignore it by itself and cannot rely on disabled controls.
  values.productMethod = kAutoProduct;
  values.products = {"Other"};
  values.productIndex = 0;
  ASSERT_EQ(Store(values), "");

  Page page(Parts());
  page.Activate();
  EXPECT_FALSE(Control<QGroupBox>(page, Page::kProductGroup)->isEnabled());
  // Qt reports a control as disabled when the group around it is, so this also holds through the
  // group box.
  EXPECT_FALSE(Control<QComboBox>(page, Page::kProductList)->isEnabled());
  EXPECT_EQ(Control<QComboBox>(page, Page::kProductList)->count(), 0);
  ASSERT_TRUE(page.Apply());

  // Checked after both the direct store and the page's Apply, so neither of them wrote the choice.
  EXPECT_EQ(profile.GetSelectProductMethod(), kAskProduct);
  std::string name;
  profile.GetProductName(name);
  EXPECT_EQ(name, "QuorvinPrepaid");
}

TEST_F(DialingPageTest, ActivationReloadsWhatWasWrittenElsewhere) {
  Page page(Parts());
  page.Activate();
  Control<QCheckBox>(page, Page::kClearRedial)->setChecked(true);
  EXPECT_TRUE(page.changed());
  // Written behind the page's back while the check box holds an unsaved change. The next
  // activation must drop that change and pick up this value.
  profile.SetDialRetry(1);
  page.Activate();
  EXPECT_FALSE(Control<QCheckBox>(page, Page::kClearRedial)->isChecked());
  // The position in the list is the number of retries itself, so 1 is index 1.
  EXPECT_EQ(Control<QComboBox>(page, Page::kDialRetry)->currentIndex(), 1);
  EXPECT_FALSE(page.changed());
}

TEST_F(DialingPageTest, RendersOffscreen) {
  // One number with country code 1 and one with 44 give the rendered page rows of different
  // lengths.
  Dialled({{"1", "4155550100"}, {"44", "2075550122"}});
  products = {"QuorvinMonthly", "QuorvinPrepaid"};
  Page page(Parts());
  page.Activate();
  EXPECT_TRUE(testing_support::RenderPage(page, "dialing"));
}

}  // namespace
}  // namespace qv
