// skin_host_accessibility.cpp  the skin host's side of assistive technology: the element
// objects it owns, what it tells about their changes, and the keyboard ring.
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include "skin/skin_accessibility.h"
#include "skin/skin_description.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/slider_element.h"
#include "skin/widgets/skin_accessible.h"
#include "skin/widgets/skin_host_widget.h"

namespace qv {
namespace {

constexpr int kSliderKeyStep = SliderElement::kMaximum / 16;

bool IsLcdTime(const SkinElement& element) {
  return element.groupId() == kGroupLcd && element.elementId() == LcdGroup::kTime;
}

// What the element says now: a label's or key's words, a field's or list's value, a
// slider's position.
std::string ToldText(const SkinElement& element) {
  const std::optional<AccessibleRole> role = AccessibleRoleOf(element);
  if (!role) return {};
  switch (*role) {
    case AccessibleRole::Slider:
      return std::to_string(static_cast<const SliderElement&>(element).GetValue());
    case AccessibleRole::EditableText:
    case AccessibleRole::ComboBox: return AccessibleValueOf(element);
    default: return AccessibleNameOf(element);
  }
}

void Tell(QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); }

}  // namespace

std::vector<SkinElement*> SkinHostWidget::accessibleElements() const {
  if (!skin_) return {};
  return AccessibleElements(*skin_);
}

bool SkinHostWidget::OwnsElement(const SkinElement* element) const {
  if (!skin_ || !element) return false;
  for (const auto& group : skin_->groups())
    for (const auto& own : group->elements())
      if (own.get() == element) return true;
  return false;
}

QAccessibleInterface* SkinHostWidget::ElementInterface(SkinElement* element) {
  if (!OwnsElement(element)) return nullptr;
  if (auto found = accessibleIds_.find(element); found != accessibleIds_.end())
    if (QAccessibleInterface* known = QAccessible::accessibleInterface(found->second)) return known;
  auto* made = new SkinElementAccessible(this, element);
  accessibleIds_[element] = QAccessible::registerAccessibleInterface(made);
  return made;
}

void SkinHostWidget::ForgetAccessibleElements() {
  for (const auto& [element, id] : accessibleIds_) QAccessible::deleteAccessibleInterface(id);
  accessibleIds_.clear();
  told_.clear();
  ring_ = nullptr;
}

void SkinHostWidget::ElementChanged(const SkinElement& element) {
  if (!QAccessible::isActive() || !OwnsElement(&element)) return;
  const std::string now = ToldText(element);
  const auto known = told_.find(&element);
  const std::string before = known == told_.end() ? std::string() : known->second;
  if (now == before) return;
  if (IsLcdTime(element)) {
    // The clock and the call time go by every second, and blink after a call: they are
    // told when a minute changes, never for the blink's empty phase.
    if (now.empty()) return;
    if (!before.empty() && !ChangesMoreThanSeconds(before, now)) return;
  }
  told_[&element] = now;
  const std::optional<AccessibleRole> role = AccessibleRoleOf(element);
  auto* changed = const_cast<SkinElement*>(&element);
  if (role == AccessibleRole::Label && before.empty() != now.empty()) {
    // A text that appears or goes empty joins or leaves the tree.
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    Tell(reorder);
  }
  if (!role) return;
  QAccessibleInterface* iface = ElementInterface(changed);
  if (!iface) return;
  switch (*role) {
    case AccessibleRole::Slider: {
      QAccessibleValueChangeEvent event(iface, static_cast<const SliderElement&>(element).GetValue());
      Tell(event);
      return;
    }
    case AccessibleRole::ComboBox: {
      QAccessibleValueChangeEvent event(iface, QString::fromStdString(now));
      Tell(event);
      return;
    }
    case AccessibleRole::EditableText: {
      QAccessibleTextUpdateEvent event(iface, 0, QString::fromStdString(before), QString::fromStdString(now));
      Tell(event);
      return;
    }
    case AccessibleRole::Label: {
      QAccessibleEvent name(iface, QAccessible::NameChanged);
      Tell(name);
      QAccessibleTextUpdateEvent text(iface, 0, QString::fromStdString(before), QString::fromStdString(now));
      Tell(text);
      return;
    }
    case AccessibleRole::PushButton:
    case AccessibleRole::ToggleButton: {
      QAccessibleEvent name(iface, QAccessible::NameChanged);
      Tell(name);
      return;
    }
  }
}

