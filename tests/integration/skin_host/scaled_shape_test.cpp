// A shaped skin window on a real X server at the scale the run sets (QT_SCALE_FACTOR): on
// the screen, a device pixel of the window shows the skin's picture exactly when the skin
// pixel under its centre lies in the skin's shape, the same rule the hit tests and the
// scaled picture follow; no edge sits a device pixel in or out of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <sstream>
#include <string>

#include "qt_application_environment.h"
#include "skin/skin_scale.h"
#include "skin/widgets/skin_host_widget.h"
#include "skin_fixture.h"

namespace qv {
namespace {

using testing_support::FilledImage;
using testing_support::FixtureSkin;
using testing_support::LoadedSkin;

constexpr int kWidth = 47;
constexpr int kHeight = 43;
constexpr QRgb kPicture = 0xff00c800;
// Placed where every ratio of the runs puts the window on a whole device pixel.
constexpr int kPlace = 40;

// An ellipse with a notch and a block of odd edges; two pixels clear of the skin's sides,
// so the scaled picture's own border never comes into it.
FixtureSkin ShapedSkin() {
  FixtureSkin skin;
  skin.map = FilledImage(kWidth, kHeight, 0xffffffff);
  QPainter painter(&skin.map);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 200));
  painter.drawEllipse(QRect(3, 2, 29, 25));
  painter.fillRect(QRect(15, 9, 3, 5), Qt::white);
  painter.fillRect(QRect(21, 27, 21, 13), QColor(0, 0, 200));
  painter.fillRect(QRect(27, 31, 5, 3), Qt::white);
  painter.end();
  skin.background = FilledImage(kWidth, kHeight, kPicture);
  skin.description = "<xml><group id=\"dialbuttons\"><color>0xc8</color></group></xml>";
  return skin;
}

// The device pixels of the window's screen area where what shows is not what the shape
// and the picture say, the first few of them described in `first`.
int PixelsOffTheShape(const QWidget& window, const QRegion& shape, std::string& first) {
  const double ratio = window.devicePixelRatioF();
  const QImage screen = window.screen()->grabWindow(0).toImage().convertToFormat(
      QImage::Format_RGB32);
  const int originX = static_cast<int>(std::lround(kPlace * ratio));
  const int originY = static_cast<int>(std::lround(kPlace * ratio));
  const int deviceWidth = static_cast<int>(std::ceil(kWidth * ratio - 1e-6));
  const int deviceHeight = static_cast<int>(std::ceil(kHeight * ratio - 1e-6));
  if (originX + deviceWidth + 2 > screen.width() || originY + deviceHeight + 2 > screen.height())
    return -1;
  int wrong = 0;
  std::ostringstream out;
  for (int dy = -2; dy < deviceHeight + 2; ++dy) {
    for (int dx = -2; dx < deviceWidth + 2; ++dx) {
      const bool inWindow = dx >= 0 && dy >= 0 && dx < deviceWidth && dy < deviceHeight;
      const QPoint skinPixel = SkinPixelAt(QPointF(dx / ratio, dy / ratio), ratio);
      const bool expected = inWindow && shape.contains(skinPixel);
      const bool shown = screen.pixel(originX + dx, originY + dy) == kPicture;
      if (shown == expected) continue;
      if (wrong++ < 8) out << " (" << dx << ", " << dy << ") " << (shown ? "shown" : "cut away");
    }
  }
  first = out.str();
  return wrong;
}

TEST(ScaledWindowShape, TheScreenShowsThePictureExactlyOnTheShapesDevicePixels) {
  LoadedSkin loaded(ShapedSkin().Build());
  ASSERT_EQ(loaded.loadResult(), 1);
  const QRegion shape = loaded.skin().WindowShape();
  ASSERT_FALSE(shape.isEmpty());

  // As the main window holds it: a frameless window with the host inside.
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  auto* host = new SkinHostWidget(&window);
  host->SetSkin(&loaded.skin());
  window.move(kPlace, kPlace);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(300);  // painted and flushed to the server
  std::string first;
  EXPECT_EQ(PixelsOffTheShape(window, shape, first), 0)
      << "device pixels off the shape at ratio " << window.devicePixelRatioF() << ":" << first;

  // Made topmost, as the "TOP WINDOW" setting does: the window system gets a new window.
  window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  window.move(kPlace, kPlace);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(300);
  EXPECT_EQ(PixelsOffTheShape(window, shape, first), 0)
      << "device pixels off the shape once topmost, at ratio " << window.devicePixelRatioF()
      << ":" << first;
}

TEST(DeviceRegion, EdgesGoToTheFirstDevicePixelWhoseCentreIsOnTheSkinPixel) {
  struct Case {
    double ratio;
    QRect skin;
    QRect device;
  } const cases[] = {
      {1, QRect(1, 2, 3, 4), QRect(1, 2, 3, 4)},
      {2, QRect(1, 2, 3, 4), QRect(2, 4, 6, 8)},
      {1.5, QRect(1, 1, 1, 1), QRect(1, 1, 2, 2)},   // skin pixel 1 shows on device 1 and 2
      {1.5, QRect(2, 3, 1, 2), QRect(3, 4, 1, 3)},   // 2 on 3; 3 and 4 on 4, 5 and 6
      {1.25, QRect(2, 2, 2, 2), QRect(2, 2, 3, 3)},  // 2 on 2 and 3, 3 on 4
  };
  for (const Case& c : cases) {
    const QRegion device = DeviceRegion(QRegion(c.skin), c.ratio);
    EXPECT_EQ(device, QRegion(c.device)) << "at " << c.ratio;
    for (int y = c.device.top() - 1; y <= c.device.bottom() + 1; ++y)
      for (int x = c.device.left() - 1; x <= c.device.right() + 1; ++x)
        EXPECT_EQ(device.contains(QPoint(x, y)),
                  c.skin.contains(SkinPixelAt(QPointF(x / c.ratio, y / c.ratio), c.ratio)))
            << "device (" << x << ", " << y << ") at " << c.ratio;
  }
}

}  // namespace
}  // namespace qv
