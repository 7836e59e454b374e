// skin_groups.cpp  every operation skips elements the skin does not have.
#include "skin/skin_groups.h"

#include "base/string_table.h"
#include "base/utf8_cut.h"
#include "skin/animation_element.h"
#include "skin/edit_element.h"
#include "skin/list_element.h"
#include "skin/skin_window.h"
#include "skin/slider_element.h"

namespace qv {
namespace {

// Carries values from the program into the elements of the specialised groups: texts, animation
// frames and slider positions. A method finds its element by id, passes over it when the skin
// lacks it, and then asks the window to repaint the group's area. The display and the number entry
// each keep a DialNumber and write their text from it, so the number survives in a skin without
// the matching element. This flag is shared by all displays: true means the last blinking update
// left the time blank.
bool g_blinkPhase = false;

constexpr std::size_t kMessageCapacity = 259;
constexpr std::size_t kUserLineCapacity = 256;
constexpr std::size_t kLabelCapacity = 64;

// Gives null both when the id is absent and when the element is of another class, so callers need
// one check only. The group keeps ownership.
template <class Kind>
Kind* ElementAs(const SkinGroup& group, int elementId) {
  return dynamic_cast<Kind*>(group.FindElement(elementId));
}

// The limit applies to the joined line, so the label and separator use up part of it: a 10-letter
// label takes 13 before the value starts.
std::string Labelled(int stringId, const std::string& value, std::size_t capacity) {
  std::string line = LoadString(stringId) + " : " + value;
  CutUtf8(line, capacity);
  return line;
}

// Id 0 stands for no message and gives an empty text without consulting the string table.
std::string MessageText(int id) {
  if (id == 0) return {};
  std::string text = LoadString(id);
  CutUtf8(text, kMessageCapacity);
  return text;
}

}  // namespace

void SpecialisedGroup::ShowText(int elementId, const std::string& text) {
  if (SkinElement* element = FindElement(elementId)) element->SetText(text);
}

void SpecialisedGroup::InvalidateGroup() const {
  if (SkinWindow* window = CurrentSkinWindow()) window->Invalidate(QRect(x(), y(), width(), height()));
}

// The flag changes before the repaint is requested. Hiding needs the repaint too, so that whatever
// lies beneath replaces the group.
void SetGroupVisible(SkinGroup& group, bool visible) {
  group.setVisible(visible);
  if (SkinWindow* window = CurrentSkinWindow())
    window->Invalidate(QRect(group.x(), group.y(), group.width(), group.height()));
}

// ---- lcd

void LcdGroup::ResetBlinkPhase() { g_blinkPhase = false; }

void LcdGroup::SetIndicator(int frame) {
  if (auto* indicator = ElementAs<AnimationElement>(*this, kIndicator)) indicator->SetFrame(frame);
  InvalidateGroup();
}

// With blink set, successive calls alternate: the first blanks the text, the second shows it, the
// third blanks it again. A call without blink shows the text and leaves the phase alone, so after
// a blank the next blinking call starts by showing the text.
void LcdGroup::SetTime(const std::string& text, bool blink) {
  SkinElement* time = FindElement(kTime);
  if (!time) return;
  if (!blink) {
    time->SetText(text);
  } else if (!g_blinkPhase) {
    time->SetText("");
    g_blinkPhase = true;
  } else {
    time->SetText(text);
    g_blinkPhase = false;
  }
  InvalidateGroup();
}

void LcdGroup::SetStatus(const std::string& text, int frame,
                         const std::optional<std::string>& balance) {
  if (auto* indicator = ElementAs<AnimationElement>(*this, kIndicator)) indicator->SetFrame(frame);
  ShowText(kTime, text);
  // No balance leaves the displayed one unchanged, whereas an empty string clears it.
  if (balance) ShowText(kBalance, *balance);
  InvalidateGroup();
}

// A missing message blanks its line, unlike the missing balance in SetStatus, which keeps the old
// text.
void LcdGroup::SetMessages(const std::optional<std::string>& first,
                           const std::optional<std::string>& second) {
  ShowText(kMessage1, first.value_or(""));
  ShowText(kMessage2, second.value_or(""));
  InvalidateGroup();
}

void LcdGroup::SetMessageIds(int firstId, int secondId) {
  SetMessages(MessageText(firstId), MessageText(secondId));
}

// Shared last step of the methods that change number_. The element shows what DialNumber kept, not
// the raw input.
void LcdGroup::ShowNumber() {
  ShowText(kPhoneNumber, number_.Number());
  InvalidateGroup();
}

void LcdGroup::SetPhoneNumber(const std::string& text) {
  number_.SetNumber(text);
  ShowNumber();
}

void LcdGroup::AppendDigit(char c) {
  number_.AppendToNumber(c);
  ShowNumber();
}

void LcdGroup::SetValue(const DialNumber& value) {
  number_ = value;
  ShowNumber();
}

void LcdGroup::DeleteLastDigit() {
  number_.DeleteLastOfNumber();
  ShowNumber();
}

void LcdGroup::ClearNumber() {
  number_.ClearNumber();
  ShowNumber();
}

void LcdGroup::SetBalance(const std::string& text) {
  ShowText(kBalance, text);
  InvalidateGroup();
}

// ---- number entry

NumberEntryGroup::NumberEntryGroup() : SpecialisedGroup(2) {
  // The group has no elements yet, so the code goes into number_ only and the code field is not
  // written.
  number_.SetCountryCode(SkinCountryCode());
}

std::string NumberEntryGroup::ElementText(int elementId) const {
  if (auto* text = ElementAs<TextElement>(*this, elementId)) return text->text();
  return {};
}

// Without a code list, number_ keeps its code and the field is simply rewritten from it.
void NumberEntryGroup::TakeChosenCode() {
  if (auto* list = ElementAs<ListElement>(*this, kCodeList)) number_.SetCountryCode(list->selectedText());
  ShowText(kCodeEdit, number_.CountryCode());
  InvalidateGroup();
}

void NumberEntryGroup::TakeChosenNumber() {
  if (auto* list = ElementAs<ListElement>(*this, kNumberList)) number_.SetNumber(list->selectedText());
  ShowText(kNumberEdit, number_.Number());
  InvalidateGroup();
}

// The focus decides where the character goes. If any element has it, the character reaches that
// element only when it is one of this group's two edit fields, and is dropped otherwise. With no
// focus, the character is appended to number_ and shown.
void NumberEntryGroup::TypeCharacter(char c) {
  if (SkinElement* focused = FocusedElement()) {
    // The group must be checked as well, since element ids repeat between groups: id 2 is the
    // number field here but the second message in the display.
    if (focused->groupId() == groupId() &&
        (focused->elementId() == kCodeEdit || focused->elementId() == kNumberEdit))
      if (auto* edit = dynamic_cast<EditElement*>(focused)) edit->TypeIntoField(c);
    return;
  }
  number_.AppendToNumber(c);
  ShowText(kNumberEdit, number_.Number());
  InvalidateGroup();
}

void NumberEntryGroup::SetValue(const DialNumber& value) {
  number_ = value;
  ShowText(kNumberEdit, number_.Number());
  ShowText(kCodeEdit, number_.CountryCode());
  InvalidateGroup();
}

void NumberEntryGroup::DeleteLastDigit() {
  number_.DeleteLastOfNumber();
  ShowText(kNumberEdit, number_.Number());
  InvalidateGroup();
}

void NumberEntryGroup::ClearNumber() {
  number_.ClearNumber();
  ShowText(kNumberEdit, "");
  InvalidateGroup();
}

// ReadCode and ReadNumber copy the field's text into number_, so call them before using the value
// when the user may have typed into a field. A missing field reads as empty text.
void NumberEntryGroup::ReadCode() { number_.SetCountryCode(ElementText(kCodeEdit)); }
void NumberEntryGroup::ReadNumber() { number_.SetNumber(ElementText(kNumberEdit)); }

// Code "44" and number "123" give "44123"; with an empty code or kNoCountryCode the result is just
// "123".
std::string NumberEntryGroup::GetFullNumber() const {
  const std::string& code = number_.CountryCode();
  if (code.empty() || code == DialNumber::kNoCountryCode) return number_.Number();
  return code + number_.Number();
}

// ---- media

void MediaGroup::SetMicrophoneLevel(int value) {
  if (auto* slider = ElementAs<SliderElement>(*this, kMicrophone)) slider->SetValue(value);
  InvalidateGroup();
}

void MediaGroup::SetSpeakerLevel(int value) {
  if (auto* slider = ElementAs<SliderElement>(*this, kSpeaker)) slider->SetValue(value);
  InvalidateGroup();
}

// An empty result means the skin has no such slider, which keeps it distinct from a level of 0.
std::optional<int> MediaGroup::MicrophoneLevel() const {
  if (auto* slider = ElementAs<SliderElement>(*this, kMicrophone)) return slider->GetValue();
  return std::nullopt;
}

std::optional<int> MediaGroup::SpeakerLevel() const {
  if (auto* slider = ElementAs<SliderElement>(*this, kSpeaker)) return slider->GetValue();
  return std::nullopt;
}

// ---- account panel

void AccountInfoGroup::SetAccountPanel(const std::string& user, const std::string& plan,
                                       const std::string& timeAvailable, const std::string& origin,
                                       const std::string& destination) {
  // The user line gets the larger limit, the other four the label limit. The panel's kBalance
  // element is not written here.
  ShowText(kUser, Labelled(158, user, kUserLineCapacity));
  ShowText(kCallPlan, Labelled(148, plan, kLabelCapacity));
  ShowText(kMaxCallLength, Labelled(150, timeAvailable, kLabelCapacity));
  ShowText(kOrigin, Labelled(151, origin, kLabelCapacity));
  ShowText(kDestination, Labelled(152, destination, kLabelCapacity));
  InvalidateGroup();
}

}  // namespace qv
