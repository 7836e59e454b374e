// skin_vocabulary.h  the words a skin description may use, with their codes, and the
// standard image names that follow from an element's kind and ids.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv::skingen {

enum class Kind { Text = 0, Button, Slider, Animation, Edit, List, DButton, SkinChange };

inline constexpr int kAttrNoAction = 1;
inline constexpr int kAttrNoEffect = 2;
inline constexpr int kAttrNormal = 4;
inline constexpr int kAttrHover = 8;

struct GroupName {
  const char* name;
  int id;
  std::vector<const char*> elements;  // element names in element id order
};

// The nine groups and, per group, its element names; an element's id is its position.
const std::vector<GroupName>& GroupNames();
std::optional<int> GroupId(const std::string& name);
std::optional<int> ElementId(int groupId, const std::string& name);
std::optional<Kind> KindByName(const std::string& name);
const char* KindName(Kind kind);
// Codes of "attr", "align" and "font" values; none for words outside the tables.
std::optional<int> AttrCode(const std::string& word);
std::optional<int> AlignCode(const std::string& word);
std::optional<int> FontCode(const std::string& word);
// Character height in pixels of a font code, as the text element picks it.
int FontPixels(int fontCode);

// Image roles: 1 main (pressed, thumb, animation, edit), 2 hover or track, 3 to 5 the
// toggled faces of a two-state button.
enum class Role { Main = 1, Second = 2, ToggledUp = 3, ToggledPressed = 4, ToggledHover = 5 };

// The file an element loads for `role` when its image value is "default".
std::string StandardImageName(Kind kind, int groupId, int elementId, Role role);

}  // namespace qv::skingen
