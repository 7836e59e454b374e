// native_window_shape.cpp  the X shape extension through Qt's own Xlib display; everything
// else keeps Qt's logical masks.
#include "skin/widgets/native_window_shape.h"

#include <QGuiApplication>
#include <QRect>
#include <QRegion>
#include <QWindow>
#include <limits>
#include <vector>

// Xlib's macros (None, Bool, ...) clash with Qt's names: its headers come last.
#ifdef QV_HAVE_XSHAPE
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#endif

namespace qv {

#ifdef QV_HAVE_XSHAPE
namespace {

Display* ShapingDisplay() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return nullptr;
  int eventBase = 0;
  int errorBase = 0;
  return XShapeQueryExtension(display, &eventBase, &errorBase) ? display : nullptr;
}

bool Fits(const QRect& rect) {
  constexpr int kShortMin = std::numeric_limits<short>::min();
  constexpr int kShortMax = std::numeric_limits<short>::max();
  return rect.left() >= kShortMin && rect.top() >= kShortMin && rect.right() <= kShortMax &&
         rect.bottom() <= kShortMax;
}

}  // namespace

bool CanSetNativeWindowShape() { return ShapingDisplay() != nullptr; }

bool SetNativeWindowShape(QWindow& window, const QRegion& devicePixels) {
  if (devicePixels.isEmpty() || !window.handle()) return false;
  Display* display = ShapingDisplay();
  if (!display) return false;
  std::vector<XRectangle> rects;
  rects.reserve(static_cast<std::size_t>(devicePixels.rectCount()));
  for (const QRect& rect : devicePixels) {
    if (!Fits(rect)) return false;
    rects.push_back({static_cast<short>(rect.x()), static_cast<short>(rect.y()),
                     static_cast<unsigned short>(rect.width()),
                     static_cast<unsigned short>(rect.height())});
  }
  // QRegion keeps its rectangles banded, in y-x order, as the server may be told.
  XShapeCombineRectangles(display, static_cast<::Window>(window.winId()), ShapeBounding, 0, 0,
                          rects.data(), static_cast<int>(rects.size()), ShapeSet, YXBanded);
  XFlush(display);
  return true;
}

#else

bool CanSetNativeWindowShape() { return false; }

bool SetNativeWindowShape(QWindow&, const QRegion&) { return false; }

#endif

}  // namespace qv
