// skin_tooltip_window.h  the element tooltip: a pop-up that never takes the focus.
#pragma once

#include <QWidget>
#include <string>

#include "skin/skin_tooltip.h"

namespace qv {

class SkinTooltipWindow : public QWidget {
 public:
  // Created hidden, 100 x 100.
  explicit SkinTooltipWindow(QWidget* parent);
  // Moves and sizes the window for the text at (x, y) in screen coordinates and repaints.
  void ShowText(int x, int y, const std::string& text);
  void ShowStringId(int x, int y, int stringId);
  void ShowTip();
  void HideTip();
  const SkinTooltip& tooltip() const { return tooltip_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SkinTooltip tooltip_;
};

}  // namespace qv
