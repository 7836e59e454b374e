// skin_description_graphics.cpp  the graphic part of a loaded skin: surfaces, shape,
// composition, the element under the mouse and the mouse entry points.
#include <QPainter>
#include <cmath>
#include <optional>

#include "base/trace_log.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_description.h"
#include "skin/skin_keywords.h"
#include "skin/skin_messages.h"
#include "skin/skin_package.h"
#include "skin/skin_picture.h"
#include "skin/skin_tracker.h"
#include "skin/skin_window.h"
#include "skin/window_shape.h"

namespace qv {
namespace {

// Turns a skin package into a map and a background surface, composes them with the elements into a
// target image, and routes mouse and key events. The background sets the skin's width and height;
// the map is not shown but read for its colours. Loading comes first, since painting, the window
// shape and hit testing all work from those surfaces. An active tracker gets an event before hit
// testing is tried, and is ended once it reports itself finished.
constexpr int kScreenDpi = 96;

// Decodes a member into a surface of the picture's pixel size.
bool LoadSurface(SkinPackage& package, const std::string& name, bool isMap, QImage& surface) {
  const char* data = nullptr;
  std::size_t length = 0;
  if (!package.GetFile(name, data, length)) {
    TraceLog(kTraceError, "fail to get data %s.", name.c_str());
    return false;
  }
  SkinPicture picture;
  if (!picture.LoadFromBytes(data, length)) {
    if (isMap) TraceLog(kTraceError, "fail to load data %s( %d ).", name.c_str(), static_cast<int>(length));
    else TraceLog(kTraceError, "fail to load data %s.", name.c_str());
    return false;
  }
  // Done before the size is read, so the surface and the drawing rectangle both use the adjusted
  // picture's size.
  picture.AdjustToDevice(kScreenDpi, kScreenDpi);
  // A fresh compatible bitmap is black; the picture is drawn over it in its own size.
  surface = QImage(picture.width(), picture.height(), QImage::Format_RGB32);
  // QImage leaves new pixels uninitialised, so without this fill transparent parts of the picture
  // would show random values.
  surface.fill(Qt::black);
  QPainter painter(&surface);
  picture.Draw(painter, QRect(0, 0, picture.width(), picture.height()));
  return true;
}

}  // namespace

int SkinDescription::LoadImages() {
  const std::optional<std::string> path = GetCurrentSkinPath();
  if (!path) {
    TraceLog(kTraceError, "where is the files.");
    TraceLog(kTraceError, "fail to create dc %x  : %x", background_.isNull() ? 0u : 1u,
             map_.IsNull() ? 0u : 1u);
    return 0;
  }
  SkinPackage package;
  package.Open(*path);
  return LoadImages(package);
}

// The two surfaces load independently: a failed one is logged and leaves the earlier surface in
// place, and the other is still tried. The package is closed on return, even when the caller
// opened it.
int SkinDescription::LoadImages(SkinPackage& package) {
  QImage mapSurface;
  if (LoadSurface(package, mapImageName_, true, mapSurface)) map_ = SkinMap(mapSurface);
  QImage backgroundSurface;
  if (LoadSurface(package, backgroundImageName_, false, backgroundSurface)) {
    // Assigned before the loop below, because each element is handed background_ when it loads its
    // own images.
    background_ = backgroundSurface;
    width_ = background_.width();
    height_ = background_.height();
    for (const auto& group : groups_)
      for (const auto& element : group->elements()) element->LoadImages(package, background_);
  }
  package.Close();
  // This tests the members, not the outcome of this load, so surfaces kept from an earlier load
  // also count as success.
  if (background_.isNull() || map_.IsNull()) {
    // The surfaces' identities: 1 for one that exists.
    TraceLog(kTraceError, "fail to create dc %x  : %x", background_.isNull() ? 0u : 1u,
             map_.IsNull() ? 0u : 1u);
    return 0;
  }
  return 1;
}

// Without a current skin path there is no package to ask, so the shape comes from the loaded map
// alone.
QRegion SkinDescription::WindowShape() {
  const std::optional<std::string> path = GetCurrentSkinPath();
  if (!path) return WindowShapeFromMap();
  SkinPackage package;
  package.Open(*path);
  return WindowShape(package);
}

// A region stored in the package wins over the map. The map is used when the member is absent,
// cannot be read or is refused; only the refusal is logged here.
QRegion SkinDescription::WindowShape(SkinPackage& package) const {
  if (package.HasMember(kWindowRegionMember)) {
    const char* data = nullptr;
    std::size_t length = 0;
    if (package.GetFile(kWindowRegionMember, data, length)) {
      std::string refusal;
      if (std::optional<QRegion> region = RegionFromData(data, length, &refusal)) return *region;
      TraceLog(kTraceError, "%s refused (%s), so the shape comes from the map",
               kWindowRegionMember, refusal.c_str());
    }
  }
  return WindowShapeFromMap();
}

QRegion SkinDescription::WindowShapeFromMap() const {
  return RegionFromMap(map_, width_, height_, backgroundColor_);
}

void SkinDescription::Paint(QImage& target) { Paint(target, 1.0); }

void SkinDescription::Paint(QImage& target, double devicePixelRatio) {
  const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  const QSize device(static_cast<int>(std::ceil(width_ * ratio - 1e-6)),
                     static_cast<int>(std::ceil(height_ * ratio - 1e-6)));
  if (target.size() != device || target.format() != QImage::Format_RGB32)
    target = QImage(device, QImage::Format_RGB32);
  if (target.isNull()) return;
  target.setDevicePixelRatio(ratio);
  QPainter painter(&target);
  Paint(painter, ratio != 1.0);
}

void SkinDescription::Paint(QPainter& painter, bool scaled) {
  painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
  if (background_.isNull()) painter.fillRect(QRectF(0, 0, width_, height_), Qt::black);
  else if (scaled) painter.drawImage(QRectF(0, 0, width_, height_), background_);
  else painter.drawImage(QPoint(0, 0), background_);
  SkinCanvas canvas{painter};
  for (const auto& group : groups_) {
    if (!group->visible()) continue;
    for (const auto& element : group->elements()) element->Draw(canvas);
  }
}

// Finds the group whose key colour encloses the point vertically. It walks down and then up from
// the point to the first colour that differs from the one under it; both must be the same colour,
// which is then looked up as the key. With height 20 and y 10, it compares rows 11 to 18 and then
// 9 to 1. A point with no other colour on one side, or with different ones, belongs to no group.
SkinGroup* SkinDescription::FindGroupAt(int x, int y) const {
  if (map_.IsNull() || !map_.Contains(x, y)) return nullptr;
  // The smaller height keeps the scan inside both the map and the skin.
  const int bottom = std::min(height_, map_.height());
  const unsigned here = map_.RgbAt(x, y);
  // The first other colour below (the last row is never compared) and above (nor row 0).
  std::optional<unsigned> below;
  for (int row = y + 1; row <= bottom - 2; ++row) {
    const unsigned colour = map_.RgbAt(x, row);
    if (colour != here) {
      below = colour;
      break;
    }
  }
  if (!below) return nullptr;
  std::optional<unsigned> above;
  for (int row = std::min(y - 1, bottom - 1); row >= 1; --row) {
    const unsigned colour = map_.RgbAt(x, row);
    if (colour != here) {
      above = colour;
      break;
    }
  }
  if (!above || *above != *below) return nullptr;
  SkinGroup* group = FindGroupByKeyColor(SkinColorFromRgb(*above));
  if (!group || !group->visible()) return nullptr;
  return group;
}

// Within the group, the first element in list order that accepts the point wins, even if a later
// one overlaps it.
SkinElement* SkinDescription::FindElementAt(int x, int y) const {
  SkinGroup* group = FindGroupAt(x, y);
  if (!group) return nullptr;
  for (const auto& element : group->elements())
    if (element->HitTest(map_, x, y)) return element.get();
  return nullptr;
}

namespace {

// Ends the active tracker when its last event finished it.
void SettleTracker() {
  // The tracker is looked up afresh instead of being passed in, so one that was started during the
  // event is settled as well.
  if (SkinTracker* tracker = ActiveSkinTracker(); tracker && tracker->finished())
    FinishSkinTracking();
}

void ShowArrow() {
  if (SkinWindow* window = CurrentSkinWindow()) window->ShowCursor(SkinCursor::Arrow);
}

}  // namespace

// The result tells whether a tracker or an element took the click; false means the point hit no
// element.
bool SkinDescription::OnLButtonDown(int x, int y) {
  if (SkinTracker* tracker = ActiveSkinTracker()) {
    tracker->OnLButtonDown(map_, x, y);
    SettleTracker();
    return true;
  }
  // Runs before the lookup, so a click on an empty part of the skin also takes the focus away.
  DropElementFocus();
  SkinElement* element = FindElementAt(x, y);
  if (!element) return false;
  element->OnLButtonDown(map_, x, y);
  SettleTracker();
  return true;
}

bool SkinDescription::OnLButtonUp(int x, int y) {
  if (SkinTracker* tracker = ActiveSkinTracker()) {
    tracker->OnLButtonUp(map_, x, y);
    SettleTracker();
    return true;
  }
  SkinElement* element = FindElementAt(x, y);
  if (!element) return false;
  // Elements of the ad group also announce the click by a message carrying the element's address
  // as an integer. It is posted before the element handles the release itself.
  if (element->groupId() == kGroupAd)
    PostSkinMessage(kElementClicked, reinterpret_cast<std::uintptr_t>(element), 0);
  element->OnLButtonUp(x, y);
  return true;
}

bool SkinDescription::OnMouseMove(int x, int y) {
  if (SkinTracker* tracker = ActiveSkinTracker()) {
    tracker->OnMouseMove(map_, x, y);
    SettleTracker();
    return true;
  }
  SkinElement* element = FindElementAt(x, y);
  if (!element) {
    // Puts the arrow back when the pointer is over no element, in case an element had set another
    // cursor.
    ShowArrow();
    return false;
  }
  element->OnMouseMove(map_, x, y);
  SettleTracker();
  return true;
}

void SkinDescription::OnMouseLeave() {
  if (SkinTracker* tracker = ActiveSkinTracker()) {
    // The point (-1, -1) lies off the map, so the tracker sees the pointer as being outside its
    // element.
    tracker->OnMouseMove(map_, -1, -1);
    SettleTracker();
  }
}

bool SkinDescription::OnCharacter(char c) {
  SkinTracker* tracker = ActiveSkinTracker();
  if (!tracker) return false;
  // The answer is stored before settling, because settling may end the tracker.
  const bool consumed = tracker->OnCharacter(c);
  SettleTracker();
  return consumed;
}

bool SkinDescription::OnKey(int qtKey, bool control) {
  SkinTracker* tracker = ActiveSkinTracker();
  if (!tracker) return false;
  const bool consumed = tracker->OnKey(qtKey, control);
  SettleTracker();
  return consumed;
}

void SkinDescription::OnTrackingTimer() {
  if (SkinTracker* tracker = ActiveSkinTracker()) {
    tracker->OnTimer();
    SettleTracker();
  }
}

void SkinDescription::OnCaptureLost() {
  if (SkinTracker* tracker = ActiveSkinTracker()) {
    // Tracking ends here without asking finished(), since the tracker can no longer rely on
    // receiving the mouse.
    tracker->OnCaptureLost();
    FinishSkinTracking();
  }
}

void SkinDescription::ReloadGroupImages(SkinGroup& group) {
  const std::optional<std::string> path = GetCurrentSkinPath();
  if (!path) return;
  SkinPackage package;
  package.Open(*path);
  ReloadGroupImages(group, package);
}

// Reloads only the elements' images; the map and background stay as they are, and the current
// background is passed on. Nothing is repainted here, and the package is closed on return.
void SkinDescription::ReloadGroupImages(SkinGroup& group, SkinPackage& package) {
  for (const auto& element : group.elements()) element->LoadImages(package, background_);
  package.Close();
}

}  // namespace qv
