// skin_vocabulary.cpp  the tables the description reader uses, kept here for the generator.
#include "skin_vocabulary.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace qv::skingen {

// Turns the words of a skin description into numeric codes and builds default image file names
// from an element's kind and ids. The lookups scan small fixed tables and return an empty optional
// for an unknown word, so the caller decides whether that is an error. GroupId gives the number
// that ElementId needs, and the two ids go into StandardImageName. An element's id is its position
// in its group's list here, so inserting or reordering names renumbers elements and changes their
// image names.
const std::vector<GroupName>& GroupNames() {
  static const std::vector<GroupName> names = {
      {"lcd", 0, {"time", "message1", "message2", "phonenumber", "indicator", "balance"}},
      {"dialbuttons",
       1,
       {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7", "key8", "key9", "keystar",
        "keypond"}},
      {"dialnumberedit", 2, {"codeedit", "codelist", "numberedit", "numberlist"}},
      {"system", 3, {"minimize", "close", "swapskin", "title"}},
      {"media", 4, {"mic", "spk"}},
      {"function", 5, {"directory", "account", "setting", "help", "logo"}},
      {"accountinfo", 6, {"a_callplan", "a_balance", "a_maxcalllen", "a_origin", "a_dest", "a_user"}},
      {"dialbox", 7, {"keydial", "keyclear"}},
      {"ad", 8, {}},
  };
  return names;
}

std::optional<int> GroupId(const std::string& name) {
  for (const GroupName& group : GroupNames())
    if (name == group.name) return group.id;
  return std::nullopt;
}

// In group 3, "close" stands at index 1, so the result is 1. An unknown group and an unknown name
// give the same empty result, and group 8 has no names to match.
std::optional<int> ElementId(int groupId, const std::string& name) {
  for (const GroupName& group : GroupNames()) {
    if (group.id != groupId) continue;
    for (std::size_t i = 0; i < group.elements.size(); ++i)
      if (name == group.elements[i]) return int(i);
  }
  return std::nullopt;
}

namespace {
// Indexed by the Kind value in both directions, so the order must follow the enum: Kind::DButton
// is 6 and "dbutton" stands at index 6.
constexpr std::array<const char*, 8> kKindNames = {"text", "button",  "slider",  "animation",
                                                   "edit", "list",    "dbutton", "skinchange"};
}

std::optional<Kind> KindByName(const std::string& name) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (name == kKindNames[i]) return Kind(i);
  return std::nullopt;
}

// at() throws std::out_of_range for a value beyond the table.
const char* KindName(Kind kind) { return kKindNames.at(std::size_t(kind)); }

// Each code is a single bit, so words can be combined: "normal" with "hover" makes 12. Different
// words share codes ("noaction" and "vertical" are both 1), so a code alone does not tell which
// word was written.
std::optional<int> AttrCode(const std::string& word) {
  static const std::vector<std::pair<const char*, int>> codes = {
      {"noaction", 1},       {"noeffect", 2},    {"normal", 4},         {"hover", 8},
      {"vertical", 1},       {"horizontal", 2},  {"countrylist", 256},  {"countryedit", 256},
      {"rediallist", 512},   {"numberedit", 512}, {"directorylist", 1024}, {"helplist", 2048},
      {"settinglist", 4096}, {"accountlist", 8192}};
  for (const auto& [name, code] : codes)
    if (word == name) return code;
  return std::nullopt;
}

std::optional<int> AlignCode(const std::string& word) {
  if (word == "left") return 1;
  if (word == "right") return 2;
  if (word == "center") return 4;
  return std::nullopt;
}

std::optional<int> FontCode(const std::string& word) {
  if (word == "small") return 16;
  if (word == "medium") return 32;
  if (word == "large") return 64;
  if (word == "xlarge") return 128;
  return std::nullopt;
}

// The bits are tested from the smallest size up, so a code with several size bits takes the
// smallest: 96 holds 32 and 64 and gives 11. A code without a size bit gets the same height as
// "small".
int FontPixels(int fontCode) {
  if (fontCode & 16) return 10;
  if (fontCode & 32) return 11;
  if (fontCode & 64) return 13;
  if (fontCode & 128) return 14;
  return 10;
}

std::string StandardImageName(Kind kind, int groupId, int elementId, Role role) {
  char name[32];
  auto format = [&](const char* pattern) {
    std::snprintf(name, sizeof name, pattern, groupId, elementId);
    return std::string(name);
  };
  switch (kind) {
    case Kind::Button:
    case Kind::List:
    case Kind::SkinChange:
    case Kind::DButton:
      if (role == Role::Main) return format("qvin_action%02d%02d.gif");
      if (role == Role::Second) return format("qvin_hover%02d%02d.gif");
      if (kind == Kind::DButton && role == Role::ToggledUp) return format("qvin_don%02d%02d.gif");
      if (kind == Kind::DButton && role == Role::ToggledPressed)
        return format("qvin_doff%02d%02d.gif");
      if (kind == Kind::DButton && role == Role::ToggledHover) return format("qvin_dh%02d%02d.gif");
      break;
    case Kind::Slider:
      if (role == Role::Main) return format("qvin_action%02d%02d.gif");
      if (role == Role::Second) return elementId == 1 ? "qvin_trackspk.gif" : "qvin_trackmic.gif";
      break;
    case Kind::Animation:
      return format("qvin_ani%02d%02d.gif");
    case Kind::Edit:
      return format("qvin_edit%02d%02d.gif");
    case Kind::Text:
      break;
  }
  throw std::invalid_argument("no standard image for this kind and role");
}

}  // namespace qv::skingen
