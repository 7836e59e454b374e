// skin_scaled_host_test.cpp  a keypad on a scaled screen: a click at the scaled centre of
// every key hits that key, and so does every device pixel the scaled key covers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "qt_application_environment.h"
#include "skin/skin_messages.h"
#include "skin/skin_scale.h"
#include "skin/widgets/skin_host_widget.h"
#include "skin_fixture.h"

namespace qv {
namespace {

using testing_support::FilledImage;
using testing_support::FixtureSkin;
using testing_support::LoadedSkin;
using testing_support::MessageRecorder;

// Keys of odd sizes, side by side with no gap, so key edges fall between device pixels at
// fractional scales; rows are one pixel of group colour apart, as hit tests need.
constexpr int kKeyWidth = 13;
constexpr int kKeyHeight = 11;
constexpr int kLeft = 7;
constexpr int kTop = 7;

QRect KeyRect(int key) {
  const int column = key % 3;
  const int row = key / 3;
  return QRect(kLeft + column * kKeyWidth, kTop + row * (kKeyHeight + 1), kKeyWidth, kKeyHeight);
}

QColor KeyColor(int key) { return QColor(20 + 20 * key, 60, 60); }

FixtureSkin Keypad() {
  FixtureSkin skin;
  skin.map = FilledImage(60, 70, 0xffffffff);
  QPainter painter(&skin.map);
  painter.fillRect(QRect(3, 3, 50, 60), QColor(0, 0, 200));
  std::string items;
  for (int key = 0; key < 12; ++key) {
    painter.fillRect(KeyRect(key), KeyColor(key));
    const QColor c = KeyColor(key);
    char item[200];
    std::snprintf(item, sizeof item,
                  "<item id=\"%d\" action=\"button\"><color>0x%02x%02x%02x</color><x>%d</x>"
                  "<y>%d</y><width>%d</width><height>%d</height></item>",
                  key, c.red(), c.green(), c.blue(), KeyRect(key).x(), KeyRect(key).y(),
                  kKeyWidth, kKeyHeight);
    items += item;
  }
  painter.end();
  skin.background = FilledImage(60, 70, 0xff303030);
  skin.description = "<xml><group id=\"dialbuttons\"><color>0xc8</color>" + items + "</group></xml>";
  return skin;
}

class ScaledKeypad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(loaded.loadResult(), 1);
    host.SetSkin(&loaded.skin());
    host.show();
    ratio = host.devicePixelRatioF();
  }

  // What the window system delivers for a device pixel: its position over the ratio.
  void ClickDevicePixel(int dx, int dy) {
    const QPointF at(dx / ratio, dy / ratio);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, host.mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(&host, &event);
    }
  }

  // The key a click reached, or -1.
  int ClickedKey() {
    const auto clicks = recorder.Only(kElementClicked);
    recorder.Clear();
    if (clicks.size() != 1) return -1;
    return reinterpret_cast<const SkinElement*>(clicks[0].wParam)->elementId();
  }

  MessageRecorder recorder;
  LoadedSkin loaded{Keypad().Build()};
  SkinHostWidget host;
  double ratio = 1;
};

TEST_F(ScaledKeypad, DrawnAtTheScaledSizeWithDevicePixels) {
  EXPECT_EQ(host.size(), QSize(60, 70));
  const QImage composed = host.grab().toImage();
  EXPECT_EQ(composed.devicePixelRatio(), ratio);
  EXPECT_EQ(composed.size(), QSize(static_cast<int>(std::ceil(60 * ratio - 1e-6)),
                                   static_cast<int>(std::ceil(70 * ratio - 1e-6))));
  // The skin covers every device pixel, the last row and column too.
  for (const QPoint device : {QPoint(0, 0), QPoint(composed.width() - 1, composed.height() - 1),
                              QPoint(composed.width() / 2, composed.height() - 1)}) {
    EXPECT_EQ(composed.pixel(device), 0xff303030u) << device.x() << "," << device.y();
  }
}

TEST_F(ScaledKeypad, AClickAtTheScaledCentreOfEveryKeyHitsIt) {
  for (int key = 0; key < 12; ++key) {
    const QRectF rect(KeyRect(key));
    const QPointF centre = rect.center() * ratio;
    ClickDevicePixel(static_cast<int>(centre.x()), static_cast<int>(centre.y()));
    EXPECT_EQ(ClickedKey(), key) << "key " << key << " at scale " << ratio;
  }
}

// A device pixel shows the skin pixel under its centre; the first and last such device
// columns and rows of a key are its edges, which must not be dead nor hit a neighbour.
TEST_F(ScaledKeypad, EveryDevicePixelOfAKeyEdgeHitsThatKey) {
  auto firstDevice = [this](int skinEdge) {
    return static_cast<int>(std::ceil(skinEdge * ratio - 0.5 - 1e-9));
  };
  for (int key = 0; key < 12; ++key) {
    const QRect rect = KeyRect(key);
    const int left = firstDevice(rect.left());
    const int right = firstDevice(rect.left() + rect.width()) - 1;
    const int top = firstDevice(rect.top());
    const int bottom = firstDevice(rect.top() + rect.height()) - 1;
    const int middleX = (left + right) / 2;
    const int middleY = (top + bottom) / 2;
    for (const QPoint device : {QPoint(left, middleY), QPoint(right, middleY), QPoint(middleX, top),
                                QPoint(middleX, bottom), QPoint(left, top), QPoint(right, bottom)}) {
      ClickDevicePixel(device.x(), device.y());
      EXPECT_EQ(ClickedKey(), key) << "key " << key << " device pixel (" << device.x() << ", "
                                   << device.y() << ") at scale " << ratio;
    }
  }
}

TEST(SkinPixelAt, DevicePixelsMapToTheSkinPixelUnderTheirCentre) {
  struct Case {
    double ratio;
    int device;
    int skin;
  } const cases[] = {
      {1, 0, 0},   {1, 7, 7},   {2, 0, 0},   {2, 1, 0},   {2, 2, 1},     {2, 3, 1},
      {1.5, 0, 0}, {1.5, 1, 1}, {1.5, 2, 1}, {1.5, 3, 2}, {1.5, 4, 3},   {1.5, 5, 3},
      {1.25, 2, 2}, {1.25, 3, 2}, {1.25, 4, 3}, {1.75, 3, 2}, {1.75, 4, 2}, {1.75, 5, 3},
  };
  for (const Case& c : cases) {
    const QPoint skin = SkinPixelAt(QPointF(c.device / c.ratio, c.device / c.ratio), c.ratio);
    EXPECT_EQ(skin, QPoint(c.skin, c.skin)) << "device " << c.device << " at " << c.ratio;
  }
}

}  // namespace
}  // namespace qv
