// skin_drop_down_accessible.cpp
#include "skin/widgets/skin_drop_down_accessible.h"

#include <QWindow>

#include "skin/drop_down_list.h"
#include "skin/skin_fonts.h"
#include "skin/widgets/skin_drop_down_window.h"

namespace qv {

// ---- the pop-up

SkinDropDownAccessible::SkinDropDownAccessible(SkinDropDownWindow* window)
    : QAccessibleWidget(window, window->menu() ? QAccessible::PopupMenu : QAccessible::List) {}

// The constructor accepts only a SkinDropDownWindow, so the cast holds.
SkinDropDownWindow* SkinDropDownAccessible::dropDown() const {
  return static_cast<SkinDropDownWindow*>(widget());
}

int SkinDropDownAccessible::childCount() const {
  const DropDownList* list = dropDown()->list();
  // The window may have no list, in which case it has no children.
  return list ? list->rowCount() : 0;
}

QAccessibleInterface* SkinDropDownAccessible::child(int index) const {
  return dropDown()->RowInterface(index);
}

int SkinDropDownAccessible::indexOfChild(const QAccessibleInterface* child) const {
  // The cast below is valid only for a row object, so a child with a Qt object or another parent
  // is turned away first. Comparing parents by address works because Qt caches one interface for
  // each object.
  if (!child || child->object() || child->parent() != this) return -1;
  const int row = static_cast<const SkinDropDownRowAccessible*>(child)->row();
  // A row object can carry a number beyond the current list: row 5 of a list with 3 rows gives -1.
  return row < childCount() ? row : -1;
}

QAccessibleInterface* SkinDropDownAccessible::childAt(int x, int y) const {
  const DropDownList* list = dropDown()->list();
  if (!list) return nullptr;
  const QPoint local = dropDown()->mapFromGlobal(QPoint(x, y));
  // The window's corner corresponds to the list's top left, so adding that corner gives list
  // coordinates. With the list at (30, 40), the window point (5, 6) becomes (35, 46).
  return dropDown()->RowInterface(list->RowAt(local + list->geometry().topLeft()));
}

// The highlighted row counts as the focus, since rows are not widgets that could hold it.
QAccessibleInterface* SkinDropDownAccessible::focusChild() const {
  const DropDownList* list = dropDown()->list();
  return list ? dropDown()->RowInterface(list->highlighted()) : nullptr;
}

// ---- one row

QString SkinDropDownRowAccessible::defaultAction() { return QStringLiteral("default"); }

// Only the row number is kept; text, place and state are looked up in the list on each request.
SkinDropDownRowAccessible::SkinDropDownRowAccessible(SkinDropDownWindow* window, int row)
    : window_(window), row_(row) {}

// The tests run from the window to the list to the row number, each relying on the one before.
// Methods that read the list call this first.
bool SkinDropDownRowAccessible::isValid() const {
  return window_ && window_->list() && row_ >= 0 && row_ < window_->list()->rowCount();
}

QWindow* SkinDropDownRowAccessible::window() const {
  return window_ ? window_->windowHandle() : nullptr;
}

QAccessibleInterface* SkinDropDownRowAccessible::parent() const {
  return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
}

QString SkinDropDownRowAccessible::text(QAccessible::Text t) const {
  // Rows have a name only; other kinds of text come back empty.
  if (!isValid() || t != QAccessible::Name) return {};
  return SkinText(window_->list()->rows()[static_cast<std::size_t>(row_)]);
}

QRect SkinDropDownRowAccessible::rect() const {
  // A row that is not shown has no place on the screen. state() reports the same rows as invisible
  // and offscreen.
  if (!isValid() || !window_->list()->RowShown(row_)) return {};
  const QRect local = window_->list()->RowRect(row_);
  return QRect(window_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role SkinDropDownRowAccessible::role() const {
  // Needs only the window, so a row number outside the list still gets a role while state() marks
  // it invalid.
  if (!window_) return QAccessible::NoRole;
  return window_->menu() ? QAccessible::MenuItem : QAccessible::ListItem;
}

QAccessible::State SkinDropDownRowAccessible::state() const {
  QAccessible::State state;
  if (!isValid()) {
    state.invalid = true;
    return state;
  }
  state.focusable = true;
  state.selectable = true;
  const bool lit = window_->list()->highlighted() == row_;
  // Focus and selection both follow the highlight, so they cannot disagree.
  state.focused = lit;
  state.selected = lit;
  if (!window_->list()->RowShown(row_)) {
    state.invisible = true;
    state.offscreen = true;
  }
  return state;
}

void* SkinDropDownRowAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Cast to the action base before it becomes a void pointer, because that base lies at a
  // different address from this object's first one.
  if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QStringList SkinDropDownRowAccessible::actionNames() const {
  // Both names lead to the same choice in doAction.
  return {pressAction(), defaultAction()};
}

void SkinDropDownRowAccessible::doAction(const QString& actionName) {
  if (!isValid() || !actionNames().contains(actionName)) return;
  // Later, and from the host rather than the window: the choice closes the window, and
  // it may open a sheet that runs its own loop while the caller waits for its answer.
  QPointer<SkinDropDownWindow> window = window_;
  // Taken as a local because the row object may be deleted before the queued call runs.
  const int row = row_;
  // The context must still exist for Qt to deliver the call. The window itself serves only when it
  // has no parent.
  QObject* context = window_->parentWidget() ? static_cast<QObject*>(window_->parentWidget())
                                              : static_cast<QObject*>(window_.data());
  QMetaObject::invokeMethod(
      context,
      [window, row] {
        // Checked again on delivery, since the list may have closed between the request and this
        // call.
        if (!window || !window->list() || !window->onChoose) return;
        const std::function<void(int)> choose = window->onChoose;  // the window goes with the choice
        choose(row);
      },
      Qt::QueuedConnection);
}

QStringList SkinDropDownRowAccessible::keyBindingsForAction(const QString&) const { return {}; }

}  // namespace qv
