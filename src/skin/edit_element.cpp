// edit_element.cpp  the entry field exists only while the element has the focus.
#include "skin/edit_element.h"

#include "base/utf8_cut.h"
#include "skin/skin_messages.h"
#include "skin/skin_image_names.h"
#include "skin/skin_images.h"
#include "skin/skin_map.h"

namespace qv {

// Swaps a skin text for a native entry field while the element holds the focus. A click calls
// SetFocus(true), which builds field_ from the element's rectangle, font, text and colours;
// SetFocus(false) copies the typed text back, destroys the field and reports kEntryDone. The
// focused-element pointer lives outside the class, so the destructor clears it when it still names
// this element.
EditElement::EditElement(int groupId, int elementId) : TextElement(groupId, elementId, 4) {
  // The code field (element 0) starts with the profile's country code.
  if (elementId == 0) SetText(SkinCountryCode());
}

EditElement::~EditElement() {
  if (FocusedElement() == this) SetFocusedElement(nullptr);
}

void EditElement::SetImage(int role, const std::string& fileName) {
  const std::optional<std::string> name =
      ResolveImageName(kind(), role, groupId(), elementId(), fileName);
  // When no name resolves, the earlier image name stays in place.
  if (name) imageName_ = name->substr(0, kImageNameCapacity);
}

void EditElement::LoadImages(SkinPackage& package, const QImage& background) {
  if (imageName_.empty()) SetImage(kImagePressed, "");
  if (LoadPackagePicture(package, imageName_, picture_)) {
    setWidth(picture_.width());
    setHeight(picture_.height());
  }
  // The field's fill is the background pixel at the element's top left corner; a corner outside
  // the background leaves the colour as it was, white at first.
  if (background.valid(x(), y())) fill_ = QColor(background.pixel(x(), y()));
}

bool EditElement::HitTest(const SkinMap& map, int x, int y) const {
  return MapHitsKeyColor(map, x, y, keyColor());
}

void EditElement::OnLButtonDown(const SkinMap&, int, int) { SetFocus(true); }

void EditElement::OnMouseMove(const SkinMap&, int, int) {
  if (SkinWindow* window = CurrentSkinWindow()) window->ShowCursor(SkinCursor::Hand);
}

void EditElement::SetFocus(bool focused) {
  SkinWindow* window = CurrentSkinWindow();
  if (focused) {
    // Fields exist for the code (element 0) and the number (element 2) only.
    const bool code = elementId() == 0;
    const bool number = elementId() == 2;
    if (!code && !number) return;
    if (FocusedElement() && FocusedElement() != this) DropElementFocus();
    // Without a window no field is made, yet the element still becomes the focused one, and
    // TypeIntoField returns false.
    if (!field_ && window) {
      EntryFieldSpec spec;
      spec.rect = Rect();
      spec.maxLength = code ? kCodeEditLength : kNumberEditLength;
      spec.scrolls = number;
      spec.text = text();
      spec.font = font();
      spec.textColor = QColor(keyColor().red, keyColor().green, keyColor().blue);
      spec.fillColor = fill_;
      field_ = window->CreateEntryField(spec);
    }
    SetFocusedElement(this);
    return;
  }
  // With neither focus nor field there is nothing to finish, so a repeated call sends no second
  // kEntryDone.
  if (FocusedElement() != this && !field_) return;
  if (field_) {
    // The text has to be read before reset() destroys the field that holds it.
    SetText(Utf8Prefix(field_->Text(), kFieldTextCapacity));
    field_.reset();
  }
  if (FocusedElement() == this) SetFocusedElement(nullptr);
  SendSkinMessage(kEntryDone, static_cast<std::uintptr_t>(groupId()), elementId());
  if (window) window->FocusMainWindow();
}

bool EditElement::TypeIntoField(char c) {
  if (!field_) return false;
  field_->TypeCharacter(c);
  return true;
}

}  // namespace qv