// ---- the keyboard ring

void SkinHostWidget::MoveRing(bool forward) {
  if (!skin_) return;
  const std::vector<SkinElement*> stops = FocusableElements(*skin_);
  int index = -1;
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i] == ring_) index = static_cast<int>(i);
  const int count = static_cast<int>(stops.size());
  int next = -1;
  if (forward) next = index + 1 < count ? index + 1 : -1;
  else next = index == -1 ? count - 1 : index - 1;
  SetRing(next >= 0 ? stops[static_cast<std::size_t>(next)] : nullptr);
}

void SkinHostWidget::SetRing(SkinElement* element) {
  // An open entry field ends as when the user clicks elsewhere.
  if (FocusedElement()) DropElementFocus();
  if (!hasFocus()) setFocus(Qt::TabFocusReason);
  if (ring_) update(AccessibleBoundsOf(*ring_).adjusted(-3, -3, 3, 3));
  ring_ = element;
  if (ring_) update(AccessibleBoundsOf(*ring_).adjusted(-3, -3, 3, 3));
  if (!QAccessible::isActive()) return;
  if (QAccessibleInterface* iface = ring_ ? ElementInterface(ring_) : nullptr) {
    QAccessibleEvent focus(iface, QAccessible::Focus);
    Tell(focus);
  } else {
    QAccessibleEvent focus(this, QAccessible::Focus);
    Tell(focus);
  }
}

bool SkinHostWidget::focusNextPrevChild(bool next) {
  if (!skin_) return QWidget::focusNextPrevChild(next);
  // From an entry field, after its key event: closing the field deletes it.
  if (focusWidget() != this) QTimer::singleShot(0, this, [this, next] { MoveRing(next); });
  else MoveRing(next);
  return true;
}

bool SkinHostWidget::RingKey(QKeyEvent* event) {
  if (!ring_ || !OwnsElement(ring_)) return false;
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    SetRing(nullptr);
    return true;
  }
  if (ring_->kind() == kKindSlider) {
    auto* slider = static_cast<SliderElement*>(ring_);
    int step = 0;
    if (key == Qt::Key_Right || key == Qt::Key_Up) step = kSliderKeyStep;
    else if (key == Qt::Key_Left || key == Qt::Key_Down) step = -kSliderKeyStep;
    if (step == 0) return false;
    SetSliderByUser(*slider, slider->GetValue() + step);
    return true;
  }
  if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  if (FocusedElement() == ring_ && key != Qt::Key_Space) {
    // Enter in the open entry field takes what was typed; the field goes once its own
    // key event is over.
    QTimer::singleShot(0, this, [] { DropElementFocus(); });
    return true;
  }
  PressFromOutside(ring_);
  return true;
}

void SkinHostWidget::PressFromOutside(SkinElement* element) {
  if (!skin_ || !OwnsElement(element)) return;
  PressElement(*skin_, *element);
}

void SkinHostWidget::PaintRing(QPainter& painter) const {
  if (!ring_) return;
  const QRect around = AccessibleBoundsOf(*ring_).adjusted(-2, -2, 1, 1);
  // Two tones, so the ring shows on a light and a dark skin alike.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRect(around);
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.drawRect(around);
}

void SkinHostWidget::focusOutEvent(QFocusEvent* event) {
  if (ring_) update(AccessibleBoundsOf(*ring_).adjusted(-3, -3, 3, 3));
  QWidget::focusOutEvent(event);
}

}  // namespace qv
