// skin_entry_test.cpp  edit fields, drop-down lists and the number entry group.
#include <gtest/gtest.h>

#include <QPainter>

#include "skin/drop_down_list.h"
#include "skin/edit_element.h"
#include "skin/list_colors.h"
#include "skin/list_element.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/skin_messages.h"
#include "skin/skin_tracker.h"
#include "skin_fixture.h"

namespace qv {
namespace {

using testing_support::FakeSkinWindow;
using testing_support::FilledImage;
using testing_support::FixtureSkin;
using testing_support::LoadedSkin;
using testing_support::MessageRecorder;

// The number entry group keyed (0,0,200) at (0,10)-(200,50): codeedit (10,20)-(40,40)
// keyed 100, codelist (45,20)-(60,40) keyed 110, numberedit (70,20)-(150,40) keyed 120, a
// directory menu list in the function group keyed (0,200,0) at (0,60)-(200,90) with its
// element at (10,70)-(30,80) keyed 130.
FixtureSkin EntrySkin() {
  // The map assigns points to groups and elements by colour, so each painted colour has to equal
  // the one in the description: 0x646464 is 100 in each channel, and 0xc8 is blue 200. White areas
  // belong to nothing, which gives the tests somewhere to click outside.
  FixtureSkin skin;
  skin.map = FilledImage(200, 100, 0xffffffff);
  QPainter painter(&skin.map);
  // A group's area is filled before the elements on it; in the other order the fill would cover
  // their key colours.
  painter.fillRect(QRect(0, 10, 200, 40), QColor(0, 0, 200));
  painter.fillRect(QRect(10, 20, 30, 20), QColor(100, 100, 100));
  painter.fillRect(QRect(45, 20, 15, 20), QColor(110, 110, 110));
  painter.fillRect(QRect(70, 20, 80, 20), QColor(120, 120, 120));
  painter.fillRect(QRect(0, 60, 200, 30), QColor(0, 200, 0));
  painter.fillRect(QRect(10, 70, 20, 10), QColor(130, 130, 130));
  painter.end();
  skin.background = FilledImage(200, 100, 0xffe0e0e0);
  skin.description =
      "<xml><group id=\"dialnumberedit\"><color>0xc8</color>"
      "<item id=\"codeedit\" action=\"edit\"><color>0x646464</color><x>10</x><y>20</y>"
      "<width>30</width><height>20</height><attr>countryedit</attr></item>"
      "<item id=\"codelist\" action=\"list\"><color>0x6e6e6e</color><x>45</x><y>20</y>"
      "<width>15</width><height>20</height><attr>countrylist</attr></item>"
      "<item id=\"numberedit\" action=\"edit\"><color>0x787878</color><x>70</x><y>20</y>"
      "<width>80</width><height>20</height><attr>numberedit</attr></item>"
      "</group><group id=\"function\"><color>0xc800</color>"
      "<item id=\"directory\" action=\"list\"><color>0x828282</color><x>10</x><y>70</y>"
      "<width>20</width><height>10</height><attr>directorylist</attr></item>"
      "</group></xml>";
  return skin;
}

// Stands in for the application as the source of list rows. It registers itself while it lives and
// clears the registration at its end, so no pointer to a dead object remains.
class FakeRows : public SkinListSource {
 public:
  FakeRows() { SetSkinListSource(this); }
  ~FakeRows() override { SetSkinListSource(nullptr); }
  std::optional<std::vector<std::string>> Rows(int attr) override {
    asked.push_back(attr);
    // The rows cover three shapes: a name with a code, a name with no blank and so no code, and a
    // name that contains a blank itself.
    if (attr & kAttrCountryList) return std::vector<std::string>{"Canada  1", "Nowhere", "United Kingdom  44"};
    if (attr & kAttrDirectoryList) return menu;
    return std::nullopt;
  }
  std::optional<std::intptr_t> RedialEntry(const std::string&) override { return std::nullopt; }
  std::vector<int> asked;
  // Tests change this before opening a list to get longer menus.
  std::vector<std::string> menu = {"Rates", "Access numbers", "Help"};
};

// Member order matters here. The window, the recorder and the rows come before the loaded skin, so
// they exist while it loads and outlive it. The references skin and group point into loaded and
// must follow it.
class EntryTest : public ::testing::Test {
 protected:
  FakeSkinWindow window;
  MessageRecorder recorder;
  FakeRows rows;
  LoadedSkin loaded{EntrySkin().Build()};
  SkinDescription& skin = loaded.skin();
  NumberEntryGroup& group = *dynamic_cast<NumberEntryGroup*>(skin.FindGroup(kGroupDialNumberEdit));
  // Clicks a list element and returns the drop-down that the window was given. The window exposes
  // it as const, hence the cast. The reference is good only while that list is open, so tests take
  // a new one for each opening.
  DropDownList& OpenList(int x, int y) {
    EXPECT_TRUE(skin.OnLButtonDown(x, y));
    EXPECT_NE(window.dropDown, nullptr);
    return *const_cast<DropDownList*>(window.dropDown);
  }
  // A point on row `row` of the open drop-down.
  QPoint RowPoint(const DropDownList& list, int row) {
    // The point lies 3 pixels into the row, past the border. Rows count from the top visible one,
    // so row equals the list index only while the list is not scrolled.
    return list.geometry().topLeft() +
           QPoint(10, DropDownList::kBorder + DropDownList::kRowHeight * row + 3);
  }
};

TEST_F(EntryTest, CodeFieldKeepsThreeCharactersAndTypedDigitsGoToIt) {
  ASSERT_EQ(loaded.loadResult(), 1);
  skin.OnLButtonDown(20, 30);
  ASSERT_NE(window.field, nullptr);
  EXPECT_EQ(window.field->spec.maxLength, 3);
  EXPECT_EQ(window.field->spec.rect, QRect(10, 20, 30, 20));
  EXPECT_EQ(FocusedElement(), skin.FindElement(kGroupDialNumberEdit, 0));
  // With the code field focused, digits typed on the group go into that field. The fourth exceeds
  // the maximum length and is dropped.
  for (char c : std::string("4412")) group.TypeCharacter(c);
  EXPECT_EQ(window.field->text, "441");
  EXPECT_EQ(group.GetValue().Number(), "");  // not the number
  skin.OnLButtonDown(190, 95);  // elsewhere: the field closes
  EXPECT_EQ(window.field, nullptr);
  const auto done = recorder.Only(kEntryDone);
  ASSERT_EQ(done.size(), 1u);
  // The message carries the group id in wParam and the element id in lParam: 0 for the code field,
  // 2 for the number field in the next test.
  EXPECT_EQ(done[0].wParam, static_cast<std::uintptr_t>(kGroupDialNumberEdit));
  EXPECT_EQ(done[0].lParam, 0);
  // The edited text reaches the group's value through this call, which the code after an entry
  // message has to make.
  group.ReadCode();
  EXPECT_EQ(group.GetValue().CountryCode(), "441");
}

TEST_F(EntryTest, NumberFieldSendsEntryDoneOnLosingTheFocus) {
  skin.OnLButtonDown(100, 30);
  ASSERT_NE(window.field, nullptr);
  EXPECT_EQ(window.field->spec.maxLength, 20);
  EXPECT_TRUE(window.field->spec.scrolls);
  for (char c : std::string("5551234")) window.field->TypeCharacter(c);
  skin.OnLButtonDown(190, 95);
  const auto done = recorder.Only(kEntryDone);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].lParam, 2);
  // Closing the field also hands the keyboard focus back to the main window, exactly once.
  EXPECT_EQ(window.mainWindowFocused, 1);
  group.ReadNumber();
  EXPECT_EQ(group.GetValue().Number(), "5551234");
  // With no focus, typed digits join the number (at most 20).
  for (int i = 0; i < 30; ++i) group.TypeCharacter('9');
  EXPECT_EQ(group.GetValue().Number().size(), 20u);
}

