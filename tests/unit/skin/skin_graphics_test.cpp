// skin_hit_test.cpp  the element under a point, the window shape and the mouse entry points.
#include <gtest/gtest.h>

#include <QPainter>
#include <optional>
#include <string>
#include <vector>

#include "skin/button_element.h"
#include "skin/skin_keywords.h"
#include "skin/skin_messages.h"
#include "skin/window_shape.h"
#include "skin/skin_map.h"
#include "skin_fixture.h"
#include "skin_test_support.h"

namespace qv {
namespace {

using testing_support::FixtureSkin;
using testing_support::FilledImage;
using testing_support::LoadedSkin;
using testing_support::MessageRecorder;

// Checks how a skin maps points to elements and how the window's outline is found. HitSkin paints
// a small map whose colours match the keys in its description, and the hit tests load it and ask
// for the element at chosen points. The shape tests compare WindowShape with the map's colours or
// with a "qvin_map.rgn" member. RegionData writes such members, well formed or deliberately wrong,
// and a refused one must fall back to the map.
constexpr QRgb kGroupBlue = 0xff0000c8;  // the keypad group's key colour (0, 0, 200)
constexpr QRgb kAdGreen = 0xff00c800;    // the ad group's (0, 200, 0)

// A 100 x 80 skin: white outside; the keypad group fills (10,10)-(90,50) with one element
// painted `elementColour` at (20,20)-(40,40); the ad group fills (10,55)-(90,75) with an
// animation at (20,60)-(40,70). `elementKey` is the element's key in the description.
FixtureSkin HitSkin(QRgb elementColour, const char* elementKey, const char* extraGroup = "") {
  // Rectangles are given as corner and size, so the group covers columns 10 to 89 and rows 10 to
  // 49, and the element columns and rows 20 to 39. That leaves ten rows of group colour above and
  // below the element, which the hit test needs.
  FixtureSkin skin;
  skin.map = FilledImage(100, 80, 0xffffffff);
  QPainter painter(&skin.map);
  painter.fillRect(QRect(10, 10, 80, 40), QColor::fromRgb(kGroupBlue));
  painter.fillRect(QRect(20, 20, 20, 20), QColor::fromRgb(elementColour));
  painter.fillRect(QRect(10, 55, 80, 20), QColor::fromRgb(kAdGreen));
  painter.fillRect(QRect(20, 60, 20, 10), QColor(50, 50, 50));
  // The painter refers to skin.map, so painting has to end before the skin is handed back.
  painter.end();
  skin.background = FilledImage(100, 80, 0xff808080);
  // The keys must equal the painted colours: 0xc8 is blue 200, 0xc800 is green 200 and 0x323232 is
  // 50 in each channel. Changing a fill above means changing its key here.
  skin.description = std::string("<xml>") +
      "<group id=\"dialbuttons\"><color>0xc8</color>"
      "<item id=\"key5\" action=\"button\"><color>" + elementKey +
      "</color><x>20</x><y>20</y><attr>normal</attr></item></group>"
      "<group id=\"ad\"><color>0xc800</color>"
      "<item id=\"0\" action=\"animation\"><color>0x323232</color><x>20</x><y>60</y></item>"
      "</group>" + extraGroup + "</xml>";
  return skin;
}

struct ToleranceCase {
  const char* key;
  bool hit;
};

// Every point reads back its exact colour, whether the map keeps palette indexes (up to
// 256 colours) or words; colours one step apart stay apart, a clear pixel reads black.
TEST(SkinMapColours, EveryPointReadsItsExactColour) {
  struct Case {
    const char* what;
    int colours;
  };
  for (const Case c : {Case{"three", 3}, Case{"256", 256}, Case{"257", 257}, Case{"1000", 1000}}) {
    QImage image(50, 40, QImage::Format_ARGB32);
    std::vector<unsigned> expected;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const int n = (y * image.width() + x) % c.colours;
        // Neighbouring colours differ in one channel by one step.
        const unsigned rgb = 0x102030u + static_cast<unsigned>(n);
        const bool clear = x == 7 && y == 3;
        image.setPixel(x, y, clear ? 0x00ffffffu : (0xff000000u | rgb));
        expected.push_back(clear ? 0u : rgb);
      }
    }
    const SkinMap map(image);
    ASSERT_FALSE(map.IsNull()) << c.what;
    EXPECT_EQ(map.width(), 50) << c.what;
    EXPECT_EQ(map.height(), 40) << c.what;
    int wrong = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x)
        if (map.RgbAt(x, y) != expected[static_cast<std::size_t>(y * 50 + x)]) ++wrong;
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_EQ(map.ColorAt(1, 0), (SkinColor{0x10, 0x20, 0x31})) << c.what;
    EXPECT_EQ(map.ColorAt(50, 0), std::nullopt) << c.what;
  }
}

