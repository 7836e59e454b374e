// skin_element.cpp  the base's non-virtual operations.
#include "skin/skin_element.h"

#include "skin/skin_window.h"

namespace qv {

void SkinElement::Invalidate() const {
  if (SkinWindow* window = CurrentSkinWindow()) window->Invalidate(Rect());
}

}  // namespace qv
