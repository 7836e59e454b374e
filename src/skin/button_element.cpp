// button_element.cpp  a button at rest draws nothing: the background shows it.
#include "skin/button_element.h"

#include <QPainter>

#include "skin/skin_messages.h"
#include "skin/button_tracker.h"
#include "skin/skin_images.h"
#include "skin/skin_keywords.h"
#include "skin/skin_map.h"
#include "skin/skin_window.h"

namespace qv {
namespace {

// Implements the buttons of a skin and the tracking of the pointer over them. A press or a move on
// an element starts a ButtonTracker, which from then on updates the button's state bits, asks for
// repaints and, on a release inside, reports the click. Drawing only reads those bits to choose a
// picture. The two-state button adds a second set of pictures, and the skin-switch button a
// package name.
bool HasAttr(int attr, int code) { return (attr & code) != 0; }

void ShowCursor(SkinCursor cursor) {
  if (SkinWindow* window = CurrentSkinWindow()) window->ShowCursor(cursor);
}

}  // namespace

// ---- button

void ButtonElement::StoreImageName(int role, const std::string& fileName) {
  const std::optional<std::string> name =
      ResolveImageName(kind(), role, groupId(), elementId(), fileName);
  // Roles 1 to 5 index names_ directly, which is why the array has six entries and entry 0 stays
  // unused.
  if (!name || role < 1 || role > 5) return;
  names_[role] = name->substr(0, kImageNameCapacity);
}

void ButtonElement::SetImage(int role, const std::string& fileName) {
  if (role == kImagePressed || role == kImageHover) StoreImageName(role, fileName);
}

const std::string& ButtonElement::imageName(int role) const {
  // The result is a reference, so the empty answer must outlive the call.
  static const std::string none;
  return role >= 1 && role <= 5 ? names_[role] : none;
}

void ButtonElement::LoadImages(SkinPackage& package, const QImage&) {
  if (HasAttr(attr(), kAttrNoAction | kAttrNoEffect)) return;
  if (HasAttr(attr(), kAttrNormal | kAttrHover)) {
    if (LoadPackagePicture(package, names_[kImagePressed], pressed_)) {
      // The pressed picture sets the element's size; the hover picture does not affect it.
      setWidth(pressed_.width());
      setHeight(pressed_.height());
    }
  }
  if (HasAttr(attr(), kAttrHover)) LoadPackagePicture(package, names_[kImageHover], hover_);
}

void ButtonElement::DrawButton(SkinCanvas& canvas) {
  if (HasAttr(attr(), kAttrNoAction | kAttrNoEffect)) return;
  if (HasAttr(attr(), kAttrNormal | kAttrHover)) {
    const bool pressed = state_ & kPressed;
    const bool inside = state_ & kInside;
    const bool outside = state_ & kOutside;
    // Right after a press the state is kPressed alone, which counts as inside. Pressed and dragged
    // out is 1 | 4 = 5 and draws nothing; hovering is 2 and draws the hover picture.
    if (pressed && (inside || !outside)) pressed_.Draw(canvas.painter, Rect());
    else if (inside && !pressed) hover_.Draw(canvas.painter, Rect());
  }
  if (lit_) pressed_.Draw(canvas.painter, Rect());
}

void ButtonElement::Draw(SkinCanvas& canvas) { DrawButton(canvas); }

bool ButtonElement::KeyColorHit(const SkinMap& map, int x, int y) const {
  return MapHitsKeyColor(map, x, y, keyColor());
}

bool ButtonElement::HitTest(const SkinMap& map, int x, int y) const {
  // Elements of kind kKindList stay hittable even with kAttrNoAction.
  if (kind() != kKindList && HasAttr(attr(), kAttrNoAction)) return false;
  return KeyColorHit(map, x, y);
}

void ButtonElement::OnLButtonDown(const SkinMap&, int, int) {
  if (HasAttr(attr(), kAttrNoAction)) return;
  state_ = kPressed;
  TrackPress(true);
}

void ButtonElement::OnMouseMove(const SkinMap&, int, int) {
  if (HasAttr(attr(), kAttrNoAction)) return;
  // A held press survives the move; any other state is replaced by plain hovering.
  state_ = (state_ & kPressed) ? (state_ | kInside) : kInside;
  TrackPress(false);
}

void ButtonElement::TrackPress(bool byPress) {
  BeginSkinTracking(std::make_unique<ButtonTracker>(*this, byPress));
}

void ButtonElement::SetLit(bool lit) {
  if (lit_ == lit) return;
  lit_ = lit;
  Invalidate();
}

// ---- tracking

const SkinElement* ButtonTracker::Element() const { return &button_; }

void ButtonTracker::Start() {
  button_.Invalidate();
  ShowCursor(SkinCursor::Hand);
}

void ButtonTracker::OnLButtonDown(const SkinMap&, int, int) {
  // Hovering turned into a press.
  if (button_.groupId() != kGroupDialButtons) DropElementFocus();
  button_.setState(ButtonElement::kPressed);
  // From here on leaving the button no longer ends the tracking, as it does for a hover.
  byPress_ = true;
  button_.Invalidate();
}

void ButtonTracker::OnMouseMove(const SkinMap& map, int x, int y) {
  const int state = button_.state();
  const bool pressed = state & ButtonElement::kPressed;
  if (!button_.HitTest(map, x, y)) {
    // Leaving while pressed turns 1 | 2 = 3 into 5. Coming back gives 5 | 2 = 7, where kOutside is
    // still set, but DrawButton tests kInside first and shows the pressed picture again.
    button_.setState(pressed ? ((state & ~ButtonElement::kInside) | ButtonElement::kOutside)
                             : ButtonElement::kOutside);
    ShowCursor(SkinCursor::Arrow);
    button_.Invalidate();
    if (!byPress_) Finish();
    return;
  }
  button_.setState(pressed ? (state | ButtonElement::kInside) : ButtonElement::kInside);
  ShowCursor(SkinCursor::Hand);
  button_.Invalidate();
}

void ButtonTracker::OnLButtonUp(const SkinMap& map, int x, int y) {
  button_.setState(ButtonElement::kReleased);
  button_.Invalidate();
  // The release position alone decides the click, so dragging out and back in still counts.
  clicked_ = button_.HitTest(map, x, y);
  ShowCursor(SkinCursor::Hand);
  Finish();
}

bool ButtonTracker::OnCharacter(char) {
  // Passed on to the main window; the click is off.
  Finish();
  return false;
}

void ButtonTracker::Report() {
  // The handler may replace the whole skin: nothing of the button is touched afterwards.
  if (clicked_)
    SendSkinMessage(kElementClicked, reinterpret_cast<std::uintptr_t>(&button_), 0);
}

// ---- two-state button

void DButtonElement::SetToggleImage(int role, const std::string& fileName) {
  if (role >= kImageToggledUp && role <= kImageToggledHover) StoreImageName(role, fileName);
}

void DButtonElement::LoadImages(SkinPackage& package, const QImage& background) {
  // The order must follow the role values from kImageToggledUp to kImageToggledHover, because the
  // role minus the first one is the index.
  SkinPicture* pictures[] = {&toggledUp_, &toggledPressed_, &toggledHover_};
  for (int role = kImageToggledUp; role <= kImageToggledHover; ++role) {
    SkinPicture& picture = *pictures[role - kImageToggledUp];
    if (imageName(role).empty()) continue;
    if (LoadPackagePicture(package, imageName(role), picture)) {
      setWidth(picture.width());
      setHeight(picture.height());
    }
  }
  // Runs last, so the size of the normal pressed picture, when it loads, replaces the size taken
  // from the toggled pictures.
  ButtonElement::LoadImages(package, background);
}

void DButtonElement::Draw(SkinCanvas& canvas) {
  if (!toggled_) {
    DrawButton(canvas);
    return;
  }
  if (state() & kPressed) toggledPressed_.Draw(canvas.painter, Rect());
  else if (!(state() & kInside)) toggledUp_.Draw(canvas.painter, Rect());
  else if (!toggledHover_.Draw(canvas.painter, Rect())) toggledUp_.Draw(canvas.painter, Rect());
}

bool DButtonElement::HitTest(const SkinMap& map, int x, int y) const {
  // Both ends of the rectangle count.
  if (x < this->x() || x > this->x() + width() || y < this->y() || y > this->y() + height())
    return false;
  // The rectangle is checked first, so a matching key colour elsewhere on the map does not hit
  // this button. Unlike the plain button, kAttrNoAction is not consulted.
  return KeyColorHit(map, x, y);
}

void DButtonElement::SetToggled(bool toggled) {
  // Setting the same state again causes neither a repaint nor a change notification.
  if (toggled_ == toggled) return;
  toggled_ = toggled;
  Invalidate();
  NotifyElementChanged(*this);
}

// ---- skin-switch button

void SkinChangeElement::SetSkinName(const std::string& skinName) {
  skinName_ = skinName.substr(0, kSkinNameCapacity);
}

}  // namespace qv
