// look_preview.cpp  texts placed by the text element's rules: reference point, alignment,
// leading characters dropped to fit a width, a label before " : " in semi-bold.
#include "look_preview.h"

#include "art_kit.h"

#include <QFontMetrics>
#include <QPainter>

namespace qv::skingen {
namespace {

// Paints a picture of the window in one of two moments, using made-up texts and the package's own
// images. ComposeLook walks the groups in layout order over a copy of the background. Text and
// edit items take their string from SampleText, which returns an empty one for ids it does not
// know, and DrawText places it through DrawRun. Other kinds fetch their image through Member and
// are skipped when it is absent.
std::string SampleText(const ItemLayout& item, LookMoment moment) {
  const bool call = moment == LookMoment::Call;
  switch (item.groupId) {
    case 0:
      switch (item.elementId) {
        case 0: return call ? "00:02:17" : "PM 03:45:10";
        case 1: return call ? "Connected" : "Ready";
        case 2: return call ? "" : "You may dial now...";
        case 3: return call ? "442079460018" : "";
        case 5: return call ? "$ 4.86" : "$ 5.00";
      }
      break;
    case 2:
      if (item.elementId == 0) return "44";
      if (item.elementId == 2) return call ? "2079460018" : "";
      break;
    case 6:
      if (!call) return "";
      switch (item.elementId) {
        case 5: return "USER NAME : demo";
        case 0: return "CALLING PLAN : World Saver";
        case 2: return "TIME AVAILABLE : 97 min";
        case 3: return "ORIGINATION : United States";
        case 4: return "DESTINATION : United Kingdom";
      }
      break;
  }
  return "";
}

QFont TextFont(const ItemLayout& item, int weight) {
  const int code = item.font.empty() ? 32 : *FontCode(item.font);
  QFont font("Liberation Sans");
  // Sized in pixels, not points, so the text does not depend on the device's resolution.
  font.setPixelSize(FontPixels(code));
  font.setWeight(QFont::Weight(weight));
  return font;
}

// `x` is the reference point and `y` the top of the line, whereas drawText wants the baseline,
// hence the ascent. For a text 40 wide at x 100, "right" starts at 60, "center" at 80 and any
// other value at 100.
void DrawRun(QPainter& p, int x, int y, const QString& text, const QFont& font, const std::string& align) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(text);
  int left = x;
  if (align == "right") left = x - width;
  if (align == "center") left = x - width / 2;
  p.setFont(font);
  p.drawText(left, y + metrics.ascent(), text);
}

void DrawText(QPainter& p, const ItemLayout& item, const std::string& value) {
  if (value.empty()) return;
  QString text = QString::fromStdString(value);
  // For text items the key colour serves as the ink.
  p.setPen(QColor(item.key));
  const QFont normal = TextFont(item, QFont::Normal);
  const bool sized = item.rect.width() > 0 || item.rect.height() > 0;
  const int separator = text.indexOf(" : ");
  if (sized) {
    // Characters go from the front, so the end of a long number stays visible. The text has to be
    // narrower than the rectangle: one of exactly its width still loses a character.
    const QFontMetrics metrics(normal);
    while (!text.isEmpty() && metrics.horizontalAdvance(text) >= item.rect.width()) text.remove(0, 1);
    DrawRun(p, item.rect.x(), item.rect.y(), text, normal, item.align);
  } else if (separator >= 0) {
    // The 3 is the length of " : ", which stays with the label. In "CALLING PLAN : World Saver"
    // the separator is at 12, so the label takes 15 characters, and the value starts where their
    // semi-bold width ends. Alignment is not applied to such pairs.
    const QString label = text.left(separator + 3);
    const QFont bold = TextFont(item, QFont::DemiBold);
    DrawRun(p, item.rect.x(), item.rect.y(), label, bold, "left");
    DrawRun(p, item.rect.x() + QFontMetrics(bold).horizontalAdvance(label), item.rect.y(),
            text.mid(separator + 3), normal, "left");
  } else {
    DrawRun(p, item.rect.x(), item.rect.y(), text, normal, item.align);
  }
}

// The pointer refers into `members`, so it is valid only while that map keeps the entry; null
// means the package has no such image.
const QImage* Member(const std::map<std::string, QImage>& members, const ItemLayout& item, Role role) {
  const auto found = members.find(StandardImageName(item.kind, item.groupId, item.elementId, role));
  return found == members.end() ? nullptr : &found->second;
}

}  // namespace

QImage ComposeLook(const SkinLayout& layout, const QImage& background,
                   const std::map<std::string, QImage>& members, LookMoment moment) {
  const bool call = moment == LookMoment::Call;
  QImage out = background.convertToFormat(QImage::Format_RGB32);
  QPainter p(&out);
  p.setRenderHint(QPainter::TextAntialiasing);
  for (const GroupLayout& group : layout.groups) {
    // During a call the account panel replaces the banner.
    if (group.id == 6 && !call) continue;
    if (group.id == 8 && call) continue;
    for (const ItemLayout& item : group.items) {
      const QPoint at = item.rect.topLeft();
      switch (item.kind) {
        case Kind::Text:
        case Kind::Edit:
          DrawText(p, item, SampleText(item, moment));
          break;
        case Kind::Slider: {
          const QImage* track = Member(members, item, Role::Second);
          const QImage* thumb = Member(members, item, Role::Main);
          if (!track || !thumb) break;
          p.drawImage(at, *track);
          // The thumb's left edge can move by the difference in widths. With a track of 100 and a
          // thumb of 20 that is 80, so element 0 stands at 60 and any other slider at 40.
          const int travel = track->width() - thumb->width();
          p.drawImage(at + QPoint(travel * (item.elementId == 0 ? 3 : 2) / 4, 0), *thumb);
          break;
        }
        case Kind::Animation: {
          // The signal at four bars of five; the banner's first frame.
          if (const QImage* frames = Member(members, item, Role::Main)) p.drawImage(at, *frames);
          break;
        }
        case Kind::DButton:
          if (call)
            if (const QImage* face = Member(members, item, Role::ToggledUp)) p.drawImage(at, *face);
          break;
        // The background already shows buttons at rest, so only a changed state is laid over it.
        case Kind::Button:
          // A held key shows its pressed image; the pointer rests over another key.
          if (call && item.groupId == 1 && item.elementId == 5)
            if (const QImage* pressed = Member(members, item, Role::Main)) p.drawImage(at, *pressed);
          if (!call && item.groupId == 1 && item.elementId == 9)
            if (const QImage* hover = Member(members, item, Role::Second)) p.drawImage(at, *hover);
          break;
        default:
          break;
      }
    }
  }
  // The painter has to let go of the image before it is returned.
  p.end();
  return out;
}

}  // namespace qv::skingen
