// skin_accessible.cpp  roles, names and presses come from the skin's own accessibility
// rules; this only speaks Qt's accessibility interfaces.
#include "skin/widgets/skin_accessible.h"

#include <QWidget>
#include <QWindow>

#include "skin/button_element.h"
#include "skin/skin_accessibility.h"
#include "skin/skin_description.h"
#include "skin/skin_element.h"
#include "skin/skin_keywords.h"
#include "skin/skin_tracker.h"
#include "skin/slider_element.h"
#include "skin/widgets/skin_drop_down_accessible.h"
#include "skin/widgets/skin_drop_down_window.h"
#include "skin/widgets/skin_host_widget.h"

namespace qv {
namespace {

// Exposes a skin host and its elements to assistive technology through Qt's accessibility
// interfaces. The factory wraps a host widget in an object whose children are the accessible
// elements followed by the visible child widgets. An element object keeps a raw element pointer
// and asks the host whether it still owns that element before reading from it. Its role then
// decides which states, actions and extra interfaces it offers. Presses are queued to the host,
// while slider values are set directly.
QAccessibleInterface* SkinAccessibleFactory(const QString&, QObject* object) {
  if (auto* host = dynamic_cast<SkinHostWidget*>(object)) return new SkinHostAccessible(host);
  if (auto* dropDown = dynamic_cast<SkinDropDownWindow*>(object))
    return new SkinDropDownAccessible(dropDown);
  return nullptr;
}

// The child widgets an ordinary widget interface would list (entry fields while open).
QList<QWidget*> ChildWidgets(const QWidget* widget) {
  QList<QWidget*> found;
  for (QObject* child : widget->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // Separate windows and hidden widgets are left out. childCount, child and indexOfChild all use
    // this list, so their indexes agree.
    if (w && !w->isWindow() && !w->isHidden()) found.append(w);
  }
  return found;
}

}  // namespace

void InstallSkinAccessibility() {
  // The static initialiser runs once, so repeated calls do not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(SkinAccessibleFactory);
    return true;
  }();
  (void)installed;
}

// ---- the host

SkinHostAccessible::SkinHostAccessible(SkinHostWidget* host)
    : QAccessibleWidget(host, host->isWindow() ? QAccessible::Window : QAccessible::Client) {}

// The cast holds because the constructor accepts only a SkinHostWidget.
SkinHostWidget* SkinHostAccessible::host() const { return static_cast<SkinHostWidget*>(widget()); }

int SkinHostAccessible::childCount() const {
  return static_cast<int>(host()->accessibleElements().size()) +
         static_cast<int>(ChildWidgets(host()).size());
}

// Elements come first, then widgets. With 5 elements and 2 widgets, index 5 is the first widget
// and index 7 gives null.
QAccessibleInterface* SkinHostAccessible::child(int index) const {
  if (index < 0) return nullptr;
  const std::vector<SkinElement*> elements = host()->accessibleElements();
  if (index < static_cast<int>(elements.size()))
    return host()->ElementInterface(elements[static_cast<std::size_t>(index)]);
  const QList<QWidget*> widgets = ChildWidgets(host());
  const int widgetIndex = index - static_cast<int>(elements.size());
  if (widgetIndex >= widgets.size()) return nullptr;
  return QAccessible::queryAccessibleInterface(widgets.at(widgetIndex));
}

int SkinHostAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  const std::vector<SkinElement*> elements = host()->accessibleElements();
  // A child without a Qt object is taken to be an element object and is matched by its element
  // pointer, not by the address of the accessible object.
  if (!child->object()) {
    const auto* element = static_cast<const SkinElementAccessible*>(child);
    for (std::size_t i = 0; i < elements.size(); ++i)
      if (elements[i] == element->element()) return static_cast<int>(i);
    return -1;
  }
  // An object that is not a widget casts to null, which is not in the list and so yields -1.
  const int widgetIndex = ChildWidgets(host()).indexOf(qobject_cast<QWidget*>(child->object()));
  return widgetIndex < 0 ? -1 : static_cast<int>(elements.size()) + widgetIndex;
}

