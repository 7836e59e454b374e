// skin_description.h  one loaded skin: the settings, groups and elements of its description.
#pragma once

#include <QImage>
#include <QRegion>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/skin_color.h"
#include "skin/skin_group.h"
#include "skin/skin_map.h"
#include "skin/skin_source.h"
#include "skin/xml/xml_parser.h"

class QPainter;

namespace qv {

class SkinPackage;

inline constexpr const char* kSkinDescriptionMember = "qvin_table.xml";

// Created anew for every skin taken into use: the description, then its images, the
// window shape, painting and the element under the mouse.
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
  // The catalogue's record and package that LoadDescription () read; none before, or
  // when the description came from elsewhere.
  const std::optional<SkinSource>& source() const { return source_; }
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

  // ---- graphic part

  // Builds the map surface, the background surface and every element's images from the
  // current package (or `package`, which is closed afterwards). 0 when either surface is
  // missing.
  int LoadImages();
  int LoadImages(SkinPackage& package);
  // The window shape: the package's "qvin_map.rgn" when it holds a region, else the
  // skin's rectangle without the map's background colour.
  QRegion WindowShape();
  QRegion WindowShape(SkinPackage& package) const;
  QRegion WindowShapeFromMap() const;

  // Composes the whole skin into `target` (resized to the skin when needed): the
  // background, then every visible group's elements in order.
  void Paint(QImage& target);
  // The same at a device pixel ratio: `target` holds the device pixels, the pictures are
  // scaled smoothly and the texts drawn at the device's resolution.
  void Paint(QImage& target, double devicePixelRatio);
  // The same with a painter in skin pixels on any surface (a window's); `scaled` when its
  // device pixels are not skin pixels.
  void Paint(QPainter& painter, bool scaled);

  // The element under a point: enclosed above and below by its group's colour in the
  // map, in a visible group, and answering its hit test. nullptr when none.
  SkinElement* FindElementAt(int x, int y) const;
  SkinGroup* FindGroupAt(int x, int y) const;

  // Mouse entry points in skin coordinates; true when an element (or the element that
  // tracks the mouse) handled the event.
  bool OnLButtonDown(int x, int y);
  bool OnLButtonUp(int x, int y);
  bool OnMouseMove(int x, int y);
  // The pointer left the window (a tracker sees a move outside every element).
  void OnMouseLeave();
  // A typed character; false when the main window should handle it.
  bool OnCharacter(char c);
  // A key without a character (arrows, Return, Escape, Ctrl+Break) while an element tracks.
  bool OnKey(int qtKey, bool control);
  // The 100 ms tick of an open drop-down.
  void OnTrackingTimer();
  // The window lost the mouse capture.
  void OnCaptureLost();

  // Loads the images of one group again (new banner images); `package` is closed after.
  void ReloadGroupImages(SkinGroup& group);
  void ReloadGroupImages(SkinGroup& group, SkinPackage& package);

  int width() const { return width_; }
  int height() const { return height_; }
  const SkinMap& map() const { return map_; }
  const QImage& background() const { return background_; }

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
  std::optional<SkinSource> source_;

  SkinMap map_;
  QImage background_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace qv
