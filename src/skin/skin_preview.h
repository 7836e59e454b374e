// skin_preview.h  a package's preview picture and information lines, read without
// loading its description.
#pragma once

#include <QRect>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "skin/skin_picture.h"

class QPainter;

namespace qv {

struct SkinRecord;

inline constexpr const char* kSkinInformationMember = "qvin.info";
inline constexpr const char* kSkinPreviewMember = "qvin.jpg";
inline constexpr std::size_t kInformationLineCount = 6;
inline constexpr std::size_t kInformationLineCapacity = 260;

// The first six lines of an information file that are neither empty nor comments ("/").
std::vector<std::string> ParseInformationLines(std::string_view text);

// Where the preview draws in a client rectangle R.
QRect PreviewSeparator(const QRect& client);
QRect PreviewPictureArea(const QRect& client);
// The picture of `size` scaled to fit the area: full height when at least as high as
// wide, else full width; centred, the far edge cut at the area's edge.
QRect PreviewPictureRect(const QRect& area, int width, int height);

class SkinPreview {
 public:
  static constexpr int kFontPixelHeight = 11;

  // Reads the record's package: its information lines into the record, its picture
  // (kept from before when the package has none or it cannot be decoded).
  void ShowSkin(SkinRecord* record);
  void Paint(QPainter& painter, const QRect& client) const;

  const SkinRecord* record() const { return record_; }
  const SkinPicture& picture() const { return picture_; }

 private:
  SkinRecord* record_ = nullptr;
  SkinPicture picture_;
};

}  // namespace qv
