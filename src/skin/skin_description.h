// skin_description.h  one loaded skin: the settings, groups and elements of its description.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "skin/skin_color.h"
#include "skin/skin_group.h"
#include "skin/xml/xml_parser.h"

namespace qv {

class SkinPackage;

inline constexpr const char* kSkinDescriptionMember = "qvin_table.xml";

// Created anew for every skin taken into use. Reading the description is this part;
// images, the window shape and painting build on the same object.
class SkinDescription : public XmlHandler {
 public:
  SkinDescription();
  ~SkinDescription() override;
  SkinDescription(const SkinDescription&) = delete;
  SkinDescription& operator=(const SkinDescription&) = delete;

  // Reads "qvin_table.xml" of the current skin package. 1 on success; 0 when there is no
  // current package, the member is missing or unreadable, or it holds no "<xml>".
  int LoadDescription();
  // The same from a package already open.
  int LoadDescription(SkinPackage& package);
  // Parses description text; false when it holds no "<xml>".
  bool ParseDescription(const char* text, std::size_t length);

  const SkinColor& backgroundColor() const { return backgroundColor_; }
  const std::string& mapImageName() const { return mapImageName_; }
  const std::string& backgroundImageName() const { return backgroundImageName_; }
  const std::vector<std::unique_ptr<SkinGroup>>& groups() const { return groups_; }

  // The first group with that id; nullptr when none.
  SkinGroup* FindGroup(int groupId) const;
  // The first element with `elementId` in the first group with `groupId`.
  SkinElement* FindElement(int groupId, int elementId) const;
  // The first group whose key colour matches `color` within the map's tolerance.
  SkinGroup* FindGroupByKeyColor(const SkinColor& color) const;

  void OnStartElement(const std::string& name, const std::string& attributes) override;
  void OnEndElement(const std::string& name) override;
  void OnElement(const std::string& name, const std::string& text,
                 const std::string& attributes) override;

 private:
  enum ParseState : int {
    kStateXml = 0,
    kStateGlobal = 1,
    kStateList = 2,
    kStateGroup = 3,
    kStateItem = 4,
    // Containers outside the vocabulary, and items before any group: their leaves are
    // ignored and their end no longer removes their parent's state.
    kStateIgnored = 5,
  };

  void ApplyGlobal(const std::string& name, const std::string& value);
  void ApplyGroup(SkinGroup& group, const std::string& name, const std::string& value);
  void ApplyItem(SkinElement& element, const std::string& name, const std::string& value);

  SkinColor backgroundColor_{255, 255, 255};
  std::string mapImageName_ = "qvin_map.gif";
  std::string backgroundImageName_ = "qvin.jpg";
  std::vector<std::unique_ptr<SkinGroup>> groups_;
  std::vector<int> states_;
};

}  // namespace qv
