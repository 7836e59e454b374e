// skin_drop_down_window.cpp
#include "skin/widgets/skin_drop_down_window.h"

#include <QPainter>

#include "skin/drop_down_list.h"

namespace qv {

SkinDropDownWindow::SkinDropDownWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void SkinDropDownWindow::Show(const DropDownList& list, const QPoint& globalTopLeft) {
  list_ = &list;
  setGeometry(QRect(globalTopLeft, list.geometry().size()));
  show();
  update();
}

void SkinDropDownWindow::Refresh(const DropDownList& list) {
  list_ = &list;
  update();
}

void SkinDropDownWindow::Close() {
  list_ = nullptr;
  hide();
}

void SkinDropDownWindow::paintEvent(QPaintEvent*) {
  if (!list_) return;
  QPainter painter(this);
  list_->Paint(painter);
}

}  // namespace qv
