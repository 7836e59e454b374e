// skin_group.cpp  ordered ownership; lookups take the first match.
#include "skin/skin_group.h"

namespace qv {

void SkinGroup::AddElement(std::unique_ptr<SkinElement> element) {
  if (element) elements_.push_back(std::move(element));
}

SkinElement* SkinGroup::LastElement() const {
  return elements_.empty() ? nullptr : elements_.back().get();
}

SkinElement* SkinGroup::FindElement(int elementId) const {
  for (const auto& element : elements_)
    if (element->elementId() == elementId) return element.get();
  return nullptr;
}

}  // namespace qv
