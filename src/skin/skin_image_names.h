// skin_image_names.h  which image roles each element kind uses, and their standard names.
#pragma once

#include <optional>
#include <string>

namespace qv {

// Image roles as the description hands them to elements.
enum SkinImageRole : int {
  kImagePressed = 1,   // "image"
  kImageHover = 2,     // "himage", "trkimage" (a slider's track)
  kImageToggledUp = 3,       // "duimage"
  kImageToggledPressed = 4,  // "ddimage"
  kImageToggledHover = 5,    // "dhimage"
  kImageUrl = 6,       // "imageurl": an address, not a package member
};
inline constexpr int kSkinImageRoleCount = 7;  // indexed by role; 0 unused

// Whether a kind takes images of that role (other roles are ignored by it).
bool KindUsesImageRole(int kind, int role);

// The package member an element of `kind` reads for a given image value: the value
// itself, or the standard name formed from the group and element ids for "default"
// (and, for slider, animation and edit, for an empty value). None when the kind ignores
// the role or the value is an address (role 6).
std::optional<std::string> ResolveImageName(int kind, int role, int groupId, int elementId,
                                            const std::string& value);

}  // namespace qv
