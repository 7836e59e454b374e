// bundled_window_test.cpp  the bundled skins through the program's own skin code: the
// element found under each element's centre, the window's shape, and what pressing and
// hovering each button changes on screen.
#include <gtest/gtest.h>

#include <sstream>

#include "bundled_package.h"
#include "skin/skin_render.h"

namespace qv {
namespace {

using testing_support::BundledSkin;
using testing_support::kBundledSkins;

constexpr int kButton = 1, kList = 5, kDButton = 6, kSkinChange = 7;

bool IsButton(const SkinElement& e) {
  return e.kind() == kButton || e.kind() == kList || e.kind() == kDButton || e.kind() == kSkinChange;
}

// Pixels where two renders differ, and the box around them.
QRect Changed(const QImage& a, const QImage& b, int& count) {
  QRect box;
  count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        ++count;
        box |= QRect(x, y, 1, 1);
      }
  return box;
}

class BundledWindowTest : public ::testing::TestWithParam<const char*> {
 protected:
  BundledSkin skin{GetParam()};

  QImage Render(const RenderOptions& options) {
    std::string error;
    QImage image = RenderSkinPackage(skin.path(), options, error);
    EXPECT_FALSE(image.isNull()) << error;
    return image.convertToFormat(QImage::Format_ARGB32);
  }
};

TEST_P(BundledWindowTest, ProgramFindsEveryElementAtTheCentreOfItsArea) {
  int elements = 0;
  for (const auto& group : skin.description().groups()) {
    for (const auto& element : group->elements()) {
      if (element->kind() == 0) continue;  // texts are never hit
      if ((element->kind() == kButton || element->kind() == kSkinChange) && (element->attr() & 1))
        continue;  // the title strip drags the window
      const int x = element->x() + element->width() / 2, y = element->y() + element->height() / 2;
      std::ostringstream found;
      ASSERT_EQ(HitTestSkinPackage(skin.path(), x, y, found), 0) << found.str();
      EXPECT_EQ(found.str(), "group " + std::to_string(element->groupId()) + " element " +
                                 std::to_string(element->elementId()) + "\n")
          << "at " << x << "," << y;
      ++elements;
    }
  }
  EXPECT_GE(elements, 30);
}

TEST_P(BundledWindowTest, WindowShapeIsExactlyTheMapsDrawnArea) {
  const QImage window = Render({});
  const QImage& map = skin.map();
  ASSERT_EQ(window.size(), map.size());
  const SkinColor& outside = skin.description().backgroundColor();
  int disagree = 0;
  for (int y = 0; y < map.height(); ++y)
    for (int x = 0; x < map.width(); ++x) {
      const QRgb m = map.pixel(x, y);
      const bool drawn = qRed(m) != outside.red || qGreen(m) != outside.green || qBlue(m) != outside.blue;
      disagree += drawn != (qAlpha(window.pixel(x, y)) != 0);
    }
  EXPECT_EQ(disagree, 0);
}

// Each state image lies in register with the art: it changes the picture, and only within
// the element's own rectangle.
TEST_P(BundledWindowTest, PressingOrHoveringAButtonChangesOnlyThatButton) {
  const QImage idle = Render({});
  int buttons = 0;
  for (const auto& group : skin.description().groups()) {
    for (const auto& element : group->elements()) {
      if (!IsButton(*element) || (element->attr() & 3)) continue;
      const ElementAddress address{element->groupId(), element->elementId()};
      const QRect area(element->x(), element->y(), element->width(), element->height());
      for (const bool pressed : {true, false}) {
        SCOPED_TRACE(std::to_string(address.groupId) + ":" + std::to_string(address.elementId) +
                     (pressed ? " pressed" : " hover"));
        RenderOptions options;
        (pressed ? options.pressed : options.hover) = address;
        int count = 0;
        const QRect changed = Changed(idle, Render(options), count);
        EXPECT_GT(count, area.width() * area.height() / 50);
        EXPECT_TRUE(area.contains(changed)) << changed.x() << "," << changed.y() << " "
                                            << changed.width() << "x" << changed.height();
      }
      ++buttons;
    }
  }
  EXPECT_GE(buttons, 20);  // the loop saw the keypad and the rest
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledWindowTest, ::testing::ValuesIn(kBundledSkins),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace qv
