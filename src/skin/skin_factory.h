// skin_factory.h  the one place that picks the class of a new element or group.
#pragma once

#include <memory>

#include "skin/skin_element.h"
#include "skin/skin_group.h"

namespace qv {

// The element of `kind` (0-7; other values give a text element's record).
std::unique_ptr<SkinElement> CreateSkinElement(int kind, int groupId, int elementId);
// The group for `groupId`: ids 0, 2, 4, 6 and 8 get their specialised group.
std::unique_ptr<SkinGroup> CreateSkinGroup(int groupId);

}  // namespace qv
