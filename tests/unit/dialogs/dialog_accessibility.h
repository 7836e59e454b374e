// dialog_accessibility.h  what a screen reader and the Tab key meet in a dialog: every
// control that takes the focus has a name, and Tab visits them in the order given.
#pragma once

#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string>
#include <vector>

namespace qv::testing_support {

// What a screen reader says a control is. A drop-down list is the exception: on Linux Qt gives
// it its current item as name and names it through the labels that point at it (a buddy
// label, the titled group around it), which AT-SPI carries as "labelled by".
inline std::string SpokenName(QWidget* control) {
  QAccessibleInterface* iface = control ? QAccessible::queryAccessibleInterface(control) : nullptr;
  if (!iface) return "";
  if (!qobject_cast<QComboBox*>(control)) return iface->text(QAccessible::Name).trimmed().toStdString();
  QStringList labels;
  for (const auto& relation : iface->relations(QAccessible::Label))
    if (relation.first) labels << relation.first->text(QAccessible::Name).trimmed();
  return labels.join(' ').trimmed().toStdString();
}

// The controls of `dialog`'s own window that take the keyboard focus but have no name, by
// object name (or class name).
inline std::vector<std::string> UnnamedControls(QWidget& dialog) {
  std::vector<std::string> unnamed;
  for (QWidget* control : dialog.findChildren<QWidget*>()) {
    if (control->focusPolicy() == Qt::NoFocus || control->isWindow()) continue;
    if (control->window() != dialog.window()) continue;  // a drop-down list's pop-up
    if (control->focusProxy()) continue;  // named through the widget it stands for
    if (!SpokenName(control).empty()) continue;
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

// The accessible names of the controls the focus visits when Tab is pressed `count` times in
// `first`'s window, `first` included: the window's own rule, so hidden and disabled controls
// are passed over as they are for a person at the keyboard.
inline std::vector<std::string> TabWalk(QWidget* first, std::size_t count) {
  std::vector<std::string> names;
  QWidget* window = first->window();
  first->setFocus(Qt::TabFocusReason);
  for (std::size_t i = 0; i < count; ++i) {
    QWidget* at = window->focusWidget();
    if (!at) break;
    names.push_back(SpokenName(at));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(at, &tab);
  }
  return names;
}

}  // namespace qv::testing_support
