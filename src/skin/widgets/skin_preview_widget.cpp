// skin_preview_widget.cpp
#include "skin/widgets/skin_preview_widget.h"

#include <QPainter>

namespace qv {

// Passes the record to the preview object and repaints, letting that object draw across the whole
// widget.
void SkinPreviewWidget::ShowSkin(SkinRecord* record) {
  preview_.ShowSkin(record);
  update();
}

void SkinPreviewWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  preview_.Paint(painter, rect());
}

}  // namespace qv
