// description_writer.cpp  only the reader's vocabulary, no comments inside the root: the
// reader takes a comment for an element that never closes and stops reading its level.
#include "description_writer.h"

#include "element_art.h"

#include <cstdio>

namespace qv::skingen {
namespace {

// Turns a layout into the text of the description and information files, and lists the element
// images that go with them. WriteDescription emits the global section, the list colours and the
// groups in layout order, handing each item to WriteItem; Leaf appends the child elements to one
// growing string. WriteItem and ElementImages both switch on the item's kind and must agree, or
// the description would announce images that the list lacks.
void Leaf(std::string& out, const char* name, const std::string& value) {
  out += "<";
  out += name;
  out += ">";
  out += value;
  out += "</";
  out += name;
  out += ">";
}

void Leaf(std::string& out, const char* name, int value) { Leaf(out, name, std::to_string(value)); }

// Only the size is replaced; the position still comes from `rect`. A slider 100 wide with a thumb
// 14 wide is written with width 14.
QSize DescribedSize(const ItemLayout& item) {
  // What the element holds once its main image loaded: the thumb for a slider.
  if (item.kind == Kind::Slider) return item.thumb;
  return item.rect.size();
}

void WriteItem(std::string& out, const ItemLayout& item) {
  out += "<item id=\"" + item.name + "\" action=\"" + KindName(item.kind) + "\">";
  Leaf(out, "color", HexColour(item.key));
  Leaf(out, "x", item.rect.x());
  Leaf(out, "y", item.rect.y());
  // A text gets no height, and a width only when its layout sets a positive one.
  if (item.kind == Kind::Text) {
    if (item.rect.width() > 0) Leaf(out, "width", item.rect.width());
  } else {
    Leaf(out, "width", DescribedSize(item).width());
    Leaf(out, "height", DescribedSize(item).height());
  }
  if (!item.align.empty()) Leaf(out, "align", item.align);
  if (!item.font.empty()) Leaf(out, "font", item.font);
  for (const std::string& word : item.attrWords) Leaf(out, "attr", word);
  switch (item.kind) {
    case Kind::Button:
    case Kind::List:
    case Kind::SkinChange:
    case Kind::DButton:
      // The conditions here match those in ElementImages: "image" stands for Role::Main and
      // "himage" for Role::Second.
      if (item.HasPressedImage()) Leaf(out, "image", "default");
      if (item.HasHoverImage()) Leaf(out, "himage", "default");
      // The second face's three images are written unconditionally, even when the first face has
      // no pressed or hover image. They pair with ToggledUp, ToggledPressed and ToggledHover.
      if (item.kind == Kind::DButton) {
        Leaf(out, "duimage", "default");
        Leaf(out, "ddimage", "default");
        Leaf(out, "dhimage", "default");
      }
      break;
    case Kind::Slider:
      Leaf(out, "image", "default");
      // The track is the slider's Role::Second image; the thumb is its Role::Main.
      Leaf(out, "trkimage", "default");
      break;
    case Kind::Animation:
    case Kind::Edit:
      Leaf(out, "image", "default");
      break;
    case Kind::Text:
      break;
  }
  if (!item.imageUrl.empty()) Leaf(out, "imageurl", item.imageUrl);
  if (!item.skin.empty()) Leaf(out, "skin", item.skin);
  out += "</item>\r\n";
}

}  // namespace

// Alpha is dropped. Each channel is 0 to 255 and so takes two digits: 255, 128, 0 becomes
// "0xff8000", and the eight characters with their terminator fit the buffer.
std::string HexColour(QRgb colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02x%02x%02x", qRed(colour), qGreen(colour), qBlue(colour));
  return text;
}

// Each entry points at an item inside `layout`, so the layout must outlive the result and its item
// vectors must not be changed meanwhile.
std::vector<ImageMember> ElementImages(const SkinLayout& layout) {
  std::vector<ImageMember> images;
  for (const GroupLayout& group : layout.groups) {
    for (const ItemLayout& item : group.items) {
      auto add = [&](Role role) {
        images.push_back({StandardImageName(item.kind, item.groupId, item.elementId, role), &item, role});
      };
      switch (item.kind) {
        case Kind::Button:
        case Kind::List:
        case Kind::SkinChange:
        case Kind::DButton:
          // The order of these calls sets the order of the list: the first face's images come
          // before the toggled ones.
          if (item.HasPressedImage()) add(Role::Main);
          if (item.HasHoverImage()) add(Role::Second);
          if (item.kind == Kind::DButton) {
            add(Role::ToggledUp);
            add(Role::ToggledPressed);
            add(Role::ToggledHover);
          }
          break;
        case Kind::Slider:
          add(Role::Main);
          add(Role::Second);
          break;
        case Kind::Animation:
        case Kind::Edit:
          add(Role::Main);
          break;
        case Kind::Text:
          break;
      }
    }
  }
  return images;
}

std::string WriteDescription(const SkinLayout& layout) {
  // The header declares ISO-8859-1 and the strings are appended byte for byte, so the layout's
  // names have to be in that encoding already.
  std::string out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<xml>\r\n<global>";
  Leaf(out, "background", HexColour(layout.background));
  Leaf(out, "map", "qvin_map.gif");
  Leaf(out, "image", "qvin.jpg");
  out += "</global>\r\n<list>";
  // The first half of each pair becomes the element's name, so it must be a valid XML name.
  for (const auto& [name, colour] : layout.listColours) Leaf(out, name.c_str(), HexColour(colour.rgb()));
  out += "</list>\r\n";
  for (const GroupLayout& group : layout.groups) {
    out += "<group id=\"" + group.name + "\">";
    Leaf(out, "color", HexColour(group.key));
    Leaf(out, "x", group.rect.x());
    Leaf(out, "y", group.rect.y());
    Leaf(out, "width", group.rect.width());
    Leaf(out, "height", group.rect.height());
    out += "\r\n";
    for (const ItemLayout& item : group.items) WriteItem(out, item);
    out += "</group>\r\n";
  }
  out += "</xml>\r\n";
  return out;
}

std::string WriteInfo(const SkinLayout& layout) {
  std::string out = "/ " + layout.name + ": the lines the Skin page shows under the preview\r\n";
  // The cut comes before the line end is added, so a line of 300 bytes loses its last 40 but still
  // ends in CR LF.
  for (const std::string& line : layout.info) out += line.substr(0, 260) + "\r\n";
  return out;
}

}  // namespace qv::skingen
