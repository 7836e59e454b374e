// skin_call_screen.cpp
#include "skin/skin_call_screen.h"

#include "skin/button_element.h"
#include "skin/skin_description.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/skin_window.h"

namespace qv {
namespace {

// Passes call screen updates on to whichever skin is current at the moment of the call. The
// methods that touch the skin ask currentSkin_ anew, look the group or element up by id, and do
// nothing when it is absent. The number methods prefer the number entry group and fall back to the
// LCD group, so reading and writing meet in the same place. No text or number is stored here, so a
// skin loaded later does not get earlier values from this class.
constexpr int kDialKey = 0;  // "keydial" of the dial box

template <class Group>
Group* GroupAs(SkinDescription* skin, int groupId) {
  // A missing skin, a missing group and a group of another class all end as null, so callers need
  // a single test.
  return skin ? dynamic_cast<Group*>(skin->FindGroup(groupId)) : nullptr;
}

}  // namespace

// currentSkin must hold a callable, because the methods call it without a check; it may return
// null. bringToFront may be empty.
SkinCallScreen::SkinCallScreen(std::function<SkinDescription*()> currentSkin,
                               std::function<void()> bringToFront)
    : currentSkin_(std::move(currentSkin)), bringToFront_(std::move(bringToFront)) {}

void SkinCallScreen::SetMessageIds(int first, int second) {
  if (auto* lcd = GroupAs<LcdGroup>(currentSkin_(), kGroupLcd)) lcd->SetMessageIds(first, second);
}

void SkinCallScreen::SetMessages(const std::string& first, const std::string& second) {
  if (auto* lcd = GroupAs<LcdGroup>(currentSkin_(), kGroupLcd)) lcd->SetMessages(first, second);
}

void SkinCallScreen::SetPhoneNumber(const std::string& text) {
  if (auto* lcd = GroupAs<LcdGroup>(currentSkin_(), kGroupLcd)) lcd->SetPhoneNumber(text);
}

void SkinCallScreen::SetBalance(const std::string& text) {
  if (auto* lcd = GroupAs<LcdGroup>(currentSkin_(), kGroupLcd)) lcd->SetBalance(text);
}

// On false, value is left untouched. When the skin has both groups, the entry group's value is the
// one returned.
bool SkinCallScreen::GetDialledValue(DialNumber& value) {
  SkinDescription* skin = currentSkin_();
  if (auto* entry = GroupAs<NumberEntryGroup>(skin, kGroupDialNumberEdit)) {
    value = entry->GetValue();
    return true;
  }
  if (auto* lcd = GroupAs<LcdGroup>(skin, kGroupLcd)) {
    value = lcd->value();
    return true;
  }
  return false;
}

// The groups are tried in the same order as in GetDialledValue; changing one without the other
// could make a value just set unreadable.
void SkinCallScreen::SetDialledValue(const DialNumber& value) {
  SkinDescription* skin = currentSkin_();
  if (auto* entry = GroupAs<NumberEntryGroup>(skin, kGroupDialNumberEdit)) entry->SetValue(value);
  else if (auto* lcd = GroupAs<LcdGroup>(skin, kGroupLcd)) lcd->SetValue(value);
}

// With an entry group the digit goes in as a typed character; only the LCD group has it appended
// directly.
void SkinCallScreen::AppendDigit(char digit) {
  SkinDescription* skin = currentSkin_();
  if (auto* entry = GroupAs<NumberEntryGroup>(skin, kGroupDialNumberEdit)) entry->TypeCharacter(digit);
  else if (auto* lcd = GroupAs<LcdGroup>(skin, kGroupLcd)) lcd->AppendDigit(digit);
}

void SkinCallScreen::ClearNumber() {
  SkinDescription* skin = currentSkin_();
  if (auto* entry = GroupAs<NumberEntryGroup>(skin, kGroupDialNumberEdit)) entry->ClearNumber();
  else if (auto* lcd = GroupAs<LcdGroup>(skin, kGroupLcd)) lcd->ClearNumber();
}

void SkinCallScreen::SetDialKeyFace(DialKeyFace face) {
  SkinDescription* skin = currentSkin_();
  if (!skin) return;
  // Only kHangUp toggles the key; a different face releases it. AccessibleNameOf reads the same
  // toggle to name the key "End".
  if (auto* key = dynamic_cast<DButtonElement*>(skin->FindElement(kGroupDialBox, kDialKey)))
    key->SetToggled(face == DialKeyFace::kHangUp);
}

void SkinCallScreen::SetAccountPanel(const AccountPanelTexts& texts) {
  if (auto* panel = GroupAs<AccountInfoGroup>(currentSkin_(), kGroupAccountInfo))
    panel->SetAccountPanel(texts.userName, texts.callingPlan, texts.timeAvailable,
                           texts.origination, texts.destination);
}

// No cast to a particular group class is needed here, since visibility applies to a plain
// SkinGroup.
void SkinCallScreen::SetAccountPanelVisible(bool visible) {
  if (SkinDescription* skin = currentSkin_())
    if (SkinGroup* panel = skin->FindGroup(kGroupAccountInfo)) SetGroupVisible(*panel, visible);
}

void SkinCallScreen::SetAdGroupVisible(bool visible) {
  if (SkinDescription* skin = currentSkin_())
    if (SkinGroup* ad = skin->FindGroup(kGroupAd)) SetGroupVisible(*ad, visible);
}

void SkinCallScreen::TakeFocusFromElements() { DropElementFocus(); }

void SkinCallScreen::FocusMainWindow() {
  if (SkinWindow* window = CurrentSkinWindow()) window->FocusMainWindow();
}

void SkinCallScreen::BringToFront() {
  // An empty callback is skipped, because calling an empty std::function throws.
  if (bringToFront_) bringToFront_();
}

}  // namespace qv
