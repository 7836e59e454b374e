// skin_drop_down_window.cpp
#include "skin/widgets/skin_drop_down_window.h"

#include <QPainter>

#include "skin/drop_down_list.h"
#include "skin/widgets/skin_drop_down_accessible.h"

namespace qv {

// Shows an open list as a borderless top window that takes no focus, painting it through the
// borrowed list pointer. Show and Refresh store that pointer, repaint and announce the lit row;
// Close drops it, so the list must stay alive until then. Accessible row objects are made on
// demand and live in Qt's registry, with only their ids kept here.
SkinDropDownWindow::SkinDropDownWindow(QWidget* parent, const QString& name, bool menu)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowStaysOnTopHint),
      menu_(menu) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAccessibleName(name);
}

SkinDropDownWindow::~SkinDropDownWindow() { ForgetRows(); }

void SkinDropDownWindow::Show(const DropDownList& list, const QPoint& globalTopLeft) {
  list_ = &list;
  setGeometry(QRect(globalTopLeft, list.geometry().size()));
  show();
  update();
  if (QAccessible::isActive() && menu_) {
    QAccessibleEvent start(this, QAccessible::PopupMenuStart);
    QAccessible::updateAccessibility(&start);
  }
  TellHighlight();
}

void SkinDropDownWindow::Refresh(const DropDownList& list) {
  list_ = &list;
  update();
  TellHighlight();
}

void SkinDropDownWindow::Close() {
  // A second Close finds no list and so announces no second menu end.
  if (list_ && QAccessible::isActive() && menu_) {
    QAccessibleEvent end(this, QAccessible::PopupMenuEnd);
    QAccessible::updateAccessibility(&end);
  }
  ForgetRows();
  list_ = nullptr;
  hide();
}

QAccessibleInterface* SkinDropDownWindow::RowInterface(int row) {
  if (!list_ || row < 0 || row >= list_->rowCount()) return nullptr;
  if (rowIds_.size() < static_cast<std::size_t>(list_->rowCount()))
    rowIds_.resize(static_cast<std::size_t>(list_->rowCount()), 0);
  QAccessible::Id& id = rowIds_[static_cast<std::size_t>(row)];
  // Qt may have dropped the object behind a stored id; the row then gets a new one under a new id.
  if (id)
    if (QAccessibleInterface* known = QAccessible::accessibleInterface(id)) return known;
  auto* made = new SkinDropDownRowAccessible(this, row);
  id = QAccessible::registerAccessibleInterface(made);
  return made;
}

// The lit row is what a screen reader speaks: it takes the focus and the selection.
void SkinDropDownWindow::TellHighlight() {
  const int lit = list_ ? list_->highlighted() : -1;
  if (lit == toldHighlight_) return;
  toldHighlight_ = lit;
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* row = RowInterface(lit);
  // With nothing lit, -1 is recorded but not announced, so going from row 2 to none and back to 2
  // announces row 2 again.
  if (!row) return;
  QAccessibleEvent focus(row, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
  QAccessibleEvent selection(row, QAccessible::Selection);
  QAccessible::updateAccessibility(&selection);
}

void SkinDropDownWindow::ForgetRows() {
  for (QAccessible::Id id : rowIds_)
    if (id && QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
  rowIds_.clear();
  // Without this reset, a next list opening on the same row number would go unannounced.
  toldHighlight_ = -1;
}

void SkinDropDownWindow::paintEvent(QPaintEvent*) {
  if (!list_) return;
  QPainter painter(this);
  list_->Paint(painter);
}

}  // namespace qv
