// edit_element.h  a text that turns into a native entry field while it has the focus.
#pragma once

#include <QColor>
#include <memory>
#include <string>

#include "skin/skin_picture.h"
#include "skin/skin_window.h"
#include "skin/text_element.h"

namespace qv {

class EditElement : public TextElement {
 public:
  static constexpr int kCodeEditLength = 3;
  static constexpr int kNumberEditLength = 20;
  static constexpr std::size_t kFieldTextCapacity = 259;

  EditElement(int groupId, int elementId);
  ~EditElement() override;

  void LoadImages(SkinPackage& package, const QImage& background) override;
  bool HitTest(const SkinMap& map, int x, int y) const override;
  void OnLButtonDown(const SkinMap& map, int x, int y) override;
  void OnMouseMove(const SkinMap& map, int x, int y) override;
  void SetImage(int role, const std::string& fileName) override;
  void SetFocus(bool focused) override;

  // A character for the entry field while it is open; false when there is none.
  bool TypeIntoField(char c);
  bool hasField() const { return field_ != nullptr; }
  const std::string& imageName() const { return imageName_; }
  const QColor& fillColor() const { return fill_; }

 private:
  std::string imageName_;
  SkinPicture picture_;
  QColor fill_ = Qt::white;
  std::unique_ptr<SkinEntryField> field_;
};

}  // namespace qv