TEST_F(EntryTest, CountryRowWithoutABlankSendsNothing) {
  DropDownList& list = OpenList(50, 30);
  EXPECT_EQ(rows.asked, std::vector<int>{kAttrCountryList});
  const QPoint second = RowPoint(list, 1);
  // The row must be highlighted by a move before the release, because the release chooses the
  // highlighted row.
  skin.OnMouseMove(second.x(), second.y());
  EXPECT_EQ(list.highlighted(), 1);
  // "Nowhere" has no blank and so no code. The list still closes, but no message is posted.
  skin.OnLButtonUp(second.x(), second.y());
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  EXPECT_EQ(window.dropDown, nullptr);
  EXPECT_TRUE(recorder.Only(kEntryDone).empty());

  DropDownList& again = OpenList(50, 30);
  const QPoint first = RowPoint(again, 0);
  skin.OnMouseMove(first.x(), first.y());
  skin.OnLButtonUp(first.x(), first.y());
  ASSERT_EQ(recorder.Only(kEntryDone).size(), 1u);
  // The message only announces a choice; the code enters the group's value when this is called.
  group.TakeChosenCode();
  EXPECT_EQ(group.GetValue().CountryCode(), "1");

  // A name with a blank of its own: the code is what follows the last blank.
  DropDownList& third = OpenList(50, 30);
  const QPoint kingdom = RowPoint(third, 2);
  skin.OnMouseMove(kingdom.x(), kingdom.y());
  skin.OnLButtonUp(kingdom.x(), kingdom.y());
  ASSERT_EQ(recorder.Only(kEntryDone).size(), 2u);
  group.TakeChosenCode();
  EXPECT_EQ(group.GetValue().CountryCode(), "44");
}

