// skin_call_screen_test.cpp  a call's screen served by the skin's groups.
#include <gtest/gtest.h>

#include "skin/button_element.h"
#include "skin/skin_call_screen.h"
#include "skin/skin_description.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/text_element.h"

namespace qv {
namespace {

// Feeds SkinCallScreen with skins parsed from short descriptions and checks in which group its
// operations end up. Only the description is parsed here, no pictures are loaded, so elements can
// be found and read but nothing is painted. The screen gets two functions, one that returns the
// skin to work on and one that raises the window, and the tests read the results back from the
// skin's own elements.
std::unique_ptr<SkinDescription> Skin(const std::string& groups) {
  auto skin = std::make_unique<SkinDescription>();
  const std::string xml = "<xml>" + groups + "</xml>";
  skin->ParseDescription(xml.data(), xml.size());
  return skin;
}

const char* kLcd =
    "<group id=\"lcd\"><item id=\"message1\" action=\"text\"><x>1</x></item>"
    "<item id=\"phonenumber\" action=\"text\"><x>1</x></item></group>";
const char* kEntry =
    "<group id=\"dialnumberedit\"><item id=\"numberedit\" action=\"edit\"><x>1</x></item></group>";

std::string Text(SkinDescription& skin, int group, int element) {
  auto* text = dynamic_cast<TextElement*>(skin.FindElement(group, element));
  // The marker tells a missing element, or one that holds no text, from an element whose text is
  // empty.
  return text ? text->text() : "<none>";
}

TEST(SkinCallScreen, NumberOperationsUseTheEntryGroupElseTheDisplay) {
  std::unique_ptr<SkinDescription> both = Skin(std::string(kLcd) + kEntry);
  SkinCallScreen screen([&] { return both.get(); }, {});
  screen.AppendDigit('5');
  screen.AppendDigit('6');
  EXPECT_EQ(Text(*both, kGroupDialNumberEdit, 2), "56");
  // Element 3 of the display stays empty: with an entry group present, digits go there and not to
  // both.
  EXPECT_EQ(Text(*both, kGroupLcd, 3), "");
  DialNumber value;
  ASSERT_TRUE(screen.GetDialledValue(value));
  EXPECT_EQ(value.Number(), "56");

  // With no entry group the display's number takes the digits, and clearing and reading use the
  // same place.
  std::unique_ptr<SkinDescription> lcdOnly = Skin(kLcd);
  SkinCallScreen fallback([&] { return lcdOnly.get(); }, {});
  fallback.AppendDigit('7');
  EXPECT_EQ(Text(*lcdOnly, kGroupLcd, 3), "7");
  fallback.ClearNumber();
  ASSERT_TRUE(fallback.GetDialledValue(value));
  // The variable still held "56" from the first screen, so this shows that a successful read
  // overwrites it.
  EXPECT_EQ(value.Number(), "");

  // A skin without either group accepts digits and messages without effect, and reading reports
  // failure.
  std::unique_ptr<SkinDescription> none = Skin("");
  SkinCallScreen empty([&] { return none.get(); }, {});
  empty.AppendDigit('1');
  empty.SetMessages("a", "b");
  EXPECT_FALSE(empty.GetDialledValue(value));
  // The function may return no skin at all; each operation has to cope with that.
  SkinCallScreen noSkin([] { return nullptr; }, {});
  EXPECT_FALSE(noSkin.GetDialledValue(value));
  noSkin.SetAccountPanelVisible(true);
}

TEST(SkinCallScreen, DialKeyFaceTogglesTheDialBoxKeyAndPanelsShowAndHide) {
  std::unique_ptr<SkinDescription> skin = Skin(
      "<group id=\"dialbox\"><item id=\"keydial\" action=\"dbutton\"><x>1</x></item></group>"
      "<group id=\"accountinfo\"><item id=\"a_user\" action=\"text\"><x>1</x></item></group>");
  bool raised = false;
  SkinCallScreen screen([&] { return skin.get(); }, [&] { raised = true; });
  auto* key = dynamic_cast<DButtonElement*>(skin->FindElement(kGroupDialBox, 0));
  ASSERT_NE(key, nullptr);
  // The hang-up face is the toggled state of the dial box key, and the dial face the plain one.
  screen.SetDialKeyFace(DialKeyFace::kHangUp);
  EXPECT_TRUE(key->toggled());
  screen.SetDialKeyFace(DialKeyFace::kDial);
  EXPECT_FALSE(key->toggled());
  EXPECT_FALSE(skin->FindGroup(kGroupAccountInfo)->visible());
  // The texts are set while the panel is still hidden and have to be there once it is shown.
  screen.SetAccountPanel({"bob", "Basic", "5 min", "US", "FR"});
  screen.SetAccountPanelVisible(true);
  EXPECT_TRUE(skin->FindGroup(kGroupAccountInfo)->visible());
  EXPECT_EQ(Text(*skin, kGroupAccountInfo, 5), "USER NAME : bob");
  screen.BringToFront();
  EXPECT_TRUE(raised);
}

}  // namespace
}  // namespace qv
