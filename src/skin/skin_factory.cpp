// skin_factory.cpp  until the kinds and specialised groups exist, every element and group
// is the plain record, which carries everything the description says.
#include "skin/skin_factory.h"

namespace qv {

std::unique_ptr<SkinElement> CreateSkinElement(int kind, int groupId, int elementId) {
  return std::make_unique<SkinElement>(groupId, elementId, kind);
}

std::unique_ptr<SkinGroup> CreateSkinGroup(int groupId) {
  return std::make_unique<SkinGroup>(groupId);
}

}  // namespace qv
