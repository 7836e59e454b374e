// skin_layout.h  one skin's layout, read from its layout.json: the outline, the theme, the
// decoration panels and the groups with their elements. Art, map and description are all
// made from this one structure.
#pragma once

#include "skin_vocabulary.h"

#include <QColor>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qv::skingen {

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Named colours and sizes of a skin's art; asking for a name the layout lacks is an error,
// so a typo fails the build instead of drawing black.
class Theme {
 public:
  Theme() = default;
  explicit Theme(QJsonObject values) : values_(std::move(values)) {}
  QColor Color(const char* name) const;
  double Number(const char* name, double fallback) const;

 private:
  QJsonObject values_;
};

struct ItemLayout {
  std::string name;  // as the layout writes the id ("key5", "0")
  int groupId = 0;
  int elementId = 0;
  Kind kind = Kind::Text;
  std::vector<std::string> attrWords;
  int attr = 0;
  // Button family, edit, animation: the image and hit area. Slider: the track (the thumb
  // size is `thumb`). Text: the reference point and an optional width.
  QRect rect;
  std::string align;
  std::string font;
  QColor textColor;      // text and edit: the key colour the program draws the text with
  std::string skin;      // skinchange: the sibling package's file name
  std::string imageUrl;  // animation fed from outside
  QSize thumb;           // slider
  QJsonObject look;      // the art's parameters: "type" and what that type reads
  QRgb key = 0;          // the element's key colour, as written in the description

  // Found under the mouse through the map (texts never; buttons with "noaction" never).
  bool Hittable() const;
  // The button family loads a pressed image with "normal" or "hover", a hover image with
  // "hover", unless "noaction" or "noeffect" is set.
  bool HasPressedImage() const;
  bool HasHoverImage() const;
  // The area painted with the key colour in the map.
  QRect HitArea() const;
};

struct GroupLayout {
  std::string name;
  int id = 0;
  QRect rect;
  QRgb key = 0;
  std::vector<ItemLayout> items;

  // Painted into the map: a group with anything but texts.
  bool InMap() const;
};

struct SkinLayout {
  std::string name;  // the package's title: "<name>.qvz"
  QSize size;
  QJsonObject outline;
  Theme theme;
  std::vector<std::string> info;  // the lines of "qvin.info"
  std::vector<std::pair<std::string, QColor>> listColours;
  QRgb background = qRgb(255, 255, 255);  // the map's colour outside the window
  QRgb body = qRgb(0, 0, 0);              // the map's colour inside the window, outside groups
  std::vector<QJsonObject> panels;        // background decoration, drawn in order
  std::vector<GroupLayout> groups;

  const ItemLayout* Find(int groupId, int elementId) const;
};

// Reads and checks a layout: known names only, every element inside its group, key colours
// assigned and told apart within the hit tolerance.
SkinLayout LoadLayout(const QString& path);

// Two colours that one map pixel could match within the hit tolerance (-10 … +9).
bool KeysOverlap(QRgb a, QRgb b);
// The hit rule: each component of the map colour minus the key lies in -10 … +9.
bool KeyMatches(QRgb mapColour, QRgb key);

}  // namespace qv::skingen
