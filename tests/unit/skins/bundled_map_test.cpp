// bundled_map_test.cpp  the map of each bundled skin: exact key colours, every element
// found where it is drawn, and a window region that is the map's outline.
#include <gtest/gtest.h>

#include <QRegion>
#include <cstdint>
#include <cstring>

#include "bundled_package.h"
#include "skin/skin_keywords.h"

namespace qv {
namespace {

using testing_support::BundledSkin;
using testing_support::ElementAt;
using testing_support::kBundledSkins;

constexpr int kAccountPanel = 6;  // hidden until a call connects

// qRgb sets full alpha, so the result can be compared directly with a pixel of an opaque map.
QRgb Rgb(const SkinColor& c) { return qRgb(c.red, c.green, c.blue); }

// Used for failure messages only. An unknown group becomes "?" and an unnamed element its number,
// since both lookups can give null.
std::string Name(const SkinElement& e) {
  const char* group = GroupName(e.groupId());
  const char* element = ElementName(e.groupId(), e.elementId());
  return std::string(group ? group : "?") + "/" + (element ? element : std::to_string(e.elementId()));
}

// Tells which elements the map must answer for. Kind 0 is left out, and kinds 1 and 7 are left out
// when the lowest bit of attr is set: kind 7 with attr 3 is skipped, while kind 2 with attr 1 is
// not.
bool Hittable(const SkinElement& e) {
  if (e.kind() == 0) return false;
  if ((e.kind() == 1 || e.kind() == 7) && (e.attr() & 1)) return false;
  return true;
}

class BundledMapTest : public ::testing::TestWithParam<const char*> {
 protected:
  BundledSkin skin{GetParam()};
};

TEST_P(BundledMapTest, MapIsTheBackgroundsSizeAndHoldsOnlyKeyColours) {
  const QImage& map = skin.map();
  ASSERT_FALSE(map.isNull());
  EXPECT_EQ(map.size(), skin.background().size());
  // Every colour the description gives a meaning to: the background, each group and each element.
  std::vector<QRgb> known = {Rgb(skin.description().backgroundColor())};
  for (const auto& group : skin.description().groups()) {
    known.push_back(Rgb(group->keyColor()));
    for (const auto& element : group->elements()) known.push_back(Rgb(element->keyColor()));
  }
  int strays = 0, body = 0;
  // This colour is in no description, so it is sampled from the map near the top edge and counted
  // apart from the strays.
  const QRgb first = map.pixel(map.width() / 2, 2);  // the body colour between groups
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x) {
      const QRgb c = map.pixel(x, y);
      if (c == first) ++body;
      else if (std::find(known.begin(), known.end(), c) == known.end()) ++strays;
    }
  EXPECT_EQ(strays, 0) << "map pixels in no key colour: a blurred or dithered map";
  EXPECT_GT(body, 0);
}

TEST_P(BundledMapTest, EachElementsRectangleHoldsExactlyItsKeyColour) {
  const QImage& map = skin.map();
  for (const auto& group : skin.description().groups()) {
    for (const auto& element : group->elements()) {
      if (!Hittable(*element)) continue;
      SCOPED_TRACE(Name(*element));
      ASSERT_GT(element->width(), 0);
      ASSERT_GT(element->height(), 0);
      // Counted over the whole rectangle and checked once, so a bad map gives one failure for each
      // element instead of one for each pixel.
      int wrong = 0;
      for (int y = element->y(); y < element->y() + element->height(); ++y)
        for (int x = element->x(); x < element->x() + element->width(); ++x)
          wrong += map.pixel(x, y) != Rgb(element->keyColor());
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST_P(BundledMapTest, EveryElementIsFoundAtTheCentreOfItsArea) {
  const QImage& map = skin.map();
  int found = 0;
  for (const auto& group : skin.description().groups()) {
    for (const auto& element : group->elements()) {
      if (!Hittable(*element)) continue;
      SCOPED_TRACE(Name(*element));
      const int x = element->x() + element->width() / 2;
      const int y = element->y() + element->height() / 2;
      EXPECT_EQ(ElementAt(skin.description(), map, x, y, kAccountPanel), element.get());
      // Its corners too: the whole drawn area answers, not just the middle.
      EXPECT_EQ(ElementAt(skin.description(), map, element->x(), element->y(), kAccountPanel),
                element.get());
      // The last pixel inside is at x + width - 1: an element at 20 that is 10 wide ends at 29.
      EXPECT_EQ(ElementAt(skin.description(), map, element->x() + element->width() - 1,
                          element->y() + element->height() - 1, kAccountPanel),
                element.get());
      ++found;
    }
  }
  // Guards against a test that passes because the loops skipped nearly everything.
  EXPECT_GE(found, 30);
}

TEST_P(BundledMapTest, NoElementIsFoundOutsideTheElements) {
  const QImage& map = skin.map();
  int outside = 0;
  // Looks at every third pixel both ways, about one in nine of the map.
  for (int y = 0; y < map.height(); y += 3)
    for (int x = 0; x < map.width(); x += 3) {
      const SkinElement* hit = ElementAt(skin.description(), map, x, y, kAccountPanel);
      if (!hit) continue;
      const QRect area(hit->x(), hit->y(), hit->width(), hit->height());
      // A slider is found along its whole track, wider than its thumb.
      const bool track = hit->kind() == 2 && y >= area.top() && y <= area.bottom() && x >= area.left();
      if (!area.contains(x, y) && !track) ++outside;
    }
  EXPECT_EQ(outside, 0);
}

// "qvin_map.rgn": a 32-byte header (32, 1, count, 16 x count, bounds), then the rectangles.
std::int32_t Read32(const std::string& bytes, std::size_t at) {
  // Reads four bytes with the lowest first, starting from the highest one: 20 00 00 00 in hex
  // gives 32. The cast to unsigned char keeps bytes above 127 from being sign-extended. Callers
  // must check the length beforehand.
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
  return static_cast<std::int32_t>(v);
}

TEST_P(BundledMapTest, RegionFileIsTheMapsOutline) {
  const auto rgn = skin.Member("qvin_map.rgn");
  ASSERT_TRUE(rgn);
  ASSERT_GE(rgn->size(), 32u);
  EXPECT_EQ(Read32(*rgn, 0), 32);
  EXPECT_EQ(Read32(*rgn, 4), 1);
  const std::int32_t count = Read32(*rgn, 8);
  ASSERT_GT(count, 0);
  EXPECT_EQ(Read32(*rgn, 12), 16 * count);
  // Two rectangles need exactly 64 bytes. This must hold before the loop, which reads 16 bytes for
  // each rectangle without further checks on the length.
  ASSERT_EQ(rgn->size(), 32u + 16u * std::size_t(count));

  const QImage& map = skin.map();
  QImage inside(map.size(), QImage::Format_Grayscale8);
  inside.fill(0);
  QRect bounds;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = 32 + 16 * std::size_t(i);
    const int left = Read32(*rgn, at), top = Read32(*rgn, at + 4);
    const int right = Read32(*rgn, at + 8), bottom = Read32(*rgn, at + 12);
    // These limits are asserted, not just expected, because the memset below writes straight into
    // the image rows and would run past them otherwise.
    ASSERT_LT(left, right);
    ASSERT_LT(top, bottom);
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    ASSERT_LE(right, map.width());
    ASSERT_LE(bottom, map.height());
    for (int y = top; y < bottom; ++y) std::memset(inside.scanLine(y) + left, 255, std::size_t(right - left));
    // The file's right and bottom lie one past the last pixel, while QRect corners are inclusive,
    // hence the - 1 here and the + 1 when the bounds are compared. The empty starting rectangle
    // adds nothing to the union.
    bounds |= QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  }
  EXPECT_EQ(Read32(*rgn, 16), bounds.left());
  EXPECT_EQ(Read32(*rgn, 20), bounds.top());
  EXPECT_EQ(Read32(*rgn, 24), bounds.right() + 1);
  EXPECT_EQ(Read32(*rgn, 28), bounds.bottom() + 1);

  // The same window as the one cut from the map: inside exactly where the map is not the
  // background colour.
  const QRgb outside = Rgb(skin.description().backgroundColor());
  int disagree = 0, covered = 0;
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x) {
      const bool inRegion = inside.constScanLine(y)[x] != 0;
      // Adding a bool counts it as 0 or 1.
      covered += inRegion;
      disagree += inRegion != (map.pixel(x, y) != outside);
    }
  EXPECT_EQ(disagree, 0);
  // A shaped window: not the plain rectangle, yet most of it.
  EXPECT_LT(covered, map.width() * map.height());
  // Whole-number arithmetic, with the product taken before the division: a 200 x 100 map needs
  // more than 18000 covered pixels.
  EXPECT_GT(covered, map.width() * map.height() * 9 / 10);
  for (const QPoint corner : {QPoint(0, 0), QPoint(map.width() - 1, 0), QPoint(0, map.height() - 1),
                              QPoint(map.width() - 1, map.height() - 1)})
    EXPECT_EQ(inside.pixel(corner) & 0xff, 0u) << corner.x() << "," << corner.y();
}

TEST_P(BundledMapTest, GroupsDrawnInTheMapAreEnclosedByTheirOwnColour) {
  // Every element pixel of a group must see the group's colour above and below it; a group
  // of texts alone needs no place in the map.
  const QImage& map = skin.map();
  for (const auto& group : skin.description().groups()) {
    // Groups whose elements are all of kind 0, or that have none, are passed over.
    bool drawn = false;
    for (const auto& element : group->elements()) drawn = drawn || element->kind() != 0;
    if (!drawn) continue;
    SCOPED_TRACE(group->groupId());
    ASSERT_GT(group->width(), 0);
    ASSERT_GT(group->height(), 0);
    const QRgb key = Rgb(group->keyColor());
    // Walks the first and last row of the group's rectangle over its full width; what lies between
    // them is not looked at.
    for (int x = group->x(); x < group->x() + group->width(); ++x) {
      EXPECT_EQ(map.pixel(x, group->y()), key);
      EXPECT_EQ(map.pixel(x, group->y() + group->height() - 1), key);
    }
  }
}

// Runs each test once for every bundled skin and uses the skin's name as the suffix. GoogleTest
// takes only letters, digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Bundled, BundledMapTest, ::testing::ValuesIn(kBundledSkins),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace qv
