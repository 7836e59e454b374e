// skin_image_names.cpp  the naming rules of element images, without loading any of them.
#include "skin/skin_image_names.h"

#include <cstdio>

#include "skin/skin_keywords.h"

namespace qv {
namespace {

// Works out which package member holds an element's image, from its kind, role, ids and the value
// in the description. ResolveImageName first drops roles the kind does not use, then returns an
// explicit name unchanged or builds a standard one. Ids are padded to at least two digits: prefix
// "qvin_hover" with group 2 and element 1 gives "qvin_hover0201.gif".
std::string Standard(const char* prefix, int groupId, int elementId) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%02d%02d.gif", prefix, groupId, elementId);
  return name;
}

// For the other kinds an empty value is not replaced, so ResolveImageName returns it as an empty
// name.
bool EmptyMeansDefault(int kind) {
  return kind == kKindSlider || kind == kKindAnimation || kind == kKindEdit;
}

}  // namespace

bool KindUsesImageRole(int kind, int role) {
  switch (kind) {
    case kKindButton:
    case kKindList:
    case kKindSkinChange:
    case kKindSlider:
      return role == kImagePressed || role == kImageHover;
    case kKindDButton:
      return role >= kImagePressed && role <= kImageToggledHover;
    case kKindAnimation:
      return role >= kImagePressed && role < kSkinImageRoleCount;
    case kKindEdit:
      return role >= kImagePressed && role < kSkinImageRoleCount;
    default:
      return false;
  }
}

std::optional<std::string> ResolveImageName(int kind, int role, int groupId, int elementId,
                                            const std::string& value) {
  if (!KindUsesImageRole(kind, role)) return std::nullopt;
  // Needed because KindUsesImageRole accepts this role for animation and edit, though it names no
  // package member.
  if (role == kImageUrl) return std::nullopt;
  const bool standard = value == "default" || (value.empty() && EmptyMeansDefault(kind));
  if (!standard) return value;

  switch (kind) {
    case kKindSlider:
      if (role == kImagePressed) return Standard("qvin_action", groupId, elementId);
      // The track name depends on the element id alone: 1 gives the speaker track, any other id
      // the microphone track, whatever the group.
      return std::string(elementId == 1 ? "qvin_trackspk.gif" : "qvin_trackmic.gif");
    case kKindAnimation:
      // The role plays no part here, so an animation's roles 1 to 5 share one standard name; the
      // same holds for edit below.
      return Standard("qvin_ani", groupId, elementId);
    case kKindEdit:
      return Standard("qvin_edit", groupId, elementId);
    default:
      break;
  }
  // Only the button-like kinds and the list get this far. Role 6 has already returned, so the
  // default branch serves kImageToggledHover.
  switch (role) {
    case kImagePressed: return Standard("qvin_action", groupId, elementId);
    case kImageHover: return Standard("qvin_hover", groupId, elementId);
    case kImageToggledUp: return Standard("qvin_don", groupId, elementId);
    case kImageToggledPressed: return Standard("qvin_doff", groupId, elementId);
    default: return Standard("qvin_dh", groupId, elementId);
  }
}

}  // namespace qv
