// skin_description.cpp  the description's vocabulary, applied through the parse-state stack.
#include "skin/skin_description.h"

#include <optional>

#include "skin/ascii_text.h"
#include "skin/list_colors.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_factory.h"
#include "skin/skin_keywords.h"
#include "skin/skin_package.h"
#include "skin/skin_tracker.h"
#include "skin/skin_window.h"

namespace qv {
namespace {

// Builds a skin's groups and elements from the parser's callbacks. Opening a container pushes one
// state and its end pops one, so the top of the stack tells which object a leaf value belongs to.
// Groups and items are created when they open; their leaves then fill in the newest group or that
// group's last element. List colours are the exception, since they go to SetListColor and not into
// this object. The lookups search in document order and return the first match.
constexpr std::size_t kIdCapacity = 20;  // the id values the format allows

// An id longer than the limit is cut, not refused: one of 25 characters is looked up by its first
// 20.
std::string ReadId(const std::string& attributes) {
  std::string value;
  GetXmlAttribute(attributes, "id", value);
  if (value.size() > kIdCapacity) value.resize(kIdCapacity);
  return value;
}

// A word looked up in its table, or a number taken as the code itself.
int ReadCode(const std::string& value, int (*fromName)(std::string_view)) {
  // The first character alone decides: "12a" is read as a number, "a12" is looked up as a word.
  // The empty test must come first because value[0] is inspected.
  if (!value.empty() && IsAsciiLetter(value[0])) return fromName(value);
  return ReadDecimal(value);
}

enum class ItemLeaf { Color, X, Y, Width, Height, Align, Font, Attr, Image, ToggleImage, Skin };

struct ItemLeafEntry {
  const char* name;
  ItemLeaf leaf;
  int role;  // for images
};

// "himage" and "trkimage" share the hover role, so when an item has both, the later one replaces
// the earlier. "image" fills the pressed role, not a resting one.
constexpr ItemLeafEntry kItemLeaves[] = {
    {"color", ItemLeaf::Color, 0},
    {"x", ItemLeaf::X, 0},
    {"y", ItemLeaf::Y, 0},
    {"width", ItemLeaf::Width, 0},
    {"height", ItemLeaf::Height, 0},
    {"align", ItemLeaf::Align, 0},
    {"font", ItemLeaf::Font, 0},
    {"attr", ItemLeaf::Attr, 0},
    {"image", ItemLeaf::Image, kImagePressed},
    {"himage", ItemLeaf::Image, kImageHover},
    {"trkimage", ItemLeaf::Image, kImageHover},
    {"imageurl", ItemLeaf::Image, kImageUrl},
    {"duimage", ItemLeaf::ToggleImage, kImageToggledUp},
    {"ddimage", ItemLeaf::ToggleImage, kImageToggledPressed},
    {"dhimage", ItemLeaf::ToggleImage, kImageToggledHover},
    {"skin", ItemLeaf::Skin, 0},
};

// The comparison is exact, letter case included; ApplyItem skips a leaf that gets nullptr here.
const ItemLeafEntry* FindItemLeaf(const std::string& name) {
  for (const ItemLeafEntry& entry : kItemLeaves)
    if (name == entry.name) return &entry;
  return nullptr;
}

}  // namespace

SkinDescription::SkinDescription() = default;
SkinDescription::~SkinDescription() {
  // Nothing may point into this skin once it is gone.
  auto owns = [this](const SkinElement* element) {
    for (const auto& group : groups_)
      for (const auto& own : group->elements())
        if (own.get() == element) return true;
    return false;
  };
  // This body runs before groups_ is destroyed, so ownership can still be tested. The test
  // compares addresses without dereferencing the element, and tracking or focus held by another
  // skin's element is left alone.
  if (SkinTracker* tracker = ActiveSkinTracker(); tracker && owns(tracker->Element()))
    AbandonSkinTracking();
  if (FocusedElement() && owns(FocusedElement())) SetFocusedElement(nullptr);
}

int SkinDescription::LoadDescription() {
  // Set before the package is read, so source() names the package that was tried even when loading
  // it then fails.
  source_ = ProcessSkinCatalogue().CurrentSource();
  if (!source_) return 0;
  SkinPackage package;
  package.Open(source_->path);
  return LoadDescription(package);
}

int SkinDescription::LoadDescription(SkinPackage& package) {
  const char* data = nullptr;
  std::size_t length = 0;
  if (!package.GetFile(kSkinDescriptionMember, data, length)) return 0;
  return ParseDescription(data, length) ? 1 : 0;
}

bool SkinDescription::ParseDescription(const char* text, std::size_t length) {
  // Clearing on both sides keeps an unbalanced description from leaving states behind. groups_ is
  // not cleared, so a second parse on the same object would append its groups to the first ones.
  states_.clear();
  XmlParser parser(*this);
  const bool parsed = parser.Parse(text, static_cast<std::ptrdiff_t>(length));
  states_.clear();
  return parsed;
}

SkinGroup* SkinDescription::FindGroup(int groupId) const {
  for (const auto& group : groups_)
    if (group->groupId() == groupId) return group.get();
  return nullptr;
}

// Only the first group with the id is searched: if two groups share it, elements of the second are
// not found here.
SkinElement* SkinDescription::FindElement(int groupId, int elementId) const {
  SkinGroup* group = FindGroup(groupId);
  return group ? group->FindElement(elementId) : nullptr;
}

// First match, not nearest: with keys of 100 and 105 in each component, a pixel of 105 goes to the
// first group, since the difference of 5 is within tolerance. Group keys therefore need to lie
// well apart.
SkinGroup* SkinDescription::FindGroupByKeyColor(const SkinColor& color) const {
  for (const auto& group : groups_)
    if (KeyColorMatches(color, group->keyColor())) return group.get();
  return nullptr;
}

// Each path must push exactly one state, because OnEndElement pops one without looking at the
// name.
void SkinDescription::OnStartElement(const std::string& name, const std::string& attributes) {
  if (name == "xml") {
    states_.push_back(kStateXml);
  } else if (name == "global") {
    states_.push_back(kStateGlobal);
  } else if (name == "list") {
    states_.push_back(kStateList);
  } else if (name == "group") {
    const std::string id = ReadId(attributes);
    const int groupId = ReadCode(id, GroupIdFromName);
    groups_.push_back(CreateSkinGroup(groupId));
    states_.push_back(kStateGroup);
  } else if (name == "item") {
    // Without a group there is nothing to own the element. The ignored state keeps the item's
    // leaves from being applied and gives its end something to pop.
    if (groups_.empty()) {
      states_.push_back(kStateIgnored);
      return;
    }
    // The newest group receives the item even if that group has already ended.
    SkinGroup& group = *groups_.back();
    const int elementId = ReadCode(ReadId(attributes), ElementIdFromName);
    std::string action;
    GetXmlAttribute(attributes, "action", action);
    const int kind = KindFromName(action);
    group.AddElement(CreateSkinElement(kind, group.groupId(), elementId));
    states_.push_back(kStateItem);
  } else {
    states_.push_back(kStateIgnored);
  }
}

void SkinDescription::OnEndElement(const std::string&) {
  if (!states_.empty()) states_.pop_back();
}

void SkinDescription::OnElement(const std::string& name, const std::string& text,
                                const std::string&) {
  // Only the innermost container counts: inside an unknown container within an item, the top is
  // kStateIgnored and leaves are dropped; once it ends, leaves reach the item again.
  if (states_.empty()) return;
  switch (states_.back()) {
    case kStateGlobal:
      ApplyGlobal(name, text);
      break;
    case kStateList:
      SetListColor(name, ReadSkinColor(text));
      break;
    case kStateGroup:
      if (!groups_.empty()) ApplyGroup(*groups_.back(), name, text);
      break;
    case kStateItem:
      if (!groups_.empty())
        if (SkinElement* element = groups_.back()->LastElement())
          ApplyItem(*element, name, text);
      break;
    default:
      break;
  }
}

void SkinDescription::ApplyGlobal(const std::string& name, const std::string& value) {
  if (name == "background") {
    backgroundColor_ = ReadSkinColor(value);
  } else if (name == "map") {
    // "default" keeps the name the member was initialised with. The background colour has no such
    // word, and its text goes straight to ReadSkinColor.
    if (value != "default") mapImageName_ = value;
  } else if (name == "image") {
    if (value != "default") backgroundImageName_ = value;
  }
}

void SkinDescription::ApplyGroup(SkinGroup& group, const std::string& name,
                                 const std::string& value) {
  // Leaves with other names fall through without effect.
  if (name == "color") group.setKeyColor(ReadSkinColor(value));
  else if (name == "x") group.setX(ReadDecimal(value));
  else if (name == "y") group.setY(ReadDecimal(value));
  else if (name == "width") group.setWidth(ReadDecimal(value));
  else if (name == "height") group.setHeight(ReadDecimal(value));
  else if (name == "attr") group.setAttr(ReadDecimal(value));  // replaces, unlike items
}

void SkinDescription::ApplyItem(SkinElement& element, const std::string& name,
                                const std::string& value) {
  const ItemLeafEntry* entry = FindItemLeaf(name);
  if (!entry) return;
  // Align, font, image and skin values are recorded here as well as passed to the element, so the
  // description as given stays readable; CheckSkinPackage lists images and skin names from this
  // record.
  ElementDescription& given = element.description();
  switch (entry->leaf) {
    case ItemLeaf::Color: element.setKeyColor(ReadSkinColor(value)); break;
    case ItemLeaf::X: element.setX(ReadDecimal(value)); break;
    case ItemLeaf::Y: element.setY(ReadDecimal(value)); break;
    case ItemLeaf::Width: element.setWidth(ReadDecimal(value)); break;
    case ItemLeaf::Height: element.setHeight(ReadDecimal(value)); break;
    case ItemLeaf::Align:
      given.align = ReadCode(value, AlignFromName);
      element.SetAlign(*given.align);
      break;
    case ItemLeaf::Font:
      given.font = ReadCode(value, FontFromName);
      element.SetFont(*given.font);
      break;
    case ItemLeaf::Attr:
      // Added up: an item may carry several, e.g. "normal" and "hover" give 12.
      // Wraps like the 32-bit sum it is rather than overflowing on absurd numbers.
      element.setAttr(static_cast<int>(static_cast<unsigned>(element.attr()) +
                                       static_cast<unsigned>(ReadCode(value, AttrFromName))));
      break;
    case ItemLeaf::Image:
      // The role is the index into `images`, so a repeated leaf of the same role overwrites the
      // earlier name.
      given.images[static_cast<std::size_t>(entry->role)] = value;
      element.SetImage(entry->role, value);
      break;
    case ItemLeaf::ToggleImage:
      given.images[static_cast<std::size_t>(entry->role)] = value;
      element.SetToggleImage(entry->role, value);
      break;
    case ItemLeaf::Skin:
      given.skinName = value;
      element.SetSkinName(value);
      break;
  }
}

}  // namespace qv
