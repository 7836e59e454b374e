// skin_description_test.cpp  descriptions written inline, read into groups and elements.
#include "skin/skin_description.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fixtures/zip_builder.h"
#include "skin/list_colors.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_keywords.h"
#include "skin/skin_package.h"
#include "skin_test_support.h"

namespace qv {
namespace {

// Parses inline text straight into a description, with no package or catalogue involved. The list
// colours live outside the description, so a fresh fixture object does not clear them and they
// need their own reset.
class SkinDescriptionTest : public testing::Test {
 protected:
  void SetUp() override { ResetListColors(); }
  void TearDown() override { ResetListColors(); }

  bool Parse(const std::string& text) {
    return description_.ParseDescription(text.data(), text.size());
  }

  SkinDescription description_;
};

// The group is there only to give the root some content; with no global section the image names
// and the white background come from the defaults.
TEST_F(SkinDescriptionTest, DefaultsWithoutGlobal) {
  ASSERT_TRUE(Parse("<xml><group id=\"lcd\"><x>1</x></group></xml>"));
  EXPECT_EQ(description_.backgroundImageName(), "qvin.jpg");
  EXPECT_EQ(description_.mapImageName(), "qvin_map.gif");
  EXPECT_EQ(description_.backgroundColor(), (SkinColor{255, 255, 255}));
  ASSERT_EQ(description_.groups().size(), 1u);
}

TEST_F(SkinDescriptionTest, GlobalSettingsAndTheDefaultWord) {
  // The word default selects the built-in map name instead of being taken as a file name. In the
  // 0x form the digits read as red, green, blue, so 0x00ff00 is pure green.
  ASSERT_TRUE(Parse(
      "<xml><global><background>0x00ff00</background><map>default</map>"
      "<image>back.jpg</image></global></xml>"));
  EXPECT_EQ(description_.backgroundColor(), (SkinColor{0, 255, 0}));
  EXPECT_EQ(description_.mapImageName(), "qvin_map.gif");
  EXPECT_EQ(description_.backgroundImageName(), "back.jpg");
}

TEST_F(SkinDescriptionTest, WithoutXmlRootNothingChanges) {
  // The inner section would be valid under the right root, so this shows that the root is tested
  // before any setting is applied.
  EXPECT_FALSE(Parse("<html><global><image>x.jpg</image></global></html>"));
  EXPECT_EQ(description_.backgroundImageName(), "qvin.jpg");
  EXPECT_TRUE(description_.groups().empty());
}

TEST_F(SkinDescriptionTest, GroupFieldsAndReplacedAttr) {
  // A later attr in a group replaces the earlier one, so 3 then 4 gives 4 and not 7. The height
  // has a leading blank and a trailing unit, and both are passed over to read 80. The item's own x
  // must not overwrite the 5 of its group.
  ASSERT_TRUE(Parse(
      "<xml><group id=\"dialbuttons\"><color>0x102030</color><x>5</x><y>-6</y>"
      "<width>70</width><height> 80px</height><attr>3</attr><attr>4</attr>"
      "<item id=\"key1\" action=\"button\"><x>1</x></item></group></xml>"));
  const SkinGroup* group = description_.FindGroup(kGroupDialButtons);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->keyColor(), (SkinColor{0x10, 0x20, 0x30}));
  EXPECT_EQ(group->x(), 5);
  EXPECT_EQ(group->y(), -6);
  EXPECT_EQ(group->width(), 70);
  EXPECT_EQ(group->height(), 80);
  EXPECT_EQ(group->attr(), 4);
  EXPECT_TRUE(group->visible());
}

TEST_F(SkinDescriptionTest, ItemFieldsImagesAndAddedAttr) {
  // Unlike a group, an item adds up its attr values, and words and plain numbers can be mixed:
  // vertical and 256 give kAttrVertical + 256.
  ASSERT_TRUE(Parse(
      "<xml><group id=\"1\">"
      "<item id=\"key5\" action=\"dbutton\"><color>0x0a0b0c</color><x>10</x><y>20</y>"
      "<width>30</width><height>40</height><attr>normal</attr><attr>hover</attr>"
      "<image>default</image><himage>h.gif</himage><duimage>up.gif</duimage>"
      "<ddimage>down.gif</ddimage><dhimage>dh.gif</dhimage></item>"
      "<item id=\"mic\" action=\"slider\"><trkimage>track.gif</trkimage><attr>vertical</attr>"
      "<attr>256</attr></item>"
      "<item id=\"title\" action=\"text\"><align>CENTER</align><font>large</font></item>"
      "<item id=\"swapskin\" action=\"skinchange\"><skin>blue.qvz</skin>"
      "<imageurl>http://x/y.gif</imageurl></item>"
      "</group></xml>"));
  const SkinElement* key = description_.FindElement(1, 5);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->kind(), kKindDButton);
  EXPECT_EQ(key->groupId(), 1);
  EXPECT_EQ(key->keyColor(), (SkinColor{10, 11, 12}));
  EXPECT_EQ(key->x(), 10);
  EXPECT_EQ(key->y(), 20);
  EXPECT_EQ(key->width(), 30);
  EXPECT_EQ(key->height(), 40);
  EXPECT_EQ(key->attr(), kAttrNormal + kAttrHover);
  const auto& images = key->description().images;
  // The description keeps the word default as written; it is not turned into a file name at this
  // stage.
  EXPECT_EQ(images[kImagePressed], "default");
  EXPECT_EQ(images[kImageHover], "h.gif");
  EXPECT_EQ(images[kImageToggledUp], "up.gif");
  EXPECT_EQ(images[kImageToggledPressed], "down.gif");
  EXPECT_EQ(images[kImageToggledHover], "dh.gif");
  // An image that was never given is nullopt, which keeps it distinct from one given as empty
  // text.
  EXPECT_EQ(images[kImageUrl], std::nullopt);