TEST(SkinHitTest, KeyColourToleranceIsMinusTenToPlusNine) {
  // The map pixel is (100, 100, 100); map minus key must lie in -10 ... 9.
  const struct {
    const char* key;
    bool hit;
  } table[] = {
      {"0x695f6d", true},   // (105, 95, 109)
      {"0x6e6464", true},   // (110, 100, 100): map - key = -10
      {"0x5b6464", true},   // (91, 100, 100): map - key = 9
      {"0x6f6464", false},  // (111, 100, 100): -11
      {"0x5a6464", false},  // (90, 100, 100): 10
      {"0x646464", true},   // exact
  };
  // The first row shifts the three channels differently, giving -5, 5 and -9. The four after it
  // move red alone to the last accepted and first refused value on each side.
  for (const auto& row : table) {
    LoadedSkin loaded(HitSkin(0xff646464, row.key).Build());
    ASSERT_EQ(loaded.loadResult(), 1);
    // Column 30 crosses group colour, element and group colour again, so only the key tolerance
    // decides the result.
    SkinElement* element = loaded.skin().FindElementAt(30, 30);
    EXPECT_EQ(element != nullptr, row.hit) << row.key;
  }
}

TEST(SkinHitTest, ElementMustBeEnclosedAboveAndBelowByItsGroupColour) {
  LoadedSkin loaded(HitSkin(0xff646464, "0x646464").Build());
  SkinDescription& skin = loaded.skin();
  EXPECT_NE(skin.FindElementAt(30, 30), nullptr);
  EXPECT_NE(skin.FindElementAt(20, 20), nullptr);   // top-left corner of the element
  EXPECT_EQ(skin.FindElementAt(5, 5), nullptr);     // outside every group
  EXPECT_EQ(skin.FindElementAt(15, 15), nullptr);   // the group itself: white around it
  // Points left of the map and below its 80 rows must give no element rather than read outside the
  // picture.
  EXPECT_EQ(skin.FindElementAt(-1, 30), nullptr);
  EXPECT_EQ(skin.FindElementAt(30, 200), nullptr);
}

TEST(SkinHitTest, AreaTouchingTheBottomEdgeOrAnotherColourBelowFindsNothing) {
  FixtureSkin skin = HitSkin(0xff646464, "0x646464");
  {
    // The element's colour runs down to the last row: no colour below.
    QPainter painter(&skin.map);
    // Starting at row 20 with height 60, the fill ends at row 79, the last one of the map.
    painter.fillRect(QRect(20, 20, 20, 60), QColor(100, 100, 100));
  }
  LoadedSkin bottom(skin.Build());
  EXPECT_EQ(bottom.skin().FindElementAt(30, 30), nullptr);

  FixtureSkin other = HitSkin(0xff646464, "0x646464");
  {
    // Group colour above, white below.
    QPainter painter(&other.map);
    // Height 32 carries the element's colour to row 51, past the group's last row 49. The first
    // different colour below is the white of row 52, so the group encloses the element only from
    // above.
    painter.fillRect(QRect(20, 20, 20, 32), QColor(100, 100, 100));
  }
  LoadedSkin below(other.Build());
  EXPECT_EQ(below.skin().FindElementAt(30, 30), nullptr);
}

