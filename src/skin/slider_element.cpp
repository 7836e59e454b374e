// slider_element.cpp  value and thumb offset in integer arithmetic, truncating.
#include "skin/slider_element.h"

#include <QPainter>
#include <algorithm>

#include "skin/skin_messages.h"
#include "skin/skin_images.h"
#include "skin/skin_image_names.h"
#include "skin/skin_map.h"
#include "skin/skin_tracker.h"
#include "skin/skin_window.h"

namespace qv {
namespace {

// Keeps a slider's thumb as a pixel offset along its track and derives the value from it, so the
// offset is the only position stored. LoadImages has to run before a value can take hold: it sets
// the travel, which is the track length less the thumb length, and until then the thumb stays at
// offset 0. A press hands the pointer to a SliderDrag tracker, whose moves go through MoveThumbTo
// and whose report tells the program of the release. Both SetValue and MoveThumbTo announce a
// change only when the pixel offset differs.
void ShowCursor(SkinCursor cursor) {
  if (SkinWindow* window = CurrentSkinWindow()) window->ShowCursor(cursor);
}

// Holds the slider by reference, so the slider must outlive the drag.
class SliderDrag : public SkinTracker {
 public:
  explicit SliderDrag(SliderElement& slider) : slider_(slider) {}
  const SkinElement* Element() const override { return &slider_; }
  void Start() override { ShowCursor(SkinCursor::Hand); }
  void OnLButtonDown(const SkinMap&, int, int) override {}
  void OnMouseMove(const SkinMap&, int x, int y) override { Move(x, y); }
  // Moves first, so the release point counts even if no move event came before it.
  void OnLButtonUp(const SkinMap&, int x, int y) override {
    Move(x, y);
    Finish();
  }
  void Report() override {
    SendSkinMessage(kSliderReleased, reinterpret_cast<std::uintptr_t>(&slider_),
                    slider_.elementId());
  }

 private:
  void Move(int x, int y) {
    slider_.MoveThumbTo(x, y);
    if (SkinWindow* window = CurrentSkinWindow()) window->InvalidateAll();
  }
  SliderElement& slider_;
};

}  // namespace

// An unresolved name leaves the current one in place, and roles other than pressed and hover are
// ignored.
void SliderElement::SetImage(int role, const std::string& fileName) {
  const std::optional<std::string> name =
      ResolveImageName(kind(), role, groupId(), elementId(), fileName);
  if (!name) return;
  if (role == kImagePressed) thumbName_ = name->substr(0, kImageNameCapacity);
  else if (role == kImageHover) trackName_ = name->substr(0, kImageNameCapacity);
}

void SliderElement::LoadImages(SkinPackage& package, const QImage&) {
  // An image never named gets its standard name, as an empty value does.
  if (thumbName_.empty()) SetImage(kImagePressed, "");
  if (trackName_.empty()) SetImage(kImageHover, "");
  // The thumb comes before the travel because its size becomes the element's size, which the
  // travel subtracts. If it fails to load, the earlier size stays.
  if (LoadPackagePicture(package, thumbName_, thumb_)) {
    setWidth(thumb_.width());
    setHeight(thumb_.height());
  }
  LoadPackagePicture(package, trackName_, trackPicture_);
  track_ = QRect(x(), y(), trackPicture_.width(), trackPicture_.height());
  // A track 100 wide with a thumb 12 wide gives a travel of 88.
  travel_ = vertical() ? trackPicture_.height() - height() : trackPicture_.width() - width();
  // A thumb longer than its track would give a negative travel, and std::clamp needs its upper
  // bound to be no less than its lower one.
  if (travel_ < 0) travel_ = 0;
  offset_ = std::clamp(offset_, 0, travel_);
}

void SliderElement::Draw(SkinCanvas& canvas) {
  trackPicture_.Draw(canvas.painter, track_);
  const QRect thumb = vertical() ? QRect(x(), y() + offset_, width(), height())
                                 : QRect(x() + offset_, y(), width(), height());
  thumb_.Draw(canvas.painter, thumb);
}

bool SliderElement::HitTest(const SkinMap& map, int x, int y) const {
  return MapHitsKeyColor(map, x, y, keyColor());
}

void SliderElement::SetValue(int value) {
  if (value < 0 || value > kMaximum) return;
  const long long travel = travel_;
  // With a travel of 88, value 32768 gives offset 44 horizontally, which GetValue reads back as
  // 32767. Vertically the scale is reversed, so the maximum lands at offset 0. The long long
  // product avoids overflow, which int would reach from a travel of 32769.
  const int offset = static_cast<int>(vertical() ? travel * (kMaximum - value) / kMaximum
                                                 : travel * value / kMaximum);
  if (offset == offset_) return;
  offset_ = offset;
  NotifyElementChanged(*this);
}

int SliderElement::GetValue() const {
  // A thumb as long as its track has one position; read it as the full value rather
  // than divide by nothing.
  if (travel_ <= 0) return kMaximum;
  const long long offset = offset_;
  return static_cast<int>(vertical() ? kMaximum - kMaximum * offset / travel_
                                     : kMaximum * offset / travel_);
}

void SliderElement::MoveThumbTo(int pointerX, int pointerY) {
  // With the track at 20, a thumb 12 wide and the pointer at 70, the position is 70 - 6 - 20 = 44.
  const int position = vertical() ? pointerY - height() / 2 - track_.y()
                                  : pointerX - width() / 2 - track_.x();
  const int offset = std::clamp(position, 0, travel_);
  if (offset == offset_) return;
  offset_ = offset;
  NotifyElementChanged(*this);
}

// The press alone leaves the thumb where it is; it goes to the pointer on the first move or on the
// release.
void SliderElement::OnLButtonDown(const SkinMap&, int, int) {
  BeginSkinTracking(std::make_unique<SliderDrag>(*this));
}

void SliderElement::OnMouseMove(const SkinMap&, int, int) { ShowCursor(SkinCursor::Hand); }

}  // namespace qv
