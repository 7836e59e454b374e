// skin_group.h  a group of elements: its fields and its owned elements, in order.
#pragma once

#include <memory>
#include <vector>

#include "skin/skin_color.h"
#include "skin/skin_element.h"

namespace qv {

// The plain group. Specialised groups (lcd, number entry, media, account panel, ad)
// derive from it.
class SkinGroup {
 public:
  explicit SkinGroup(int groupId) : groupId_(groupId) {}
  virtual ~SkinGroup() = default;
  SkinGroup(const SkinGroup&) = delete;
  SkinGroup& operator=(const SkinGroup&) = delete;

  void AddElement(std::unique_ptr<SkinElement> element);
  // The element appended last; nullptr when there is none.
  SkinElement* LastElement() const;
  // The first element with that id; nullptr when there is none.
  SkinElement* FindElement(int elementId) const;
  const std::vector<std::unique_ptr<SkinElement>>& elements() const { return elements_; }

  int groupId() const { return groupId_; }
  const SkinColor& keyColor() const { return keyColor_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int attr() const { return attr_; }
  bool visible() const { return visible_; }

  void setKeyColor(const SkinColor& value) { keyColor_ = value; }
  void setX(int value) { x_ = value; }
  void setY(int value) { y_ = value; }
  void setWidth(int value) { width_ = value; }
  void setHeight(int value) { height_ = value; }
  void setAttr(int value) { attr_ = value; }
  // Hidden groups are neither drawn nor hit.
  void setVisible(bool value) { visible_ = value; }

 private:
  int groupId_;
  SkinColor keyColor_;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  int attr_ = 0;
  bool visible_ = true;
  std::vector<std::unique_ptr<SkinElement>> elements_;
};

}  // namespace qv