QAccessibleInterface* SkinHostAccessible::childAt(int x, int y) const {
  const QPoint local = host()->mapFromGlobal(QPoint(x, y));
  // Child widgets are tried first because they lie on top of the painted elements. Their geometry
  // is relative to the host, as is the mapped point.
  for (QWidget* w : ChildWidgets(host()))
    if (w->geometry().contains(local)) return QAccessible::queryAccessibleInterface(w);
  SkinDescription* skin = host()->skin();
  if (!skin) return nullptr;
  SkinElement* element = skin->FindElementAt(local.x(), local.y());
  // An element without an accessible role is not among the children, so a hit on it reports
  // nothing.
  if (!element || !AccessibleRoleOf(*element)) return nullptr;
  return host()->ElementInterface(element);
}

// Elements are not widgets and cannot hold Qt's focus, so the host's ring element stands in for
// it. Without one, Qt's own answer applies.
QAccessibleInterface* SkinHostAccessible::focusChild() const {
  if (SkinElement* ring = host()->ringElement()) return host()->ElementInterface(ring);
  return QAccessibleWidget::focusChild();
}

// ---- one element

SkinElementAccessible::SkinElementAccessible(SkinHostWidget* host, SkinElement* element)
    : host_(host), element_(element) {}

// The QPointer turns null when the host is destroyed, and the host then vouches for the raw
// element pointer. Check this before any use of element_.
bool SkinElementAccessible::isValid() const { return host_ && host_->OwnsElement(element_); }