TEST_F(EntryTest, ReleaseOfTheOpeningClickKeepsTheListOpen) {
  OpenList(50, 30);
  // A click on the element opens the list on the press, so the release that follows falls outside
  // the drop-down. Treating it as a cancel would close the list at once.
  skin.OnLButtonUp(50, 30);  // over the list button, outside the drop-down
  EXPECT_NE(ActiveSkinTracker(), nullptr);
  skin.OnLButtonDown(190, 5);  // outside: cancelled
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  EXPECT_TRUE(recorder.messages().empty());
}

TEST_F(EntryTest, ReturnChoosesTheHighlightedMenuRowAndNothingWithoutOne) {
  OpenList(20, 75);
  // A freshly opened list has no highlighted row, so Return closes it without a message.
  EXPECT_TRUE(skin.OnKey(Qt::Key_Return, false));
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  EXPECT_TRUE(recorder.Only(kDirectoryChosen).empty());

  DropDownList& list = OpenList(20, 75);
  const QPoint third = RowPoint(list, 2);
  skin.OnMouseMove(third.x(), third.y());
  skin.OnKey(Qt::Key_Return, false);
  const auto chosen = recorder.Only(kDirectoryChosen);
  ASSERT_EQ(chosen.size(), 1u);
  // The message reports the chosen row by its index from zero, so the third row is 2.
  EXPECT_EQ(chosen[0].lParam, 2);
  auto* directory = dynamic_cast<ListElement*>(skin.FindElement(5, 0));
  ASSERT_NE(directory, nullptr);
  EXPECT_EQ(directory->selectedText(), "Help");
  // The element is drawn lit while its list is open and must go dark when it closes.
  EXPECT_FALSE(directory->lit());

  // Escape cancels, even with a row highlighted.
  DropDownList& cancelled = OpenList(20, 75);
  const QPoint row = RowPoint(cancelled, 1);
  skin.OnMouseMove(row.x(), row.y());
  skin.OnKey(Qt::Key_Escape, false);
  EXPECT_EQ(recorder.Only(kDirectoryChosen).size(), 1u);
}

TEST_F(EntryTest, PointerBelowTheListScrollsItOnEveryTick) {
  rows.menu.clear();
  for (int i = 0; i < 15; ++i) rows.menu.push_back("row " + std::to_string(i));
  DropDownList& list = OpenList(20, 75);
  // The point is 20 pixels under the list but within its width, which is what makes the timer
  // scroll.
  const QPoint below = list.geometry().bottomLeft() + QPoint(12, 20);
  skin.OnMouseMove(below.x(), below.y());
  for (int tick = 1; tick <= 6; ++tick) {
    skin.OnTrackingTimer();
    // Each tick moves one row until the last page shows. With 15 rows and 11 visible, the first
    // row goes 1, 2, 3, 4 and then stays at 4. The highlight follows the bottom visible row, first
    // + 10.
    const int first = std::min(tick, 15 - DropDownList::kVisibleRows);
    EXPECT_EQ(list.firstVisible(), first) << tick;
    EXPECT_EQ(list.highlighted(), first + 10) << tick;
  }
  // Far to the side nothing scrolls; above scrolls back up.
  const QPoint aside = list.geometry().bottomRight() + QPoint(40, 20);
  skin.OnMouseMove(aside.x(), aside.y());
  skin.OnTrackingTimer();
  EXPECT_EQ(list.firstVisible(), 4);
  const QPoint above = list.geometry().topLeft() + QPoint(12, -20);
  skin.OnMouseMove(above.x(), above.y());
  skin.OnTrackingTimer();
  EXPECT_EQ(list.firstVisible(), 3);
  // When scrolling up, the highlight moves to the top visible row instead of the bottom one.
  EXPECT_EQ(list.highlighted(), 3);
  skin.OnKey(Qt::Key_Escape, false);
}

