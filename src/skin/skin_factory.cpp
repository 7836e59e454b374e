// skin_factory.cpp  element kinds by their code, specialised groups by their id.
#include "skin/skin_factory.h"

#include "skin/animation_element.h"
#include "skin/button_element.h"
#include "skin/edit_element.h"
#include "skin/list_element.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/slider_element.h"
#include "skin/text_element.h"

namespace qv {

// Maps the numeric codes of a skin to concrete element and group classes and hands ownership of
// the new object to the caller. Both functions fall back to a general class for an unlisted code,
// so they do not return null.
std::unique_ptr<SkinElement> CreateSkinElement(int kind, int groupId, int elementId) {
  switch (kind) {
    case kKindButton: return std::make_unique<ButtonElement>(groupId, elementId);
    case kKindSlider: return std::make_unique<SliderElement>(groupId, elementId);
    case kKindAnimation: return std::make_unique<AnimationElement>(groupId, elementId);
    case kKindEdit: return std::make_unique<EditElement>(groupId, elementId);
    case kKindList: return std::make_unique<ListElement>(groupId, elementId);
    case kKindDButton: return std::make_unique<DButtonElement>(groupId, elementId);
    case kKindSkinChange: return std::make_unique<SkinChangeElement>(groupId, elementId);
    // An unlisted kind is built with kKindText, not with the code that was passed in.
    default: return std::make_unique<TextElement>(groupId, elementId, kKindText);
  }
}

// Specialised groups take no id because their constructors fix it, for example 0 for the display,
// so the case constants must agree with those values. Only the plain group receives groupId.
std::unique_ptr<SkinGroup> CreateSkinGroup(int groupId) {
  switch (groupId) {
    case kGroupLcd: return std::make_unique<LcdGroup>();
    case kGroupDialNumberEdit: return std::make_unique<NumberEntryGroup>();
    case kGroupMedia: return std::make_unique<MediaGroup>();
    case kGroupAccountInfo: return std::make_unique<AccountInfoGroup>();
    case kGroupAd: return std::make_unique<AdGroup>();
    default: return std::make_unique<SkinGroup>(groupId);
  }
}

}  // namespace qv