// Null until the top-level widget has a native window.
QWindow* SkinElementAccessible::window() const {
  return host_ ? host_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* SkinElementAccessible::parent() const {
  return host_ ? QAccessible::queryAccessibleInterface(host_.data()) : nullptr;
}

QString SkinElementAccessible::text(QAccessible::Text t) const {
  if (!isValid()) return {};
  switch (t) {
    case QAccessible::Name: return QString::fromStdString(AccessibleNameOf(*element_));
    case QAccessible::Value: return QString::fromStdString(AccessibleValueOf(*element_));
    default: return {};
  }
}

QRect SkinElementAccessible::rect() const {
  if (!isValid()) return {};
  const QRect local = AccessibleBoundsOf(*element_);
  // Only the corner is mapped to the screen; the size carries over unchanged.
  return QRect(host_->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role SkinElementAccessible::role() const {
  if (!isValid()) return QAccessible::NoRole;
  // An element without a role of its own is reported as a label, whereas an invalid object has
  // returned NoRole above.
  switch (AccessibleRoleOf(*element_).value_or(AccessibleRole::Label)) {
    case AccessibleRole::PushButton: return QAccessible::Button;
    case AccessibleRole::ToggleButton: return QAccessible::CheckBox;
    case AccessibleRole::EditableText: return QAccessible::EditableText;
    case AccessibleRole::Slider: return QAccessible::Slider;
    case AccessibleRole::ComboBox: return QAccessible::ComboBox;
    case AccessibleRole::Label: return QAccessible::StaticText;
  }
  return QAccessible::NoRole;
}

QAccessible::State SkinElementAccessible::state() const {
  QAccessible::State state;
  if (!isValid()) {
    // An invalid object reports this flag alone, since the rest would read the element.
    state.invalid = true;
    return state;
  }
  const QAccessible::Role r = role();
  if (r != QAccessible::StaticText) {
    state.focusable = true;
    // The ring alone is not enough: the host widget must also hold the keyboard focus.
    state.focused = host_->hasFocus() && host_->ringElement() == element_;
  }
  if (r == QAccessible::EditableText) state.editable = true;
  if (r == QAccessible::StaticText) state.readOnly = true;
  if (r == QAccessible::CheckBox) {
    state.checkable = true;
    const auto* button = dynamic_cast<const DButtonElement*>(element_);
    state.checked = button && button->toggled();
  }
  if (r == QAccessible::ComboBox) {
    state.hasPopup = true;
    state.expandable = true;
    const SkinTracker* tracker = ActiveSkinTracker();
    // The tracker is compared as well, because the open drop-down may belong to another element of
    // the same host.
    state.expanded = host_->dropDownShown() && tracker && tracker->Element() == element_;
  }
  return state;
}

// The caller turns the void pointer straight back into the requested interface. With several base
// classes these lie at different addresses, so each branch must cast to the matching base first.
void* SkinElementAccessible::interface_cast(QAccessible::InterfaceType type) {
  const QAccessible::Role r = role();
  if (type == QAccessible::ActionInterface && r != QAccessible::StaticText && r != QAccessible::Slider)
    return static_cast<QAccessibleActionInterface*>(this);
  if (type == QAccessible::ValueInterface && r == QAccessible::Slider)
    return static_cast<QAccessibleValueInterface*>(this);
  if (type == QAccessible::TextInterface && (r == QAccessible::StaticText || r == QAccessible::EditableText))
    return static_cast<QAccessibleTextInterface*>(this);
  return nullptr;
}

// The names differ by role to suit the client, but doAction treats them alike: each leads to the
// same press.
QStringList SkinElementAccessible::actionNames() const {
  if (role() == QAccessible::EditableText) return {setFocusAction()};
  if (role() == QAccessible::ComboBox) return {showMenuAction(), pressAction()};
  return {pressAction()};
}

void SkinElementAccessible::doAction(const QString& actionName) {
  if (!isValid() || !actionNames().contains(actionName)) return;
  // Later, not inside the caller's request: a click may open a prompt that runs its own
  // loop, and the caller waits for its answer.
  QPointer<SkinHostWidget> host = host_;
  // Copied to a local so that the queued call does not reach through this object, which may be
  // gone by the time it runs.
  SkinElement* element = element_;
  // With the host as context, Qt drops the queued call if the host is destroyed first.
  QMetaObject::invokeMethod(
      host_.data(), [host, element] { if (host) host->PressFromOutside(element); },
      Qt::QueuedConnection);
}

QStringList SkinElementAccessible::keyBindingsForAction(const QString&) const { return {}; }

QVariant SkinElementAccessible::currentValue() const {
  // The kind check is what makes the static_cast below valid. Other elements return an empty
  // variant.
  if (!isValid() || element_->kind() != kKindSlider) return {};
  return static_cast<const SliderElement*>(element_)->GetValue();
}

void SkinElementAccessible::setCurrentValue(const QVariant& value) {
  if (!isValid() || element_->kind() != kKindSlider) return;
  // toInt gives 0 for a variant that cannot be converted, and the range is not checked here.
  SetSliderByUser(*static_cast<SliderElement*>(element_), value.toInt());
}

QVariant SkinElementAccessible::maximumValue() const { return SliderElement::kMaximum; }
QVariant SkinElementAccessible::minimumValue() const { return 0; }
// 65535 / 16 truncates to 4095, so sixteen steps from 0 reach 65520.
QVariant SkinElementAccessible::minimumStepSize() const { return SliderElement::kMaximum / 16; }

// Entry fields expose their content as text and other elements their name. The offsets and counts
// below all refer to this string.
QString SkinElementAccessible::CurrentText() const {
  return role() == QAccessible::EditableText ? text(QAccessible::Value) : text(QAccessible::Name);
}

void SkinElementAccessible::selection(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
}

// No caret is tracked, so it is reported at the end of the text.
int SkinElementAccessible::cursorPosition() const { return characterCount(); }

QString SkinElementAccessible::text(int startOffset, int endOffset) const {
  const QString all = CurrentText();
  // A negative or too large end means the end of the text: for "Volume", 2 and -1 give "lume". A
  // start at or past the end gives an empty string.
  if (endOffset < 0 || endOffset > all.size()) endOffset = static_cast<int>(all.size());
  if (startOffset < 0) startOffset = 0;
  if (startOffset >= endOffset) return {};
  return all.mid(startOffset, endOffset - startOffset);
}

// Counts UTF-16 units, as QString does, so a character outside the basic plane counts as two.
int SkinElementAccessible::characterCount() const { return static_cast<int>(CurrentText().size()); }

QString SkinElementAccessible::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  // The whole text is reported as a single run with no attributes.
  return {};
}

}  // namespace qv
