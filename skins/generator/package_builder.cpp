// package_builder.cpp  renders every state, crops it, encodes it and zips the lot.
#include "package_builder.h"

#include "description_writer.h"
#include "element_art.h"
#include "gif_writer.h"
#include "hit_check.h"
#include "look_preview.h"
#include "panel_art.h"
#include "region_file.h"
#include "scene.h"
#include "zip_writer.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <map>
#include <stdexcept>

namespace qv::skingen {
namespace {

// Builds a whole skin package in memory from a layout. BuildPackage first rejects layouts that
// leave the outline or whose map cannot be searched, then renders the scene again for each button,
// slider or animation state with only that element changed. The element's area is cut out, encoded
// as a GIF, decoded again as a check and added to the archive. Crop and the in-place previews work
// with the background as decoded from its JPEG, not with the scene it was made from. The look
// previews come last because they need the decoded members.
constexpr int kJpegQuality = 95;
// Thumb pixels at least this opaque belong to the thumb image; fainter shadow does not.
constexpr int kThumbOpaqueAlpha = 40;

std::string EncodeJpeg(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(kJpegQuality);
  writer.setOptimizedWrite(true);
  if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
    throw std::runtime_error("JPEG writing failed: " + writer.errorString().toStdString());
  return bytes.toStdString();
}

// Converting to one fixed format lets results be compared and read pixel by pixel, whatever format
// the decoder chose.
QImage Decode(const std::string& bytes) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size())))
    throw std::runtime_error("a written image does not decode");
  return image.convertToFormat(QImage::Format_RGB32);
}

// The pixels of `changed` in `area`; where the state left the picture as it was, the
// decoded background's pixels, so the image's edges meet the JPEG without a seam.
QImage Crop(const QImage& changed, const QImage& rest, const QImage& background, const QRect& area) {
  QImage out(area.size(), QImage::Format_RGB32);
  for (int y = 0; y < area.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < area.width(); ++x) {
      const QPoint p = area.topLeft() + QPoint(x, y);
      const QRgb c = changed.pixel(p);
      // The comparison uses the two clean renderings; against the JPEG's altered pixels nearly
      // everything could look changed.
      row[x] = c == rest.pixel(p) ? background.pixel(p) : c;
    }
  }
  return out;
}

// Pixels outside the area are cut off by the crop, so a glow or shadow reaching past it would end
// abruptly in the finished skin. Failing here names the image that causes it.
void CheckChangeInside(const QImage& changed, const QImage& rest, const QRect& area, const std::string& what) {
  for (int y = 0; y < rest.height(); ++y)
    for (int x = 0; x < rest.width(); ++x)
      if (!area.contains(x, y) && changed.pixel(x, y) != rest.pixel(x, y))
        throw std::runtime_error(what + ": the art changes outside the element's area");
}

QImage DecodeWithAlpha(const std::string& bytes) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size())))
    throw std::runtime_error("a written image does not decode");
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Frame `index` of a GIF (the frames of these files cover the whole screen).
QImage DecodeFrame(const std::string& bytes, int index) {
  // QBuffer works on this array without owning it, so it has to stay alive while the reader runs.
  QByteArray data = QByteArray::fromStdString(bytes);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  QImage frame;
  // Frames can only be read in sequence, so index 4 takes five reads. When the file ends sooner,
  // the last frame read is kept.
  for (int i = 0; i <= index && reader.canRead(); ++i) frame = reader.read();
  return frame.convertToFormat(QImage::Format_RGB32);
}

// Maps an image's role to the state to draw: Main is pressed, Second is hover, and the toggled
// roles add the toggle.
ArtState StateFor(const ImageMember& member) {
  ArtState state;
  switch (member.role) {
    case Role::Main:
      state.face = ArtState::Face::Pressed;
      break;
    case Role::Second:
      state.face = ArtState::Face::Hover;
      break;
    case Role::ToggledUp:
      state.toggled = true;
      break;
    case Role::ToggledPressed:
      state.toggled = true;
      state.face = ArtState::Face::Pressed;
      break;
    case Role::ToggledHover:
      state.toggled = true;
      state.face = ArtState::Face::Hover;
      break;
  }
  // Sliders use the same roles for their parts, so the face set above is undone: Main is the thumb
  // and Second the track.
  if (member.item->kind == Kind::Slider) {
    state.face = ArtState::Face::Rest;
    state.part = member.role == Role::Main ? ArtState::Part::Thumb : ArtState::Part::Track;
  }
  return state;
}

// An empty folder name makes Save do nothing, so callers need not test whether previews were asked
// for.
struct Previews {
  QString dir;
  void Save(const QString& name, const QImage& image) const {
    if (!dir.isEmpty() && !image.save(dir + "/" + name))
      throw std::runtime_error("cannot write preview " + name.toStdString());
  }
};

}  // namespace

