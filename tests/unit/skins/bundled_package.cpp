// bundled_package.cpp  opening staged packages, and the map search written from the skin
// format's rules, independent of both the generator and the skin window.
#include "bundled_package.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "skin/skin_color.h"

namespace qv::testing_support {
namespace {

SkinColor ColorAt(const QImage& map, int x, int y) {
  const QRgb c = map.pixel(x, y);
  return {qRed(c), qGreen(c), qBlue(c)};
}

// Kinds 1 and 7 with attr bit 0 set are refused before any colour is compared; kind 6 must pass
// its rectangle as well as the colour test.
bool Hits(const SkinElement& element, const QImage& map, int x, int y) {
  switch (element.kind()) {
    case 0:  // text
      return false;
    case 1:  // button
    case 7:  // skinchange
      if (element.attr() & 1) return false;
      break;
    case 6:  // dbutton
      // The far edges count as inside: with x 10 and width 5, columns 10 to 15 pass.
      if (x < element.x() || x > element.x() + element.width() || y < element.y() ||
          y > element.y() + element.height())
        return false;
      break;
    default:
      break;
  }
  return KeyColorMatches(ColorAt(map, x, y), element.keyColor());
}

}  // namespace

std::string StagePath(const std::string& relative) { return std::string(QV_STAGE_DIR) + "/" + relative; }

BundledSkin::BundledSkin(const std::string& title)
    : title_(title), path_(StagePath("image/" + title + ".qvz")),
      description_(std::make_unique<SkinDescription>()) {
  package_.Open(path_);
  // Without the member, parsed_ keeps its false. Parsing has to come before the two images, whose
  // names are read from the description.
  if (const auto text = Member(kSkinDescriptionMember))
    parsed_ = description_->ParseDescription(text->data(), text->size());
  // One 32-bit format lets map colours be compared as plain RGB. An image that failed to load
  // stays null through the conversion.
  map_ = Image(description_->mapImageName()).convertToFormat(QImage::Format_RGB32);
  background_ = Image(description_->backgroundImageName()).convertToFormat(QImage::Format_RGB32);
}

std::optional<std::string> BundledSkin::Member(const std::string& name) {
  const char* data = nullptr;
  std::size_t length = 0;
  // The result is a copy made with an explicit length, so it may hold NUL bytes.
  if (!package_.HasMember(name) || !package_.GetFile(name, data, length)) return std::nullopt;
  return std::string(data, length);
}

QImage BundledSkin::Image(const std::string& name) {
  const auto bytes = Member(name);
  QImage image;
  if (bytes) image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), int(bytes->size()));
  return image;
}

std::vector<QImage> BundledSkin::Frames(const std::string& name) {
  std::vector<QImage> frames;
  const auto bytes = Member(name);
  if (!bytes) return frames;
  // QBuffer refers to this array without copying it, so the array must outlive both the buffer and
  // the reader.
  QByteArray data = QByteArray::fromStdString(*bytes);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  while (reader.canRead()) {
    const QImage frame = reader.read();
    // A frame that fails to decode ends the loop; the frames before it are still returned.
    if (frame.isNull()) break;
    frames.push_back(frame);
  }
  return frames;
}

// The returned pointer belongs to the description and must not outlive it.
const SkinElement* ElementAt(const SkinDescription& description, const QImage& map, int x, int y,
                             int hiddenGroup) {
  if (x < 0 || y < 0 || x >= map.width() || y >= map.height()) return nullptr;
  const SkinColor here = ColorAt(map, x, y);
  std::optional<SkinColor> below, above;
  // Row 0 and the last row are never consulted: in a map 100 high, a search from y 50 looks at
  // rows 51 to 98, then 49 down to 1. A point with no differing colour on either side finds
  // nothing.
  for (int row = y + 1; row <= map.height() - 2 && !below; ++row)
    if (ColorAt(map, x, row) != here) below = ColorAt(map, x, row);
  for (int row = y - 1; row >= 1 && !above; --row)
    if (ColorAt(map, x, row) != here) above = ColorAt(map, x, row);
  if (!below || !above || *below != *above) return nullptr;
  const SkinGroup* group = description.FindGroupByKeyColor(*below);
  if (!group || !group->visible() || group->groupId() == hiddenGroup) return nullptr;
  // Elements are tried in stored order, so the first match wins when two share a key colour.
  for (const auto& element : group->elements())
    if (Hits(*element, map, x, y)) return element.get();
  return nullptr;
}

}  // namespace qv::testing_support