TEST(SkinHitTest, HiddenGroupIsNeitherHitNorDrawn) {
  FixtureSkin fixture = HitSkin(0xff646464, "0x646464");
  // The item names its image "default", and the test relies on the loader resolving that to this
  // member name.
  fixture.members.push_back({"qvin_action0105.gif", testing_support::GifFromImage(
                                                        FilledImage(20, 20, 0xffff0000))});
  // 19 is the length of the searched text "<attr>normal</attr>". If HitSkin's wording changes,
  // find returns npos and replace throws, so the two must be kept in step.
  fixture.description.replace(fixture.description.find("<attr>normal</attr>"), 19,
                              "<attr>normal</attr><image>default</image>");
  LoadedSkin loaded(fixture.Build());
  SkinDescription& skin = loaded.skin();
  SkinGroup* keypad = skin.FindGroup(kGroupDialButtons);
  ASSERT_NE(keypad, nullptr);
  // A cast from a null pointer is null as well, so the next check covers both a missed hit and an
  // element of another type.
  auto* key = dynamic_cast<ButtonElement*>(skin.FindElementAt(30, 30));
  ASSERT_NE(key, nullptr);
  // The lit key shows its red image, which gives the hidden case below something to lose.
  key->SetLit(true);
  QImage painted;
  skin.Paint(painted);
  EXPECT_EQ(painted.pixel(30, 30), 0xffff0000u);

  keypad->setVisible(false);
  EXPECT_EQ(skin.FindElementAt(30, 30), nullptr);
  // The same image is painted again, so grey at this point shows that Paint puts the background
  // back over the earlier red.
  skin.Paint(painted);
  EXPECT_EQ(painted.pixel(30, 30), 0xff808080u);
}

TEST(SkinHitTest, ReleaseOverAnAdElementPostsElementClicked) {
  // The recorder has to be the main window before the click, as the message goes to whichever
  // window is registered.
  MessageRecorder recorder;
  LoadedSkin loaded(HitSkin(0xff646464, "0x646464").Build());
  SkinDescription& skin = loaded.skin();
  SkinElement* banner = skin.FindElement(kGroupAd, 0);
  ASSERT_NE(banner, nullptr);
  // The point lies in the animation's area, columns 20 to 39 and rows 60 to 69.
  EXPECT_TRUE(skin.OnLButtonUp(30, 65));
  const auto clicks = recorder.Only(kElementClicked);
  ASSERT_EQ(clicks.size(), 1u);
  // The message carries the element's address in wParam, which is how the receiver can tell which
  // element was clicked.
  EXPECT_EQ(clicks[0].wParam, reinterpret_cast<std::uintptr_t>(banner));
  EXPECT_FALSE(skin.OnLButtonUp(5, 5));
}

TEST(WindowShape, WhiteOutsideACircleGivesACircularWindow) {
  FixtureSkin fixture;
  fixture.map = FilledImage(60, 60, 0xffffffff);
  {
    QPainter painter(&fixture.map);
    // Without a pen no outline in another colour is drawn, and antialiasing is off by default, so
    // a pixel is either the brush colour or white.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(10, 20, 30));
    painter.drawEllipse(QRect(0, 0, 60, 60));
  }
  fixture.background = FilledImage(60, 60, 0xff000000);
  // With no background colour in the description, white is the colour that is cut away.
  fixture.description = "<xml></xml>";
  LoadedSkin loaded(fixture.Build());
  ASSERT_EQ(loaded.loadResult(), 1);
  const QRegion shape = loaded.skin().WindowShape(loaded.package());
  EXPECT_TRUE(shape.contains(QPoint(30, 30)));
  EXPECT_TRUE(shape.contains(QPoint(30, 1)));
  EXPECT_FALSE(shape.contains(QPoint(0, 0)));
  EXPECT_FALSE(shape.contains(QPoint(59, 59)));
  // The circle has radius 30 around the middle; this point is about 38 from it, so it lies outside
  // although it is well within the bounding square.
  EXPECT_FALSE(shape.contains(QPoint(3, 3)));
  // Every pixel agrees with the map.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(shape.contains(QPoint(x, y)), (fixture.map.pixel(x, y) & 0xffffff) != 0xffffff)
          << x << ',' << y;
}

