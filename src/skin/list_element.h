// list_element.h  a button that opens a drop-down list of choices.
#pragma once

#include <memory>
#include <string>

#include "skin/button_element.h"

namespace qv {

class ListElement : public ButtonElement {
 public:
  ListElement(int groupId, int elementId) : ButtonElement(groupId, elementId, 5) {}

  bool HitTest(const SkinMap& map, int x, int y) const override;
  void OnLButtonDown(const SkinMap& map, int x, int y) override;
  void OnMouseMove(const SkinMap& map, int x, int y) override;

  // The chosen row's text (after a country choice, its part after the last blank).
  const std::string& selectedText() const { return selected_; }
  void setSelectedText(std::string text) { selected_ = std::move(text); }

 private:
  std::string selected_;
};

}  // namespace qv
