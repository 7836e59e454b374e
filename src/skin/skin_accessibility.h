// skin_accessibility.h  what assistive technology sees of a skin: each visible element's
// role and name, the reading order the keyboard ring follows, and presses as clicks.
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

namespace qv {

class SkinDescription;
class SkinElement;
class SliderElement;

enum class AccessibleRole { PushButton, ToggleButton, EditableText, Slider, ComboBox, Label };

// None for what a screen reader has nothing to say about: pictures, inert decorations,
// empty texts.
std::optional<AccessibleRole> AccessibleRoleOf(const SkinElement& element);
// The element's name: a text's own words, a key's face ("1", "*", "Call"/"End"), a
// function button's tooltip.
std::string AccessibleNameOf(const SkinElement& element);
// An entry field's or a list's current value; empty for the other roles.
std::string AccessibleValueOf(const SkinElement& element);

// Where the element lies in skin coordinates (a slider: its whole track).
QRect AccessibleBoundsOf(const SkinElement& element);

// Every element with a role in the visible groups, top to bottom, left to right.
std::vector<SkinElement*> AccessibleElements(const SkinDescription& skin);
// The part of them the keyboard ring stops at (everything but labels).
std::vector<SkinElement*> FocusableElements(const SkinDescription& skin);

// A point of the skin where the element is found under the mouse; none when it cannot be
// hit at all.
std::optional<QPoint> PressPointOf(const SkinDescription& skin, const SkinElement& element);
// Presses and releases the mouse on the element, as a click does; false when it cannot be
// hit. A slider is set by value instead.
bool PressElement(SkinDescription& skin, const SkinElement& element);
// Moves a slider as a drag would and tells the main window it was let go.
void SetSliderByUser(SliderElement& slider, int value);

// The call time is announced once a minute: true when `after` differs from `before` in
// more than its seconds.
bool ChangesMoreThanSeconds(const std::string& before, const std::string& after);

}  // namespace qv
