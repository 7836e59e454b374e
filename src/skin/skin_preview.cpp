// skin_preview.cpp
#include "skin/skin_preview.h"

#include <QFontMetrics>
#include <QPainter>

#include "base/utf8_cut.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_fonts.h"
#include "skin/skin_package.h"

namespace qv {

// Fills a skin record with the text lines of its package, keeps the decoded preview picture, and
// paints both in one client rectangle. ShowSkin reads the package; Paint later works from the
// stored record pointer and picture without opening the package again. The record is not owned, so
// it must outlive its use here. The bottom 100 pixels of the client hold the separator and the
// text, and the picture is fitted into what lies above.
std::vector<std::string> ParseInformationLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at <= text.size() && lines.size() < kInformationLineCount) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line[0] != '/')
      lines.emplace_back(Utf8Prefix(line, kInformationLineCapacity));
    if (end == text.size()) break;
    at = end + 1;
  }
  return lines;
}

// QRect's two-point constructor takes inclusive corners, hence the extra - 1 on the far ones. In a
// client 400 high with its top at 0, the bar covers rows 303 to 306.
QRect PreviewSeparator(const QRect& client) {
  const int bottom = client.top() + client.height();
  return QRect(QPoint(client.left() + 3, bottom - 100 + 3),
               QPoint(client.left() + client.width() - 3 - 1, bottom - 90 - 3 - 1));
}

QRect PreviewPictureArea(const QRect& client) {
  const int bottom = client.top() + client.height() - 100;
  return QRect(QPoint(client.left() + 5, client.top() + 5),
               QPoint(client.left() + client.width() - 5 - 1, bottom - 5 - 1));
}

// The longer side of the picture decides the scale, not the shape of the area. In a 290x290 area a
// 200x400 picture becomes 145 wide at offset 72. In an area 100 wide and 290 high a square picture
// scales to 290 wide, its offset is held at 0, and the intersection cuts it to 100. The long long
// product keeps large sizes from overflowing.
QRect PreviewPictureRect(const QRect& area, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  QRect rect;
  if (height >= width) {
    const int scaledWidth = static_cast<int>(static_cast<long long>(width) * area.height() / height);
    const int offset = std::max(0, (area.width() - scaledWidth) / 2);
    rect = QRect(area.left() + offset, area.top(), scaledWidth, area.height());
  } else {
    const int scaledHeight = static_cast<int>(static_cast<long long>(height) * area.width() / width);
    const int offset = std::max(0, (area.height() - scaledHeight) / 2);
    rect = QRect(area.left(), area.top() + offset, area.width(), scaledHeight);
  }
  return rect.intersected(area);
}

void SkinPreview::ShowSkin(SkinRecord* record) {
  record_ = record;
  if (!record) return;
  SkinPackage package;
  package.Open(record->path);
  if (package.HasMember(kSkinInformationMember)) {
    const char* data = nullptr;
    std::size_t length = 0;
    if (package.GetFile(kSkinInformationMember, data, length)) {
      const std::vector<std::string> lines = ParseInformationLines(std::string_view(data, length));
      for (std::size_t i = 0; i < lines.size(); ++i) record->information[i] = lines[i];
    }
  }
  if (!package.HasMember(kSkinPreviewMember)) return;
  const char* data = nullptr;
  std::size_t length = 0;
  if (!package.GetFile(kSkinPreviewMember, data, length)) return;
  // Decoded into a local first, because LoadFromBytes releases the image it held before; a failed
  // load therefore leaves picture_ as it was.
  SkinPicture decoded;
  if (decoded.LoadFromBytes(data, length)) picture_ = decoded;
}

void SkinPreview::Paint(QPainter& painter, const QRect& client) const {
  painter.fillRect(client, Qt::black);
  painter.fillRect(PreviewSeparator(client), Qt::white);
  const QRect area = PreviewPictureArea(client);
  if (picture_.width() > 0 && picture_.height() > 0) {
    const QRect target = PreviewPictureRect(area, picture_.width(), picture_.height());
    painter.drawImage(target, picture_.image());
  }
  if (!record_) return;
  const QFont font = SkinFont(kFontPixelHeight);
  painter.setFont(font);
  painter.setPen(QColor(255, 255, 0));
  const QFontMetrics metrics(font);
  const int lineHeight = metrics.height();
  // Starts three rows below the separator. An empty information entry still takes up one line
  // height.
  int top = client.top() + client.height() - 90;
  for (const std::string& line : record_->information) {
    painter.drawText(QRect(client.left(), top, client.width(), lineHeight),
                     Qt::AlignHCenter | Qt::AlignTop, SkinText(line));
    top += lineHeight;
  }
}

}  // namespace qv
