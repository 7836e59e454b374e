// skin_accessibility_test.cpp  what a screen reader is told about a skin: roles, names,
// reading order, presses that click, and which changes are told.
#include <gtest/gtest.h>

#include <QPainter>

#include "skin/button_element.h"
#include "skin/skin_accessibility.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/skin_messages.h"
#include "skin/text_element.h"
#include "skin_fixture.h"

namespace qv {
namespace {

using testing_support::FakeSkinWindow;
using testing_support::FilledImage;
using testing_support::FixtureSkin;
using testing_support::LoadedSkin;
using testing_support::MessageRecorder;

// The keypad as a phone has it: 1 2 3 / 4 5 6 / 7 8 9 / * 0 #, listed in the description
// in id order (0 first) so the reading order has to come from the positions.
int KeypadPosition(int id) {
  // Positions count from 0 along the rows: ids 1 to 9 take 0 to 8, id 10 (*) takes 9, id 0 takes
  // 10 and id 11 (#) takes 11.
  if (id >= 1 && id <= 9) return id - 1;
  return id == 10 ? 9 : id == 0 ? 10 : 11;
}
QRect KeyRect(int id) {
  // Columns are 20 pixels apart and rows 16. Id 0 has position 10, so column 1 and row 3, which
  // puts it at x 30, y 78.
  const int at = KeypadPosition(id);
  return QRect(10 + (at % 3) * 20, 30 + (at / 3) * 16, 18, 14);
}

// The map holds one flat colour per group and per item, and the description names the same colours
// in hexadecimal. A group's area is painted before its items, since a later fill covers an earlier
// one. The two sides must stay in step: (0,200,0) is written as 0xc800 and (200,200,0) as
// 0xc8c800.
FixtureSkin ReadableSkin() {
  FixtureSkin skin;
  skin.map = FilledImage(100, 120, 0xffffffff);
  QPainter painter(&skin.map);
  painter.fillRect(QRect(5, 25, 70, 70), QColor(0, 0, 200));
  std::string keys;
  for (int id = 0; id < 12; ++id) {
    // Only the red part tells the keys apart: id 3 gets 80, written as 0x503c3c below. Ids up to
    // 11 reach 240, which still fits in the two digits.
    painter.fillRect(KeyRect(id), QColor(20 + 20 * id, 60, 60));
    char item[220];
    std::snprintf(item, sizeof item,
                  "<item id=\"%d\" action=\"button\"><color>0x%02x3c3c</color><x>%d</x><y>%d</y>"
                  "<width>18</width><height>14</height></item>",
                  id, 20 + 20 * id, KeyRect(id).x(), KeyRect(id).y());
    keys += item;
  }
  painter.fillRect(QRect(5, 98, 70, 20), QColor(0, 200, 0));
  painter.fillRect(QRect(10, 100, 30, 14), QColor(200, 200, 0));
  painter.fillRect(QRect(45, 0, 50, 20), QColor(200, 0, 200));
  painter.fillRect(QRect(50, 2, 40, 12), QColor(120, 120, 120));
  // Drawing has to be finished before the skin, map included, is returned; the painter object
  // itself lives until the function ends.
  painter.end();
  skin.background = FilledImage(100, 120, 0xff303030);
  skin.description =
      "<xml><group id=\"lcd\"><item id=\"time\" action=\"text\"><x>10</x><y>2</y></item>"
      "<item id=\"message1\" action=\"text\"><x>10</x><y>12</y></item></group>"
      "<group id=\"dialbuttons\"><color>0xc8</color>" + keys + "</group>"
      "<group id=\"dialbox\"><color>0xc800</color><item id=\"keydial\" action=\"dbutton\">"
      "<color>0xc8c800</color><x>10</x><y>100</y><width>30</width><height>14</height></item>"
      "</group>"
      "<group id=\"dialnumberedit\"><color>0xc800c8</color><item id=\"numberedit\" action=\"edit\">"
      "<color>0x787878</color><x>50</x><y>2</y>"
      "<width>40</width><height>12</height></item></group>"
      "<group id=\"system\"><item id=\"title\" action=\"button\"><attr>noaction</attr></item>"
      "</group></xml>";
  return skin;
}

class Readable : public ::testing::Test {
 protected:
  // A failed assertion here makes gtest skip the test body, so the tests need not check the load
  // again.
  void SetUp() override { ASSERT_EQ(loaded.loadResult(), 1); }
  SkinElement* Element(int group, int id) { return loaded.skin().FindElement(group, id); }
  std::vector<std::string> Names(const std::vector<SkinElement*>& elements) {
    std::vector<std::string> names;
    for (const SkinElement* element : elements) names.push_back(AccessibleNameOf(*element));
    return names;
  }

