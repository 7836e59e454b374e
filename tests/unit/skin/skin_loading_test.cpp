// skin_loading_test.cpp  loading a skin's images: trace lines, element sizes, reloads,
// the two-state and skin-switch buttons.
#include <gtest/gtest.h>

#include <QPainter>

#include "fixtures/zip_builder.h"
#include "skin/animation_element.h"
#include "skin/button_element.h"
#include "skin/skin_catalogue.h"
#include "skin/edit_element.h"
#include "skin/skin_keywords.h"
#include "skin_fixture.h"
#include "skin_test_support.h"

namespace qv {
namespace {

using testing_support::FilledImage;
using testing_support::FixtureSkin;
using testing_support::GifFromImage;
using testing_support::LoadedSkin;
using testing_support::PngFromImage;
using testing_support::TraceFolder;

// Loads small skins built in code and checks what the image loading leaves behind: the result
// code, the exact trace lines, element sizes, drawn colours and the banner's state. The failure
// cases zip their members by hand so that one can be missing or unreadable. The remaining tests
// share ToggleSkin, whose images each have their own colour, so a single painted pixel tells which
// image was drawn.
TEST(SkinLoading, MissingOrUndecodableSurfacesFailWithTheirTraceLines) {
  // The two flags decide whether a member is put into the archive at all, so mapBytes counts only
  // with withMap. The text "garbage!" is 8 bytes long, the number its trace line reports.
  struct Case {
    const char* name;
    bool withMap;
    std::string mapBytes;
    bool withBackground;
    std::vector<std::string> lines;
  } cases[] = {
      {"no map", false, "", true,
       {"failed to find file(qvin_map.gif)", "fail to get data qvin_map.gif.",
        "fail to create dc 1  : 0"}},
      {"map not an image", true, "garbage!", true,
       {"fail to load IPicture2 0x800a01e1", "LoadPictureData Failed",
        "fail to load data qvin_map.gif( 8 ).", "fail to create dc 1  : 0"}},
      {"no background", true, GifFromImage(FilledImage(4, 4, 0xff000000)), false,
       {"failed to find file(qvin.jpg)", "fail to get data qvin.jpg.", "fail to create dc 0  : 1"}},
  };
  for (const Case& c : cases) {
    // Has to exist before the load, since it collects the lines the load writes.
    TraceFolder trace;
    fixtures::ZipBuilder zip;
    zip.AddDeflated("qvin_table.xml", "<xml></xml>");
    if (c.withMap) zip.AddDeflated("qvin_map.gif", c.mapBytes);
    if (c.withBackground) zip.AddDeflated("qvin.jpg", PngFromImage(FilledImage(4, 4, 0xff000000)));
    LoadedSkin loaded(zip.Build());
    EXPECT_EQ(loaded.loadResult(), 0) << c.name;
    // The whole list is compared, so an extra line or a changed order fails too.
    EXPECT_EQ(trace.Lines(), c.lines) << c.name;
  }
}

TEST(SkinLoading, WithoutACurrentPackageNothingLoads) {
  TraceFolder trace;  // an empty folder: no "image" packages
  // The catalogue is installed globally. Both of its profile paths lie in the empty folder, so it
  // finds no settings from the machine running the test.
  InstallSkinCatalogue(std::make_unique<SkinCatalogue>(
      ProfileStore(trace.path() + "/machine", trace.path() + "/user")));
  SkinDescription skin;
  EXPECT_EQ(skin.LoadImages(), 0);
  // Only the last two lines are compared, so lines written earlier, such as by the catalogue, do
  // not matter.
  const std::vector<std::string> lines = trace.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "where is the files.");
  EXPECT_EQ(lines.back(), "fail to create dc 0  : 0");
  // Removes the global catalogue so that later tests do not run with it.
  DestroySkinCatalogue();
}

// A 60 x 40 skin: a dial box group keyed (0,0,200) with a two-state key at (10,10)-(30,30)
// keyed (100,100,100), a skin-switch key, and a banner fed from outside.
FixtureSkin ToggleSkin() {
  FixtureSkin skin;
  skin.map = FilledImage(60, 40, 0xffffffff);
  QPainter painter(&skin.map);
  painter.fillRect(QRect(5, 5, 50, 30), QColor(0, 0, 200));
  // The key colour reaches past the key's 20 x 20 images.
  painter.fillRect(QRect(10, 10, 24, 24), QColor(100, 100, 100));
  painter.end();
  skin.background = FilledImage(60, 40, 0xff202020);
  // The two-state key claims 40 x 25 while its images are 20 x 20, which lets a test tell which of
  // the two sizes wins. The banner names an address but has no member in the package.
  skin.description =
      "<xml><group id=\"dialbox\"><color>0xc8</color>"
      "<item id=\"keydial\" action=\"dbutton\"><color>0x646464</color><x>10</x><y>10</y>"
      "<width>40</width><height>25</height><attr>hover</attr>"
      "<image>default</image><himage>default</himage><duimage>default</duimage>"
      "<ddimage>default</ddimage><dhimage>default</dhimage></item>"
      "<item id=\"keyclear\" action=\"skinchange\"><x>35</x><y>10</y>"
      "<skin>a-rather-long-skin-name.qvz</skin></item></group>"
      "<group id=\"dialnumberedit\"><item id=\"codeedit\" action=\"edit\"><x>2</x><y>3</y></item></group>"
      "<group id=\"ad\"><item id=\"0\" action=\"animation\"><imageurl>banner.gif</imageurl></item></group>"
      "</xml>";
  // Five images in five colours: red for action, green for hover, blue for don, yellow for doff
  // and cyan for dh.
  skin.members = {{"qvin_action0700.gif", GifFromImage(FilledImage(20, 20, 0xffff0000))},
                  {"qvin_hover0700.gif", GifFromImage(FilledImage(20, 20, 0xff00ff00))},
                  {"qvin_don0700.gif", GifFromImage(FilledImage(20, 20, 0xff0000ff))},
                  {"qvin_doff0700.gif", GifFromImage(FilledImage(20, 20, 0xffffff00))},
                  {"qvin_dh0700.gif", GifFromImage(FilledImage(20, 20, 0xff00ffff))}};
  return skin;
}

TEST(SkinLoading, TwoStateButtonDrawsItsToggledImagesByState) {
  LoadedSkin loaded(ToggleSkin().Build());
  ASSERT_EQ(loaded.loadResult(), 1);
  auto* key = dynamic_cast<DButtonElement*>(loaded.skin().FindElement(kGroupDialBox, 0));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Rect(), QRect(10, 10, 20, 20));  // the images' size, not the description's
  auto paintedAt = [&](int x, int y) {
    QImage image;
    loaded.skin().Paint(image);
    return image.pixel(x, y);
  };
  // At rest the untoggled key draws nothing and the background 0x202020 shows through, while the
  // toggled key at rest is blue. Hovering gives green or cyan, and pressing gives red or yellow,
  // depending on the toggle.
  const struct {
    bool toggled;
    int state;
    QRgb expected;
  } cases[] = {
      {false, 0, 0xff202020},
      {false, ButtonElement::kInside, 0xff00ff00},
      {false, ButtonElement::kPressed | ButtonElement::kInside, 0xffff0000},
      {true, 0, 0xff0000ff},
      {true, ButtonElement::kInside, 0xff00ffff},
      {true, ButtonElement::kPressed, 0xffffff00},
  };
  for (const auto& c : cases) {
    key->SetToggled(c.toggled);
    // Setting the state directly leaves mouse handling out of this test.
    key->setState(c.state);
    EXPECT_EQ(paintedAt(20, 20), c.expected) << c.toggled << ' ' << c.state;
  }
  // Its hit test also needs the point inside its rectangle, both ends included.
  const SkinMap& map = loaded.skin().map();
  // The rectangle starts at 10 and is 20 wide, so 30 is the far end that still counts. The key
  // colour runs on to column and row 33, so the refusals at column 31 and row 33 come from the
  // rectangle and not from the map.
  EXPECT_TRUE(key->HitTest(map, 30, 30));
  EXPECT_TRUE(key->HitTest(map, 10, 10));
  EXPECT_FALSE(key->HitTest(map, 31, 20));
  EXPECT_FALSE(key->HitTest(map, 20, 33));
}

