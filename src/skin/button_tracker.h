// button_tracker.h  the press and hover tracking of a button.
#pragma once

#include "skin/skin_tracker.h"

namespace qv {

class ButtonElement;

// Started by a press or by hovering. While pressed: the pressed image inside, nothing
// outside, a click only on a release inside. Hovering ends when the pointer leaves. A
// typed character cancels the click and goes on to the main window.
class ButtonTracker : public SkinTracker {
 public:
  ButtonTracker(ButtonElement& button, bool byPress) : button_(button), byPress_(byPress) {}

  const SkinElement* Element() const override;
  void Start() override;
  void OnLButtonDown(const SkinMap& map, int x, int y) override;
  void OnLButtonUp(const SkinMap& map, int x, int y) override;
  void OnMouseMove(const SkinMap& map, int x, int y) override;
  bool OnCharacter(char c) override;
  void Report() override;

 private:
  ButtonElement& button_;
  bool byPress_;
  bool clicked_ = false;
};

}  // namespace qv