// Scrolling by the timer, for a list under its element and one above it (near the
// bottom of the screen), starting two rows down in a list of fifteen.
TEST_F(EntryTest, TimerScrollsAwayFromTheListsElementAndNeverWhileThePointerIsOnIt) {
  rows.menu.clear();
  for (int i = 0; i < 15; ++i) rows.menu.push_back("row " + std::to_string(i));
  struct Case {
    bool above;
    const char* where;
    QPoint pointer;
    int firstAfterThreeTicks;
  };
  // The element lies between the pointer's two scrolling zones, and resting on it must not scroll
  // in either placement. From row 2, three ticks down stop at 4, the last possible first row, and
  // three ticks up stop at 0.
  const Case cases[] = {
      {false, "on the element", {20, 75}, 2},
      {false, "below the list", {20, 300}, 4},
      {false, "above the element", {20, 60}, 0},
      {true, "on the element", {20, 75}, 2},
      {true, "below the element", {20, 90}, 4},
      {true, "above the list", {20, -150}, 0},
  };
  for (const Case& c : cases) {
    // The window decides the placement when the list opens, so this has to be set first.
    window.placeAbove = c.above;
    DropDownList& list = OpenList(20, 75);
    ASSERT_EQ(list.above(), c.above);
    // The first Down highlights row 0, so thirteen of them reach row 12. Eleven rows fit, which
    // makes row 2 the first visible one.
    for (int i = 0; i < 13; ++i) skin.OnKey(Qt::Key_Down, false);
    ASSERT_EQ(list.firstVisible(), 2);
    skin.OnMouseMove(c.pointer.x(), c.pointer.y());
    for (int tick = 0; tick < 3; ++tick) skin.OnTrackingTimer();
    EXPECT_EQ(list.firstVisible(), c.firstAfterThreeTicks)
        << (c.above ? "above, " : "below, ") << c.where;
    // Escape closes the list without a choice, so the next case opens a fresh one.
    skin.OnKey(Qt::Key_Escape, false);
  }
  EXPECT_TRUE(recorder.Only(kDirectoryChosen).empty());
}

TEST_F(EntryTest, ArrowKeysMoveTheHighlightAndReturnChoosesIt) {
  DropDownList& menu = OpenList(20, 75);
  // Down from no highlight selects row 0. At the last row a further Down stays there and does not
  // wrap.
  const std::pair<int, int> steps[] = {
      {Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
  for (const auto& [key, highlighted] : steps) {
    EXPECT_TRUE(skin.OnKey(key, false));
    EXPECT_EQ(menu.highlighted(), highlighted);
  }
  skin.OnKey(Qt::Key_Return, false);
  const auto chosen = recorder.Only(kDirectoryChosen);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].lParam, 1);

  // The country list the same way: its third row is the United Kingdom.
  OpenList(50, 30);
  for (int i = 0; i < 3; ++i) skin.OnKey(Qt::Key_Down, false);
  skin.OnKey(Qt::Key_Return, false);
  ASSERT_EQ(recorder.Only(kEntryDone).size(), 1u);
  group.TakeChosenCode();
  EXPECT_EQ(group.GetValue().CountryCode(), "44");

  // A long list scrolls to keep the highlight in sight; Escape closes it unchosen.
  rows.menu.assign(15, "row");
  DropDownList& longList = OpenList(20, 75);
  // Twelve presses reach row 11. Rows 0 to 10 fit at first, so the list scrolls by just one.
  for (int i = 0; i < 12; ++i) skin.OnKey(Qt::Key_Down, false);
  EXPECT_EQ(longList.highlighted(), 11);
  EXPECT_EQ(longList.firstVisible(), 1);
  for (int i = 0; i < 11; ++i) skin.OnKey(Qt::Key_Up, false);
  EXPECT_EQ(longList.highlighted(), 0);
  EXPECT_EQ(longList.firstVisible(), 0);
  skin.OnKey(Qt::Key_Escape, false);
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  EXPECT_EQ(recorder.Only(kDirectoryChosen).size(), 1u);
}

TEST_F(EntryTest, ListWithoutRowsDoesNothingAndHoverPostsListHover) {
  SetSkinListSource(nullptr);
  // The click still counts as handled when no source is registered, but no list opens and no
  // tracking starts.
  EXPECT_TRUE(skin.OnLButtonDown(20, 75));
  EXPECT_EQ(ActiveSkinTracker(), nullptr);
  SetSkinListSource(&rows);
  skin.OnMouseMove(22, 76);
  const auto hover = recorder.Only(kListHover);
  ASSERT_EQ(hover.size(), 1u);
  // Both values pack two numbers into one: the group in the low 16 bits of wParam with the element
  // above it, and x in the low 16 bits of lParam with y above it.
  EXPECT_EQ(hover[0].wParam, static_cast<std::uintptr_t>(5 | (0 << 16)));
  EXPECT_EQ(hover[0].lParam, static_cast<std::intptr_t>(22 | (76 << 16)));
}