TEST(SkinLoading, OnlyTheSkinSwitchButtonNamesASkin) {
  LoadedSkin loaded(ToggleSkin().Build());
  SkinElement* change = loaded.skin().FindElement(kGroupDialBox, 1);
  ASSERT_NE(change, nullptr);
  // The name without ".qvz" is exactly 23 characters long, so the substr drops nothing and the
  // whole stem is expected.
  EXPECT_EQ(change->GetSkinName(), std::string("a-rather-long-skin-name").substr(0, 23));
  EXPECT_EQ(loaded.skin().FindElement(kGroupDialBox, 0)->GetSkinName(), std::nullopt);
}

TEST(SkinLoading, EditTakesItsFillColourFromTheBackgroundAtItsCorner) {
  FixtureSkin fixture = ToggleSkin();
  // The edit sits at x 2, y 3, so this pixel is its corner. PNG is lossless, so the colour comes
  // back exactly.
  fixture.background.setPixel(2, 3, qRgb(1, 2, 3));
  LoadedSkin loaded(fixture.Build());
  auto* edit = dynamic_cast<EditElement*>(loaded.skin().FindElement(kGroupDialNumberEdit, 0));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->fillColor(), QColor(1, 2, 3));
  EXPECT_EQ(edit->imageName(), "qvin_edit0200.gif");
}

TEST(SkinLoading, ReloadingAGroupLoadsTheBannerFedFromOutside) {
  LoadedSkin loaded(ToggleSkin().Build());
  auto* banner = dynamic_cast<AnimationElement*>(loaded.skin().FindElement(kGroupAd, 0));
  ASSERT_NE(banner, nullptr);
  // The banner's picture is not in the package, so the first load leaves it without an image.
  EXPECT_FALSE(banner->loaded());
  banner->SetExternalData(GifFromImage(FilledImage(8, 4, 0xffabcdef)));
  // The data is handed over first, as the reload is what turns it into the banner's image.
  loaded.skin().ReloadGroupImages(*loaded.skin().FindGroup(kGroupAd), loaded.package());
  EXPECT_TRUE(banner->loaded());
  // Width and height come from the 8 x 4 GIF; the description gives no position, so the corner is
  // at 0, 0.
  EXPECT_EQ(banner->Rect(), QRect(0, 0, 8, 4));
}

}  // namespace
}  // namespace qv
