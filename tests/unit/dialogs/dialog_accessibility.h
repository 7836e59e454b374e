// dialog_accessibility.h  what a screen reader and the Tab key meet in a dialog: every
// control that takes the focus has a name, and Tab visits them in the order given.
#pragma once

#include <QAccessible>
#include <QWidget>
#include <string>
#include <vector>

namespace qv::testing_support {

// The controls that take the keyboard focus but have no accessible name, by object name
// (or class name).
inline std::vector<std::string> UnnamedControls(QWidget& dialog) {
  std::vector<std::string> unnamed;
  for (QWidget* control : dialog.findChildren<QWidget*>()) {
    if (control->focusPolicy() == Qt::NoFocus || control->isWindow()) continue;
    if (control->focusProxy()) continue;  // named through the widget it stands for
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    if (iface && !iface->text(QAccessible::Name).trimmed().isEmpty()) continue;
    unnamed.push_back(control->objectName().isEmpty() ? control->metaObject()->className()
                                                      : control->objectName().toStdString());
  }
  return unnamed;
}

// The accessible names of `names.size()` controls reached by Tab from `first`.
inline std::vector<std::string> TabOrderFrom(QWidget* first, std::size_t count) {
  std::vector<std::string> names;
  QWidget* at = first;
  while (at && names.size() < count) {
    if (at->focusPolicy() & Qt::TabFocus) {
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(at);
      names.push_back(iface ? iface->text(QAccessible::Name).toStdString() : "");
    }
    at = at->nextInFocusChain();
    if (at == first) break;
  }
  return names;
}

}  // namespace qv::testing_support