TEST(WindowShape, BlackBackgroundColourCutsAwayBlack) {
  FixtureSkin fixture;
  fixture.map = FilledImage(40, 30, 0xff000000);
  {
    QPainter painter(&fixture.map);
    painter.fillRect(QRect(5, 5, 10, 10), Qt::white);
    // Only one step away from black, yet it must stay in the shape: the cut needs the exact
    // colour, unlike the key tolerance in the hit test.
    painter.fillRect(QRect(20, 8, 10, 20), QColor(1, 0, 0));
  }
  fixture.background = FilledImage(40, 30, 0xff000000);
  fixture.description = "<xml><global><background>0</background></global></xml>";
  LoadedSkin loaded(fixture.Build());
  const QRegion shape = loaded.skin().WindowShape(loaded.package());
  QRegion expected(5, 5, 10, 10);
  expected += QRect(20, 8, 10, 20);
  EXPECT_EQ(shape, expected);
}

// "qvin_map.rgn" bytes: the header with `count` (and 16 x count unless `rectangleBytes` is
// given) and the rectangles as left, top, right, bottom with right and bottom exclusive.
std::string RegionData(const std::vector<QRect>& rects, std::uint32_t count,
                       std::optional<std::uint32_t> rectangleBytes = std::nullopt) {
  // The header is eight 32-bit words, 32 bytes in all, and each rectangle adds four words, or 16
  // bytes.
  std::string data;
  data.reserve(32 + 16 * rects.size());
  auto put = [&](std::uint32_t v) {
    // Lowest byte first: 300, or 0x012c, is written as 2c 01 00 00.
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  put(32); put(1); put(count); put(rectangleBytes.value_or(16 * count));
  // The bounds are a fixed 40 x 30 whatever rectangles follow.
  put(0); put(0); put(40); put(30);
  for (const QRect& r : rects) {
    put(static_cast<std::uint32_t>(r.left())); put(static_cast<std::uint32_t>(r.top()));
    // QRect::right() is the last column inside, so one is added: QRect(12, 0, 4, 10) has right()
    // 15 and is written as 16.
    put(static_cast<std::uint32_t>(r.right() + 1)); put(static_cast<std::uint32_t>(r.bottom() + 1));
  }
  return data;
}

std::string RegionData(const std::vector<QRect>& rects) {
  // States the true count, so only the rectangles themselves can be at fault in cases built this
  // way.
  return RegionData(rects, static_cast<std::uint32_t>(rects.size()));
}

TEST(WindowShape, RegionMemberIsUsedWhenPresentAndSound) {
  FixtureSkin fixture;
  // An entirely black map with no background colour set would give the full 40 x 30 rectangle, so
  // a smaller shape can only have come from the member.
  fixture.map = FilledImage(40, 30, 0xff000000);
  fixture.background = FilledImage(40, 30, 0xff000000);
  fixture.description = "<xml></xml>";
  fixture.members.push_back({"qvin_map.rgn", RegionData({QRect(0, 0, 10, 10), QRect(12, 0, 4, 10)})});
  LoadedSkin loaded(fixture.Build());
  QRegion expected(0, 0, 10, 10);
  expected += QRect(12, 0, 4, 10);
  EXPECT_EQ(loaded.skin().WindowShape(loaded.package()), expected);

  // Rectangles that touch in a band are one wider rectangle.
  const auto joined = RegionFromData(RegionData({QRect(0, 0, 10, 10), QRect(10, 0, 5, 10)}).data(),
                                     32 + 32);
  // The length passed above is the 32-byte header plus two rectangles of 16 bytes.
  ASSERT_TRUE(joined.has_value());
  EXPECT_EQ(*joined, QRegion(0, 0, 15, 10));
  EXPECT_EQ(joined->rectCount(), 1);
}

// Region data a damaged or hostile package could hold: each is refused, with a trace line,
// and the shape comes from the map (here the whole 40 x 30 rectangle).
TEST(WindowShape, DamagedRegionMembersGiveWayToTheMap) {
  std::vector<QRect> tooMany;
  // The loop includes 65536, so it makes 65,537 rectangles. They are single pixels two columns
  // apart, 1,000 to a row, in proper order and without overlap, which leaves the count as the only
  // reason to refuse them.
  for (int i = 0; i <= 65536; ++i) tooMany.emplace_back(2 * (i % 1000), i / 1000, 1, 1);
  struct Case {
    const char* what;
    std::string data;
    const char* reason;
  };
  // Each row breaks one rule. For example, the size field says 17 where one rectangle takes 16
  // bytes, and the zero-width rectangle at 12 is written with left and right both 12.
  const Case cases[] = {
      {"more rectangles counted than held", RegionData({QRect(0, 0, 10, 10)}, 5), "fewer rectangles"},
      {"over the bound", RegionData(tooMany), "too many rectangles"},
      {"no rectangles at all", RegionData({}), "no rectangles"},
      {"size field disagrees", RegionData({QRect(0, 0, 10, 10)}, 1, 17), "rectangle size"},
      {"empty rectangle", RegionData({QRect(0, 0, 10, 10), QRect(12, 0, 0, 10)}), "empty"},
      {"overlap in a band", RegionData({QRect(0, 0, 10, 10), QRect(5, 0, 10, 10)}), "overlap"},
      {"band out of order", RegionData({QRect(12, 0, 4, 10), QRect(0, 0, 10, 10)}), "overlap"},
      {"heights differ in a band", RegionData({QRect(0, 0, 10, 10), QRect(12, 0, 4, 9)}), "height"},
      {"bands overlap", RegionData({QRect(0, 0, 10, 10), QRect(0, 5, 10, 10)}), "bands"},
      {"bands out of order", RegionData({QRect(0, 10, 10, 10), QRect(0, 0, 10, 5)}), "bands"},
      {"coordinates far out", RegionData({QRect(0, 0, 10, 1 << 20)}), "range"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps the trace lines of one case from satisfying the next.
    testing_support::TraceFolder trace;
    std::string refusal;
    // The direct call yields the refusal text; the load further down must trace the same text and
    // still produce a shape.
    EXPECT_FALSE(RegionFromData(c.data.data(), c.data.size(), &refusal).has_value()) << c.what;
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.what << ": " << refusal;

    FixtureSkin fixture;
    fixture.map = FilledImage(40, 30, 0xff000000);
    fixture.background = FilledImage(40, 30, 0xff000000);
    fixture.description = "<xml></xml>";
    fixture.members.push_back({"qvin_map.rgn", c.data});
    LoadedSkin damaged(fixture.Build());
    EXPECT_EQ(damaged.skin().WindowShape(damaged.package()), QRegion(0, 0, 40, 30)) << c.what;
    EXPECT_TRUE(trace.AnyHolds("qvin_map.rgn refused (" + refusal + ")")) << c.what;
  }
}

// 20,000 rectangles, as a finely cut shape has them: taken in one pass, and the same
// region as the shape computed from a map of the same outline.
TEST(WindowShape, LargeRegionMemberIsTheMapsOutline) {
  QImage map = FilledImage(201, 200, 0xffffffff);
  // Black pixels form a chequerboard: 100 in each of 200 rows, 20,000 in all. Neighbours differ in
  // colour and successive rows are shifted by one, so no two pixels can merge into a larger
  // rectangle. Column 200 stays white.
  for (int y = 0; y < 200; ++y)
    for (int x = y % 2; x < 200; x += 2) map.setPixel(x, y, 0xff000000);
  SkinMap surface(map);
  const QRegion fromMap = RegionFromMap(surface, 201, 200, SkinColor{255, 255, 255});
  ASSERT_EQ(fromMap.rectCount(), 20000);
  // QRegion yields its rectangles sorted by row and then by column, which is the band order
  // RegionFromData insists on.
  const std::vector<QRect> rects(fromMap.begin(), fromMap.end());
  const std::string data = RegionData(rects);
  const std::optional<QRegion> fromData = RegionFromData(data.data(), data.size());
  ASSERT_TRUE(fromData.has_value());
  EXPECT_EQ(*fromData, fromMap);
  // Row 1 starts with its first black pixel at column 1, so column 0 is outside.
  EXPECT_TRUE(fromData->contains(QPoint(1, 1)));
  EXPECT_FALSE(fromData->contains(QPoint(0, 1)));
}

}  // namespace
}  // namespace qv
