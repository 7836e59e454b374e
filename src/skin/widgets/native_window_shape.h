// native_window_shape.h  a window's shape in device pixels, set on the native window where
// the window system takes one (X11). Qt's own masks are logical and each of their
// rectangles is rounded on its own, so at a fractional scale an edge can land a device
// pixel away from the scaled picture.
#pragma once

class QRegion;
class QWindow;

namespace qv {

// Whether SetNativeWindowShape can work in this program (an X server with the shape
// extension, and the support built in).
bool CanSetNativeWindowShape();

// Sets `devicePixels` as the shape of `window`'s native window, replacing what Qt set from
// the window's logical mask. False, and nothing changed, when it cannot (see above, or the
// window has no native window yet, or the region is empty).
bool SetNativeWindowShape(QWindow& window, const QRegion& devicePixels);

}  // namespace qv
