// skin_element.h  one element of a skin: the description's fields and the kinds' hooks.
#pragma once

#include <QRect>
#include <array>
#include <optional>
#include <string>

#include "skin/skin_color.h"
#include "skin/skin_image_names.h"

class QImage;
class QPainter;

namespace qv {

class SkinMap;
class SkinPackage;

// What elements draw on: a painter in skin pixels over the composition (an image, or the
// window's own surface).
struct SkinCanvas {
  QPainter& painter;
};

// What the description gave an element beyond its fields, kept as written (before any
// standard name is filled in), so tools can list it and kinds can apply it.
struct ElementDescription {
  std::optional<int> align;
  std::optional<int> font;
  std::array<std::optional<std::string>, kSkinImageRoleCount> images;  // by role
  std::optional<std::string> skinName;
};

// The base of every element kind. The kinds (text, button, slider, ...) derive from it and
// override the operations they use; the base ignores them all.
class SkinElement {
 public:
  SkinElement(int groupId, int elementId, int kind)
      : groupId_(groupId), elementId_(elementId), kind_(kind) {}
  virtual ~SkinElement() = default;
  SkinElement(const SkinElement&) = delete;
  SkinElement& operator=(const SkinElement&) = delete;

  // Loads the element's images from the package; `background` is the skin's picture.
  virtual void LoadImages(SkinPackage& /*package*/, const QImage& /*background*/) {}
  virtual void Draw(SkinCanvas& /*canvas*/) {}
  virtual bool HitTest(const SkinMap& /*map*/, int /*x*/, int /*y*/) const { return false; }
  virtual void OnLButtonDown(const SkinMap& /*map*/, int /*x*/, int /*y*/) {}
  virtual void OnLButtonUp(int /*x*/, int /*y*/) {}
  virtual void OnMouseMove(const SkinMap& /*map*/, int /*x*/, int /*y*/) {}
  virtual void SetAlign(int /*alignCode*/) {}
  virtual void SetFont(int /*fontCode*/) {}
  virtual void SetImage(int /*role*/, const std::string& /*fileName*/) {}
  virtual void SetToggleImage(int /*role*/, const std::string& /*fileName*/) {}
  virtual void SetSkinName(const std::string& /*skinName*/) {}
  // The sibling package a skin-switch element names; none for every other kind.
  virtual std::optional<std::string> GetSkinName() const { return std::nullopt; }
  virtual void SetFocus(bool /*focused*/) {}
  virtual void SetText(const std::string& /*text*/) {}

  // (x, y, x + width, y + height).
  QRect Rect() const { return QRect(x_, y_, width_, height_); }
  // Asks the skin window to repaint the element's rectangle.
  void Invalidate() const;

  int groupId() const { return groupId_; }
  int elementId() const { return elementId_; }
  int kind() const { return kind_; }
  const SkinColor& keyColor() const { return keyColor_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int attr() const { return attr_; }

  void setGroupId(int value) { groupId_ = value; }
  void setElementId(int value) { elementId_ = value; }
  void setKind(int value) { kind_ = value; }
  void setKeyColor(const SkinColor& value) { keyColor_ = value; }
  void setX(int value) { x_ = value; }
  void setY(int value) { y_ = value; }
  void setWidth(int value) { width_ = value; }
  void setHeight(int value) { height_ = value; }
  void setAttr(int value) { attr_ = value; }

  const ElementDescription& description() const { return description_; }
  ElementDescription& description() { return description_; }

 private:
  int groupId_;
  int elementId_;
  SkinColor keyColor_;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  int attr_ = 0;
  int kind_;
  ElementDescription description_;
};

}  // namespace qv
