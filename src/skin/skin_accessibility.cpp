// skin_accessibility.cpp  roles and names by group and element id; presses go through the
// mouse entry points so a screen reader's press is exactly a click.
#include "skin/skin_accessibility.h"

#include <algorithm>

#include "base/string_table.h"
#include "skin/button_element.h"
#include "skin/edit_element.h"
#include "skin/list_element.h"
#include "skin/skin_description.h"
#include "skin/skin_keywords.h"
#include "skin/skin_messages.h"
#include "skin/skin_window.h"
#include "skin/slider_element.h"
#include "skin/text_element.h"

namespace qv {
namespace {

// Describes a skin's elements to assistive technology and carries out its presses and slider
// changes. AccessibleRoleOf is the gate: AccessibleElements collects what has a role in the
// visible groups and sorts it, and FocusableElements then drops labels and whatever PressPointOf
// cannot reach. PressElement uses the same hit search and sends the skin a mouse press and release
// at that point. Nothing is cached, so answers follow the skin's state at the time of the call,
// and the returned pointers still belong to the skin's groups.
constexpr int kStringCall = 7;
constexpr int kStringPhoneNumber = 155;
constexpr int kStringFirstFunctionTip = 97;  // Address, Account, Settings, Help

struct FixedName {
  int group;
  int element;
  const char* name;
};

// Names the string table has no entry for.
constexpr FixedName kFixedNames[] = {
    {kGroupDialButtons, 10, "*"},        {kGroupDialButtons, 11, "#"},
    {kGroupDialNumberEdit, 0, "Country code"}, {kGroupDialNumberEdit, 1, "Countries"},
    {kGroupDialNumberEdit, 3, "Redial numbers"}, {kGroupSystem, 0, "Minimise"},
    {kGroupSystem, 1, "Close"},          {kGroupSystem, 2, "Next skin"},
    {kGroupMedia, 0, "Microphone"},      {kGroupMedia, 1, "Speaker"},
    {kGroupFunction, 4, "Home page"},    {kGroupDialBox, 1, "Clear"},
};

// Rows by vertical centre, then left to right within a row.
void SortInReadingOrder(std::vector<SkinElement*>& elements) {
  // Centres are compared doubled, as y * 2 + height, so that odd heights lose no half pixel.
  std::stable_sort(elements.begin(), elements.end(), [](const SkinElement* a, const SkinElement* b) {
    return a->y() * 2 + a->height() < b->y() * 2 + b->height();
  });
  std::size_t rowStart = 0;
  while (rowStart < elements.size()) {
    const SkinElement* first = elements[rowStart];
    // An element joins the row when its centre is less than half the first element's height below
    // the first centre. With y 10 and height 20 the doubled centre is 40 and the limit 60: an
    // element at y 22, height 10 gives 54 and joins, one at y 26 gives 62 and starts the next row.
    // The minimum of 1 lets elements with equal centres share a row even at height zero.
    const int rowLimit = first->y() * 2 + first->height() + std::max(first->height(), 1);
    std::size_t rowEnd = rowStart + 1;
    while (rowEnd < elements.size() &&
           elements[rowEnd]->y() * 2 + elements[rowEnd]->height() < rowLimit)
      ++rowEnd;
    std::stable_sort(elements.begin() + static_cast<std::ptrdiff_t>(rowStart),
                     elements.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                     [](const SkinElement* a, const SkinElement* b) { return a->x() < b->x(); });
    rowStart = rowEnd;
  }
}

}  // namespace

std::optional<AccessibleRole> AccessibleRoleOf(const SkinElement& element) {
  switch (element.kind()) {
    case kKindText: {
      // The static casts by kind, here and below, rely on kind() matching the element's real
      // class.
      const auto& text = static_cast<const TextElement&>(element);
      if (text.text().empty()) return std::nullopt;
      return AccessibleRole::Label;
    }
    case kKindEdit: return AccessibleRole::EditableText;
    case kKindSlider: return AccessibleRole::Slider;
    case kKindList: return AccessibleRole::ComboBox;
    case kKindButton:
    case kKindSkinChange:
      if (element.attr() & kAttrNoAction) return std::nullopt;
      return AccessibleRole::PushButton;
    case kKindDButton:
      // The dial key changes its face with the call, which its name says.
      if (element.groupId() == kGroupDialBox && element.elementId() == 0)
        return AccessibleRole::PushButton;
      return AccessibleRole::ToggleButton;
    default: return std::nullopt;
  }
}

std::string AccessibleNameOf(const SkinElement& element) {
  const int group = element.groupId();
  const int id = element.elementId();
  if (element.kind() == kKindText) return static_cast<const TextElement&>(element).text();
  // The range check keeps the sum within the digit characters: id 7 gives "7".
  if (group == kGroupDialButtons && id >= 0 && id <= 9) return std::string(1, static_cast<char>('0' + id));
  if (group == kGroupDialBox && id == 0) {
    // A dial key of another class counts as not toggled and gets the call name.
    const auto* key = dynamic_cast<const DButtonElement*>(&element);
    return key && key->toggled() ? "End" : LoadString(kStringCall);
  }
  if (group == kGroupDialNumberEdit && id == 2) return LoadString(kStringPhoneNumber);
  // The four ids map onto consecutive string numbers, so id 2 reads string 99.
  if (group == kGroupFunction && id >= 0 && id <= 3) return LoadString(kStringFirstFunctionTip + id);
  // From here on the sources are tried in order: the fixed table, the element's skin name, the
  // description's keyword, and last an empty name.
  for (const FixedName& fixed : kFixedNames)
    if (fixed.group == group && fixed.element == id) return fixed.name;
  if (const auto skin = element.GetSkinName()) return *skin;
  const char* word = ElementName(group, id);
  return word ? word : "";
}

std::string AccessibleValueOf(const SkinElement& element) {
  if (element.kind() == kKindEdit) return static_cast<const TextElement&>(element).text();
  if (element.kind() == kKindList) return static_cast<const ListElement&>(element).selectedText();
  return {};
}

QRect AccessibleBoundsOf(const SkinElement& element) {
  if (element.kind() == kKindSlider)
    return element.Rect().united(static_cast<const SliderElement&>(element).trackRect());
  return element.Rect();
}

std::vector<SkinElement*> AccessibleElements(const SkinDescription& skin) {
  std::vector<SkinElement*> found;
  for (const auto& group : skin.groups()) {
    if (!group->visible()) continue;
    for (const auto& element : group->elements())
      if (AccessibleRoleOf(*element)) found.push_back(element.get());
  }
  SortInReadingOrder(found);
  return found;
}

std::vector<SkinElement*> FocusableElements(const SkinDescription& skin) {
  std::vector<SkinElement*> found = AccessibleElements(skin);
  std::erase_if(found, [&skin](const SkinElement* element) {
    // The label test comes first because the hit search may have to scan the element's whole area.
    return AccessibleRoleOf(*element) == AccessibleRole::Label || !PressPointOf(skin, *element);
  });
  return found;
}

std::optional<QPoint> PressPointOf(const SkinDescription& skin, const SkinElement& element) {
  // Only the part inside the skin is searched; an element wholly outside, or of no size, has no
  // press point.
  const QRect area = element.Rect().intersected(QRect(0, 0, skin.width(), skin.height()));
  if (area.isEmpty()) return std::nullopt;
  const QPoint centre = area.center();
  // The centre is tried first, which spares most of the search for plain rectangular keys.
  if (skin.FindElementAt(centre.x(), centre.y()) == &element) return centre;
  // Irregular keys: the first row, from the middle outwards, that reaches the element.
  for (int step = 0; step <= area.height(); ++step) {
    // Steps 0, 1, 2, 3 give the centre row, then one below, one above and two below. Rows past an
    // edge are skipped, and the step count is enough to reach both edges.
    const int row = centre.y() + ((step % 2) ? (step + 1) / 2 : -(step / 2));
    if (row < area.top() || row > area.bottom()) continue;
    for (int x = area.left(); x <= area.right(); ++x)
      if (skin.FindElementAt(x, row) == &element) return QPoint(x, row);
  }
  return std::nullopt;
}

bool PressElement(SkinDescription& skin, const SkinElement& element) {
  if (element.kind() == kKindSlider) return false;
  const std::optional<QPoint> at = PressPointOf(skin, element);
  if (!at) return false;
  // When the skin does not accept the press, no release is sent.
  if (!skin.OnLButtonDown(at->x(), at->y())) return false;
  skin.OnLButtonUp(at->x(), at->y());
  return true;
}

void SetSliderByUser(SliderElement& slider, int value) {
  slider.SetValue(std::clamp(value, 0, SliderElement::kMaximum));
  slider.Invalidate();
  // The value is set before the message goes out, so a handler that reads the slider finds the new
  // one. The message carries the slider's address, not a copy.
  SendSkinMessage(kSliderReleased, reinterpret_cast<std::uintptr_t>(&slider), slider.elementId());
}

bool ChangesMoreThanSeconds(const std::string& before, const std::string& after) {
  // Cuts the text at its last colon: "12:05" and "12:06" both become "12" and count as equal,
  // while "12:59" and "13:00" differ. A text without a colon is compared whole.
  auto minutes = [](const std::string& text) {
    const std::size_t colon = text.rfind(':');
    return colon == std::string::npos ? text : text.substr(0, colon);
  };
  return minutes(before) != minutes(after);
}

}  // namespace qv