  const SkinElement* slider = description_.FindElement(1, 0);  // "mic" is 0 in any group
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->kind(), kKindSlider);
  // A slider's track image shares the slot that buttons use for their hover image, so code reading
  // that slot has to look at the kind first.
  EXPECT_EQ(slider->description().images[kImageHover], "track.gif");
  EXPECT_EQ(slider->attr(), kAttrVertical + 256);

  const SkinElement* title = description_.FindElement(1, 3);
  ASSERT_NE(title, nullptr);
  // The alignment was written in capitals, so these words are matched without regard to case.
  EXPECT_EQ(title->description().align, kAlignCenter);
  EXPECT_EQ(title->description().font, kFontLarge);

  const SkinElement* swap = description_.FindElement(1, 2);
  ASSERT_NE(swap, nullptr);
  EXPECT_EQ(swap->kind(), kKindSkinChange);
  EXPECT_EQ(swap->description().skinName, "blue.qvz");
  EXPECT_EQ(swap->description().images[kImageUrl], "http://x/y.gif");
}

TEST_F(SkinDescriptionTest, NumericIdsEqualTheirNames) {
  // The number 7 and the name key7 give the same id. Both elements are kept in document order, and
  // only the lookup prefers the first; the differing x values tell them apart.
  ASSERT_TRUE(Parse(
      "<xml><group id=\"1\"><item id=\"7\" action=\"button\"><x>1</x></item>"
      "<item id=\"key7\" action=\"button\"><x>2</x></item></group></xml>"));
  const SkinGroup* group = description_.FindGroup(1);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->elements().size(), 2u);
  EXPECT_EQ(group->elements()[0]->elementId(), 7);
  EXPECT_EQ(group->elements()[1]->elementId(), 7);
  EXPECT_EQ(description_.FindElement(1, 7)->x(), 1);  // the first one wins
}

TEST_F(SkinDescriptionTest, IdWordsIgnoreCaseButLeafNamesDoNot) {
  // Values such as ids and actions ignore case, but tag names do not. The capitalised X leaf is
  // skipped, which leaves x at its initial 0 and not 9.
  ASSERT_TRUE(Parse(
      "<xml><group id=\"DialButtons\"><item id=\"Key7\" action=\"BUTTON\">"
      "<Color>0x112233</Color><color>0x445566</color><X>9</X></item></group></xml>"));
  const SkinElement* key = description_.FindElement(kGroupDialButtons, 7);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->kind(), kKindButton);
  EXPECT_EQ(key->keyColor(), (SkinColor{0x44, 0x55, 0x66}));
  EXPECT_EQ(key->x(), 0);
}

TEST_F(SkinDescriptionTest, UnknownWordsTakeTheirFallbacks) {
  // Unknown words do not fail the parse. They fall back to group 0, element 0, text, the normal
  // attribute, left alignment and the small font, so an element with id 0 may come from a word
  // that was not recognised.
  ASSERT_TRUE(Parse(
      "<xml><group id=\"sidebar\"><item id=\"gadget\" action=\"spinner\"><attr>glow</attr>"
      "<align>middle</align><font>huge</font></item></group>"
      "<group><item><x>1</x></item></group></xml>"));
  ASSERT_EQ(description_.groups().size(), 2u);
  const SkinGroup& unknown = *description_.groups()[0];
  EXPECT_EQ(unknown.groupId(), 0);
  ASSERT_EQ(unknown.elements().size(), 1u);
  const SkinElement& element = *unknown.elements()[0];
  EXPECT_EQ(element.elementId(), 0);
  EXPECT_EQ(element.kind(), kKindText);
  EXPECT_EQ(element.attr(), kAttrNormal);
  EXPECT_EQ(element.description().align, kAlignLeft);
  EXPECT_EQ(element.description().font, kFontSmall);
  // No id and no action read as empty: group 0, element 0, text.
  EXPECT_EQ(description_.groups()[1]->groupId(), 0);
  EXPECT_EQ(description_.groups()[1]->elements()[0]->kind(), kKindText);
}

