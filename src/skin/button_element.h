// button_element.h  the button family: button, two-state button, skin-switch button.
#pragma once

#include <string>

#include "skin/skin_element.h"
#include "skin/skin_picture.h"

namespace qv {

class ButtonElement : public SkinElement {
 public:
  enum State : int { kPressed = 1, kInside = 2, kOutside = 4, kReleased = 8 };

  ButtonElement(int groupId, int elementId, int kind = 1) : SkinElement(groupId, elementId, kind) {}

  void LoadImages(SkinPackage& package, const QImage& background) override;
  void Draw(SkinCanvas& canvas) override;
  bool HitTest(const SkinMap& map, int x, int y) const override;
  void OnLButtonDown(const SkinMap& map, int x, int y) override;
  void OnMouseMove(const SkinMap& map, int x, int y) override;
  void SetImage(int role, const std::string& fileName) override;

  int state() const { return state_; }
  void setState(int state) { state_ = state; }
  // Lit from outside, while the matching keyboard key is typed.
  bool lit() const { return lit_; }
  void SetLit(bool lit);

  const std::string& imageName(int role) const;
  const SkinPicture& pressedPicture() const { return pressed_; }
  const SkinPicture& hoverPicture() const { return hover_; }

 protected:
  // The key-colour test every kind of the family shares.
  bool KeyColorHit(const SkinMap& map, int x, int y) const;
  void DrawButton(SkinCanvas& canvas);
  // Begins the press or hover tracking of this button; nothing when the capture is taken.
  void TrackPress(bool byPress);
  void StoreImageName(int role, const std::string& fileName);

 private:
  int state_ = 0;
  bool lit_ = false;
  std::string names_[6];
  SkinPicture pressed_;
  SkinPicture hover_;
};

// Two-state button: three more pictures for the toggled state, which the main window sets.
class DButtonElement : public ButtonElement {
 public:
  DButtonElement(int groupId, int elementId) : ButtonElement(groupId, elementId, 6) {}

  void LoadImages(SkinPackage& package, const QImage& background) override;
  void Draw(SkinCanvas& canvas) override;
  bool HitTest(const SkinMap& map, int x, int y) const override;
  void SetToggleImage(int role, const std::string& fileName) override;

  bool toggled() const { return toggled_; }
  void SetToggled(bool toggled);

 private:
  bool toggled_ = false;
  SkinPicture toggledUp_;
  SkinPicture toggledPressed_;
  SkinPicture toggledHover_;
};

// Skin-switch button: names the sibling package its click switches to.
class SkinChangeElement : public ButtonElement {
 public:
  static constexpr std::size_t kSkinNameCapacity = 23;
  SkinChangeElement(int groupId, int elementId) : ButtonElement(groupId, elementId, 7) {}

  void SetSkinName(const std::string& skinName) override;
  std::optional<std::string> GetSkinName() const override { return skinName_; }

 private:
  std::string skinName_;
};

}  // namespace qv