TEST(DropDownPainting, RowsUseTheListColours) {
  // The colours are set through shared state and there is no fixture here, so the test resets them
  // itself at the end.
  SetListColor("bordercolor", {1, 2, 3});
  SetListColor("bkcolor", {10, 20, 30});
  SetListColor("hbkcolor", {200, 100, 50});
  DropDownList list({"alpha", "beta"}, QRect(0, 0, 80, 10));
  // HighlightAt takes points in the same coordinates as geometry(), while Paint draws from the
  // image's own corner. The pixel checks below therefore start at zero although the list lies
  // under its element.
  list.HighlightAt(QPoint(5, list.geometry().top() + DropDownList::kBorder + 20));
  ASSERT_EQ(list.highlighted(), 1);
  QImage image(list.geometry().size(), QImage::Format_RGB32);
  QPainter painter(&image);
  list.Paint(painter);
  // Painting is finished before the pixels are read.
  painter.end();
  EXPECT_EQ(image.pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(image.pixel(1, 1), qRgb(1, 2, 3));
  // Samples near the right edge, clear of the short words, show the plain row background. The next
  // one, 17 pixels below the border, lies in the highlighted second row.
  EXPECT_EQ(image.pixel(image.width() - 3, 3), qRgb(10, 20, 30));
  EXPECT_EQ(image.pixel(image.width() - 3, DropDownList::kBorder + 17), qRgb(200, 100, 50));
  ResetListColors();
}

TEST(DropDownPlacement, OpensUnderItsElementOrJustAboveIt) {
  const QRect anchor(10, 200, 30, 20);
  DropDownList list({"a", "b", "c"}, anchor);
  // The element covers y 200 to 219, so the list starts at 220. Placed above, its last pixel line
  // is 199, since bottom() of a QRect is inclusive.
  EXPECT_EQ(list.geometry().top(), 220);
  EXPECT_EQ(list.geometry().left(), 10);
  EXPECT_EQ(list.geometry().height(), 3 * DropDownList::kRowHeight + 2 * DropDownList::kBorder);
  list.PlaceAbove();
  EXPECT_EQ(list.geometry().bottom(), 199);
  std::vector<std::string> many(40, "row");
  // Forty rows do not make the list taller than its visible rows; the rest is reached by
  // scrolling.
  EXPECT_EQ(DropDownList(many, anchor).geometry().height(),
            DropDownList::kVisibleRows * DropDownList::kRowHeight + 2 * DropDownList::kBorder);
}

TEST(EditElement, OnlyTheCodeAndNumberElementsGetAField) {
  FakeSkinWindow window;
  SkinMap map;
  // The element id alone decides whether a field opens. The group used here is not the number
  // entry group, yet ids 0 and 2 still get one.
  for (int id : {0, 1, 2, 3}) {
    EditElement edit(kGroupFunction, id);
    edit.OnLButtonDown(map, 0, 0);
    EXPECT_EQ(window.field != nullptr, id == 0 || id == 2) << id;
    edit.SetFocus(false);
    EXPECT_EQ(window.field, nullptr);
  }
}

TEST(NumberEntryGroup, FullNumberLeavesOutAnEmptyOrZeroCode) {
  NumberEntryGroup group;
  // The full number is the country code followed by the number; the leading 011 is left out in all
  // three cases. A code of "0" counts as no code.
  group.SetValue(DialNumber("011", "44", "2071234567"));
  EXPECT_EQ(group.GetFullNumber(), "442071234567");
  group.SetValue(DialNumber("011", "0", "2071234567"));
  EXPECT_EQ(group.GetFullNumber(), "2071234567");
  group.SetValue(DialNumber("011", "", "555"));
  EXPECT_EQ(group.GetFullNumber(), "555");
}

TEST(NumberEntryGroup, StartsWithTheProfileCountryCode) {
  // The code is read when a group or an edit element is constructed, so it has to be set before
  // them. It is shared, which is why it is cleared at the end.
  SetSkinCountryCode("49");
  NumberEntryGroup german;
  EditElement code(kGroupDialNumberEdit, 0);
  EXPECT_EQ(german.GetValue().CountryCode(), "49");
  EXPECT_EQ(code.text(), "49");
  SetSkinCountryCode("0");
  NumberEntryGroup none;
  EXPECT_EQ(none.GetValue().CountryCode(), "");
  SetSkinCountryCode("");
}

}  // namespace
}  // namespace qv