TEST_F(SkinDescriptionTest, ItemBeforeAnyGroupCreatesNothing) {
  // Inside global no group is open, so the item has no owner and no element is made. Its leaves
  // must still be swallowed, or x.jpg would become the background image, and the global section
  // must resume when the item closes.
  ASSERT_TRUE(Parse(
      "<xml><global><item id=\"key1\" action=\"button\"><image>x.jpg</image>"
      "<x>3</x></item><map>m.gif</map></global>"
      "<group id=\"3\"><item id=\"close\" action=\"button\"><x>4</x></item></group></xml>"));
  EXPECT_EQ(description_.backgroundImageName(), "qvin.jpg");  // the item's leaf is not global
  EXPECT_EQ(description_.mapImageName(), "m.gif");           // and global goes on after it
  ASSERT_EQ(description_.groups().size(), 1u);
  ASSERT_EQ(description_.groups()[0]->elements().size(), 1u);
  EXPECT_EQ(description_.FindElement(3, 1)->x(), 4);
}

TEST_F(SkinDescriptionTest, UnknownContainerKeepsItsParentsState) {
  // Leaves inside an unknown tag are dropped, and closing that tag returns to the group or item
  // around it. Without that return, the x of 7 and the y of 8 that follow would be lost.
  ASSERT_TRUE(Parse(
      "<xml><group id=\"5\"><notes><x>99</x></notes><x>7</x>"
      "<item id=\"logo\" action=\"button\"><extra><y>1</y></extra><y>8</y></item></group></xml>"));
  const SkinGroup* group = description_.FindGroup(5);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->x(), 7);
  EXPECT_EQ(description_.FindElement(5, 4)->y(), 8);
}

TEST_F(SkinDescriptionTest, SelfClosingItemCreatesNoElement) {
  // An item written as one closed tag has no content and is not stored, although its id and action
  // are valid. The group around it still exists.
  ASSERT_TRUE(Parse("<xml><group id=\"1\"><x>1</x><item id=\"key1\" action=\"button\"/></group></xml>"));
  EXPECT_TRUE(description_.FindGroup(1)->elements().empty());
}

TEST_F(SkinDescriptionTest, LeavesInTheWrongSectionAreIgnored) {
  // Each leaf here has a name that counts somewhere else: x directly under the root, an image in
  // the list section and a text colour in global. None may reach its usual target, so the defaults
  // remain.
  ASSERT_TRUE(Parse(
      "<xml><x>5</x><list><image>no.jpg</image></list>"
      "<global><textcolor>0xffffff</textcolor></global></xml>"));
  EXPECT_EQ(description_.backgroundImageName(), "qvin.jpg");
  EXPECT_EQ(CurrentListColors().text, (SkinColor{51, 51, 51}));
}

TEST_F(SkinDescriptionTest, LookupsTakeTheFirstMatch) {
  // The first two groups share id 1 and differ by 10 in red, 100 against 110, so that lookups by
  // id and by colour can be told apart.
  ASSERT_TRUE(Parse(
      "<xml><group id=\"1\"><color>0x646464</color><x>1</x></group>"
      "<group id=\"1\"><color>0x6e6464</color><x>2</x></group>"
      "<group id=\"2\"><color>0x000000</color><x>3</x></group></xml>"));
  EXPECT_EQ(description_.FindGroup(1)->x(), 1);
  EXPECT_EQ(description_.FindGroup(4), nullptr);
  // The group is found but holds no elements, which gives a null result just as an unknown group
  // does.
  EXPECT_EQ(description_.FindElement(1, 0), nullptr);
  // Key colours need not match exactly. Red 90 is 10 away from the first group and 20 from the
  // second; red 111 is 11 from the first and 1 from the second; red 5 is close enough to black. A
  // grey of 200 is near none of them and gives null.
  EXPECT_EQ(description_.FindGroupByKeyColor({90, 100, 100})->x(), 1);
  EXPECT_EQ(description_.FindGroupByKeyColor({111, 100, 100})->x(), 2);
  EXPECT_EQ(description_.FindGroupByKeyColor({5, 0, 0})->x(), 3);
  EXPECT_EQ(description_.FindGroupByKeyColor({200, 200, 200}), nullptr);
}

