// skin_tooltip_window.cpp
#include "skin/widgets/skin_tooltip_window.h"

#include <QPainter>

namespace qv {

// Places and paints a tooltip that the tooltip object measures and draws. Setting the text only
// moves, sizes and repaints the window; ShowTip and HideTip alone change its visibility.
SkinTooltipWindow::SkinTooltipWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  resize(100, 100);
}

void SkinTooltipWindow::ShowText(int x, int y, const std::string& text) {
  // The returned rectangle becomes the window's geometry, replacing the initial size.
  setGeometry(tooltip_.ShowText(x, y, text));
  update();
}

void SkinTooltipWindow::ShowStringId(int x, int y, int stringId) {
  setGeometry(tooltip_.ShowStringId(x, y, stringId));
  update();
}

void SkinTooltipWindow::ShowTip() { show(); }
void SkinTooltipWindow::HideTip() { hide(); }

void SkinTooltipWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  tooltip_.Paint(painter, size());
}

}  // namespace qv
