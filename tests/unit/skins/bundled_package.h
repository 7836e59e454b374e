// bundled_package.h  one staged skin package opened as the program opens it, with its
// description parsed and its map and background decoded.
#pragma once

#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/skin_description.h"
#include "skin/skin_package.h"

namespace qv::testing_support {

inline const char* const kBundledSkins[] = {"quorvingreen", "quorvindark"};

std::string StagePath(const std::string& relative);

class BundledSkin {
 public:
  explicit BundledSkin(const std::string& title);

  const std::string& title() const { return title_; }
  const std::string& path() const { return path_; }
  // The member's bytes; none when the package lacks it or it cannot be extracted.
  std::optional<std::string> Member(const std::string& name);
  // An image member decoded with Qt's readers (first frame of a GIF).
  QImage Image(const std::string& name);
  // Every frame of a GIF member.
  std::vector<QImage> Frames(const std::string& name);

  const SkinDescription& description() const { return *description_; }
  const QImage& map() const { return map_; }  // Format_RGB32
  const QImage& background() const { return background_; }
  bool parsed() const { return parsed_; }

 private:
  std::string title_;
  std::string path_;
  SkinPackage package_;
  std::unique_ptr<SkinDescription> description_;
  bool parsed_ = false;
  QImage map_;
  QImage background_;
};

// The element the program finds at (x, y): the first differing map colours above and
// below in the column must agree and name a visible group by key colour; then the first
// of its elements whose key colour matches (a two-state button also within its rectangle;
// texts and buttons that take no action never). `hiddenGroup` is a group not shown, or -1.
const SkinElement* ElementAt(const SkinDescription& description, const QImage& map, int x, int y,
                             int hiddenGroup);

}  // namespace qv::testing_support