std::string BuildPackage(const SkinLayout& layout, const QString& previewDir) {
  Previews previews{previewDir};
  if (!previewDir.isEmpty()) QDir().mkpath(previewDir);

  // Each pixel of a group has to lie inside the window's shape, because the mask also becomes the
  // region file.
  const QImage mask = OutlineMask(layout);
  for (const GroupLayout& group : layout.groups)
    for (int y = group.rect.top(); y <= group.rect.bottom(); ++y)
      for (int x = group.rect.left(); x <= group.rect.right(); ++x)
        if (mask.constScanLine(y)[x] == 0)
          throw LayoutError(group.name + ": reaches outside the window's outline");

  const QImage scene = RenderScene(layout);
  const std::string jpeg = EncodeJpeg(scene);
  const QImage background = Decode(jpeg);
  const QImage map = RenderMap(layout, mask);
  // Checked before anything is packed. The problems are gathered into one message, so a layout can
  // be corrected in a single pass.
  if (const auto problems = CheckHits(layout, map); !problems.empty()) {
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    throw LayoutError("the map does not find every element:" + all);
  }

  ZipWriter zip;
  zip.Add("qvin_table.xml", WriteDescription(layout));
  zip.Add("qvin.info", WriteInfo(layout));
  zip.Add("qvin.jpg", jpeg);
  const std::string mapGif = EncodeExactGif(map);
  // FindElement tells areas apart by exact differences between map pixels, so the stored map must
  // match the rendered one in every pixel.
  if (Decode(mapGif) != map) throw std::runtime_error("the map does not decode to its exact colours");
  zip.Add("qvin_map.gif", mapGif);
  zip.Add("qvin_map.rgn", EncodeRegion(MaskRectangles(mask)));
  previews.Save("background.png", scene);
  previews.Save("qvin.jpg.png", background);
  previews.Save("qvin_map.gif.png", map);

  std::map<std::string, QImage> decodedMembers;
  for (const ImageMember& member : ElementImages(layout)) {
    const ItemLayout& item = *member.item;
    std::string gif;
    QRect area = item.HitArea();
    // An edit field has no states of its own; its image is the bare background behind it.
    if (item.kind == Kind::Edit) {
      gif = EncodeQuantisedGif({background.copy(area)}, {0}, false);
    } else if (item.kind == Kind::Animation) {
      std::vector<QImage> frames;
      std::vector<int> delays;
      for (int frame = 0; frame < FrameCount(item); ++frame) {
        ArtState state;
        state.frame = frame;
        // Only this element gets a state; the others stay at rest, so the differences from `scene`
        // belong to it.
        const QImage changed = RenderScene(layout, {{{item.groupId, item.elementId}, state}});
        frames.push_back(Crop(changed, scene, background, area));
        delays.push_back(FrameDelay(item));
      }
      // A single frame is written as a still image, without the looping extension.
      gif = EncodeQuantisedGif(frames, delays, frames.size() > 1);
    } else {
      const ArtState state = StateFor(member);
      const QImage changed = RenderScene(layout, {{{item.groupId, item.elementId}, state}});
      // This must run while `area` is still the full hit area, since it is narrowed to the thumb
      // just below.
      CheckChangeInside(changed, scene, area, member.name);
      // The thumb is cut out where it is drawn, in the middle of the track: at x 10 with a width
      // of 100 and a thumb of 20, it starts at 50.
      if (item.kind == Kind::Slider && member.role == Role::Main)
        area = QRect(item.rect.x() + (item.rect.width() - item.thumb.width()) / 2, item.rect.y(),
                     item.thumb.width(), item.thumb.height());
      if (item.kind == Kind::Slider && member.role == Role::Main) {
        // The thumb moves along the track: only its own outline (and the core of its
        // shadow) is opaque, the track shows through the rest.
        ArtState alone = state;
        alone.part = ArtState::Part::ThumbAlone;
        const QImage outline = RenderAlone(layout, item, alone).copy(area);
        QImage coverage(area.size(), QImage::Format_Grayscale8);
        // GIF pixels are either opaque or transparent, so soft edges are decided by the threshold:
        // alpha 40 is kept, 39 is not.
        for (int y = 0; y < area.height(); ++y)
          for (int x = 0; x < area.width(); ++x)
            coverage.scanLine(y)[x] = qAlpha(outline.pixel(x, y)) >= kThumbOpaqueAlpha ? 255 : 0;
        // Colours come from the full scene and only the coverage from the lone thumb, so
        // half-transparent edge pixels keep the track's colour blended in.
        gif = EncodeMaskedGif(changed.copy(area), coverage);
      } else if (item.kind == Kind::Slider) {
        gif = EncodeQuantisedGif({changed.copy(area)}, {0}, false);
      } else {
        gif = EncodeQuantisedGif({Crop(changed, scene, background, area)}, {0}, false);
      }
    }
    // Kept with its alpha: the thumb's transparent pixels must show the track in previews.
    const QImage decoded = DecodeWithAlpha(gif);
    // The image is placed by its top left corner alone, so its size has to match the area exactly.
    if (decoded.size() != area.size()) throw std::runtime_error(member.name + ": decodes to another size");
    zip.Add(member.name, gif);
    // The signal shown at four bars of five in the look previews.
    decodedMembers[member.name] =
        item.kind == Kind::Animation && item.groupId == 0 ? DecodeFrame(gif, 4) : decoded;
    previews.Save(QString::fromStdString(member.name) + ".png", decoded);
    // Compositing is skipped when no folder was given, as the result would be thrown away.
    if (item.kind != Kind::Edit && !previewDir.isEmpty()) {
      QImage composite = background;
      QPainter painter(&composite);
      painter.drawImage(area.topLeft(), decoded);
      painter.end();
      previews.Save("in_place_" + QString::fromStdString(member.name) + ".png", composite);
    }
  }
  previews.Save("look_idle.png", ComposeLook(layout, background, decodedMembers, LookMoment::Idle));
  previews.Save("look_call.png", ComposeLook(layout, background, decodedMembers, LookMoment::Call));
  return zip.Finish();
}

}  // namespace qv::skingen