// The inner scope destroys the first description before the colours are read, so what remains must
// be held elsewhere.
TEST_F(SkinDescriptionTest, ListColorsPersistAcrossSkins) {
  {
    SkinDescription first;
    const std::string text =
        "<xml><list><hbkcolor>0x010203</hbkcolor><textcolor>255</textcolor></list></xml>";
    ASSERT_TRUE(first.ParseDescription(text.data(), text.size()));
  }
  EXPECT_EQ(CurrentListColors().highlightBackground, (SkinColor{1, 2, 3}));
  // A plain decimal number takes its low byte as red, so 255 is pure red. The hex form used
  // further down reads the other way round: 0x0000ff is blue.
  EXPECT_EQ(CurrentListColors().text, (SkinColor{255, 0, 0}));
  EXPECT_EQ(CurrentListColors().background, (SkinColor{153, 204, 153}));

  // A second skin changes only the colours it names. The highlight background set by the first
  // skin stays, while the border and the highlight text still have their defaults.
  ASSERT_TRUE(Parse("<xml><list><bkcolor>0x0000ff</bkcolor></list></xml>"));
  EXPECT_EQ(CurrentListColors().highlightBackground, (SkinColor{1, 2, 3}));
  EXPECT_EQ(CurrentListColors().background, (SkinColor{0, 0, 255}));
  EXPECT_EQ(CurrentListColors().border, (SkinColor{255, 255, 255}));
  EXPECT_EQ(CurrentListColors().highlightText, (SkinColor{0, 0, 0}));
}

// Loading through the current skin package.
class LoadDescriptionTest : public testing::Test {
 protected:
  // The placeholder file puts a config folder in place for the two profile paths.
  void SetUp() override {
    folder_.WriteFile("config/.keep", "");
    store_ = std::make_unique<ProfileStore>(folder_.path() + "/config/machine",
                                            folder_.path() + "/config/user");
  }
  // The catalogue is global and was built on store_, so it is taken down here, before the
  // fixture's members are destroyed.
  void TearDown() override { DestroySkinCatalogue(); }

  // The archive is written before the catalogue is built over the image folder. No profile value
  // picks a skin, so this file name is the one taken as current. A further call replaces both the
  // package and the catalogue.
  void InstallPackage(const std::string& archive) {
    folder_.WriteFile("image/quorvingreen.qvz", archive);
    InstallSkinCatalogue(std::make_unique<SkinCatalogue>(*store_, folder_.path() + "/image"));
  }

  testing_support::TraceFolder folder_;
  std::unique_ptr<ProfileStore> store_;
};

TEST_F(LoadDescriptionTest, ReadsTheCurrentPackagesDescription) {
  // The member name is in mixed case and the text starts with an XML declaration; neither may stop
  // the description from being found and read.
  InstallPackage(fixtures::ZipBuilder()
                     .AddDeflated("Qvin_Table.xml",
                                  "<?xml version=\"1.0\"?><xml><global><image>b.jpg</image>"
                                  "</global><group id=\"7\"><x>1</x></group></xml>")
                     .Build());
  SkinDescription description;
  EXPECT_EQ(description.LoadDescription(), 1);
  EXPECT_EQ(description.backgroundImageName(), "b.jpg");
  EXPECT_NE(description.FindGroup(kGroupDialBox), nullptr);
}

TEST_F(LoadDescriptionTest, FailsWithoutPackageMemberOrRoot) {
  // First failure: a catalogue is installed, but the image folder holds no package. The two below
  // have a package without a description, then a description with the wrong root.
  InstallSkinCatalogue(std::make_unique<SkinCatalogue>(*store_, folder_.path() + "/image"));
  EXPECT_EQ(SkinDescription().LoadDescription(), 0);

  InstallPackage(fixtures::ZipBuilder().AddStored("qvin.jpg", "x").Build());
  EXPECT_EQ(SkinDescription().LoadDescription(), 0);

  InstallPackage(fixtures::ZipBuilder().AddStored("qvin_table.xml", "<html></html>").Build());
  SkinDescription description;
  EXPECT_EQ(description.LoadDescription(), 0);
  EXPECT_TRUE(description.groups().empty());

  // The trace holds the lines of all three loads together, so this looks for the message anywhere
  // and not at a fixed place.
  const std::vector<std::string> lines = folder_.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "failed to find file(qvin_table.xml)"),
            lines.end());
}

}  // namespace
}  // namespace qv