  // Members are built in this order and destroyed in reverse, so the window and the recorder exist
  // before the skin loads and are still there when it goes away.
  FakeSkinWindow window;
  MessageRecorder recorder;
  LoadedSkin loaded{ReadableSkin().Build()};
};

TEST_F(Readable, EveryVisibleElementHasARoleAndAName) {
  // Without a text the message would have no role, as the time element in the table shows.
  static_cast<TextElement*>(Element(kGroupLcd, LcdGroup::kMessage1))->SetText("Ready");
  struct Case {
    int group;
    int id;
    // No role means that the element is left out of the reading order. The title still has a name,
    // so a name alone does not make an element readable.
    std::optional<AccessibleRole> role;
    const char* name;
  } const cases[] = {
      {kGroupDialButtons, 1, AccessibleRole::PushButton, "1"},
      {kGroupDialButtons, 0, AccessibleRole::PushButton, "0"},
      {kGroupDialButtons, 10, AccessibleRole::PushButton, "*"},
      {kGroupDialButtons, 11, AccessibleRole::PushButton, "#"},
      {kGroupDialBox, 0, AccessibleRole::PushButton, "Call"},
      {kGroupDialNumberEdit, 2, AccessibleRole::EditableText, "Phone Number"},
      {kGroupLcd, LcdGroup::kMessage1, AccessibleRole::Label, "Ready"},
      {kGroupLcd, LcdGroup::kTime, std::nullopt, ""},   // nothing shown yet
      {kGroupSystem, 3, std::nullopt, "title"},         // an inert decoration
  };
  for (const Case& c : cases) {
    SkinElement* element = Element(c.group, c.id);
    ASSERT_NE(element, nullptr) << c.name;
    EXPECT_EQ(AccessibleRoleOf(*element), c.role) << c.name;
    EXPECT_EQ(AccessibleNameOf(*element), c.name);
  }
}

// The name is worked out from the toggled state at the time of asking, so it follows the key in
// both directions.
TEST_F(Readable, TheDialKeySaysEndDuringACall) {
  auto* dial = static_cast<DButtonElement*>(Element(kGroupDialBox, 0));
  dial->SetToggled(true);
  EXPECT_EQ(AccessibleNameOf(*dial), "End");
  dial->SetToggled(false);
  EXPECT_EQ(AccessibleNameOf(*dial), "Call");
}

TEST_F(Readable, ElementsAreReadTopToBottomLeftToRight) {
  static_cast<TextElement*>(Element(kGroupLcd, LcdGroup::kMessage1))->SetText("Ready");
  // The message at (10,12) is expected before the number field at (50,2), so a plain sort by the y
  // values of the description would fail here. Keys 0 and # come after 9 because of where they
  // are, not because of their ids.
  const std::vector<std::string> expected = {"Ready", "Phone Number", "1", "2", "3", "4", "5",
                                             "6", "7", "8", "9", "*", "0", "#", "Call"};
  EXPECT_EQ(Names(AccessibleElements(loaded.skin())), expected);
  std::vector<std::string> stops = expected;
  stops.erase(stops.begin());  // labels are read, never stopped at
  EXPECT_EQ(Names(FocusableElements(loaded.skin())), stops);
}

// Pressing through accessibility has to end in the same message as a mouse click, with the
// element's address in wParam. The recorder is cleared after each key so that every round counts
// from zero.
TEST_F(Readable, APressIsAClick) {
  for (int id : {4, 1, 5, 0, 11}) {
    SkinElement* key = Element(kGroupDialButtons, id);
    ASSERT_TRUE(PressElement(loaded.skin(), *key));
    const auto clicks = recorder.Only(kElementClicked);
    ASSERT_EQ(clicks.size(), 1u) << id;
    EXPECT_EQ(clicks[0].wParam, reinterpret_cast<std::uintptr_t>(key));
    recorder.Clear();
  }
  // The presses leave no mouse capture behind.
  EXPECT_FALSE(window.captured);
}

// Compares the text before with the text after. A step from 00:00:01 to 00:00:02 alters only the
// seconds and is not told, while 00:00:59 to 00:01:00 alters the minutes and is. Texts that are no
// clock, or that appear where nothing was shown, are told as well.
TEST(ToldOncePerMinute, OnlyChangesBeyondTheSecondsAreTold) {
  struct Case {
    const char* before;
    const char* after;
    bool told;
  } const cases[] = {
      {"00:00:01", "00:00:02", false}, {"00:00:59", "00:01:00", true},
      {"PM 09:15:30", "PM 09:15:31", false}, {"PM 09:15:59", "PM 09:16:00", true},
      {"Dialing...", "Ready", true},   {"", "00:00:00", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChangesMoreThanSeconds(c.before, c.after), c.told) << c.before << " -> " << c.after;
}

// Keeps the addresses of the changed elements in the order they were told. Only the addresses are
// compared, so the list shows both how often and in what order the calls came.
class ChangeRecorder : public FakeSkinWindow {
 public:
  void ElementChanged(const SkinElement& element) override { changed.push_back(&element); }
  std::vector<const SkinElement*> changed;
};

TEST(ElementChanges, TextsAndTheDialKeyTellTheWindowOnlyWhenTheyChange) {
  // The elements are handed no window and belong to no skin, so the recorder has to exist before
  // they change.
  ChangeRecorder window;
  TextElement text(kGroupLcd, LcdGroup::kMessage1);
  text.SetText("Dialing...");
  // Setting the same value again must not be told; one entry for each element is expected although
  // each setter runs twice.
  text.SetText("Dialing...");
  DButtonElement dial(kGroupDialBox, 0);
  dial.SetToggled(true);
  dial.SetToggled(true);
  EXPECT_EQ(window.changed, (std::vector<const SkinElement*>{&text, &dial}));
}

}  // namespace
}  // namespace qv
