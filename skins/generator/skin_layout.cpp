// skin_layout.cpp  layout.json into SkinLayout, with every check a broken skin would fail.
#include "skin_layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <cstdlib>

namespace qv::skingen {
namespace {

std::string Str(const QJsonObject& o, const char* key) { return o.value(key).toString().toStdString(); }

// Four entries are required, but an entry that is not a whole number reads as 0, so [10, 1.5, 30,
// 40] gives a top of 0.
QRect ReadRect(const QJsonValue& value, const std::string& where) {
  const QJsonArray a = value.toArray();
  if (a.size() != 4) throw LayoutError(where + ": a rect is [x, y, width, height]");
  return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
}

// Stricter than ReadRect: zero and negative sides are refused, and so is a fraction, because it
// reads as 0.
QSize ReadSize(const QJsonValue& value, const std::string& where) {
  const QJsonArray a = value.toArray();
  if (a.size() != 2 || a[0].toInt() <= 0 || a[1].toInt() <= 0)
    throw LayoutError(where + ": a size is [width, height]");
  return QSize(a[0].toInt(), a[1].toInt());
}

QColor ReadColour(const QJsonValue& value, const std::string& where) {
  const QColor colour(value.toString());
  if (!colour.isValid()) throw LayoutError(where + ": not a colour: " + value.toString().toStdString());
  return colour;
}

bool IsNumber(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Map colours: groups differ in red by 20, elements of a group in green and blue, so no two
// can be mistaken within the hit tolerance.
QRgb GroupKey(int groupId) { return qRgb(40 + 20 * groupId, 40, 40); }
// Element 9 of group 2 gets red 80, green 140 and blue 180. Green starts at 100 and blue at 160 to
// stay clear of the group keys, which have 40 in both. The channels fit a byte for group ids up to
// 10 and element ids up to 34.
QRgb ElementKey(int groupId, int elementId) {
  return qRgb(40 + 20 * groupId, 100 + 20 * (elementId % 7), 160 + 20 * (elementId / 7));
}

// Checks what can be judged from the item alone; LoadLayout then checks it against the group's
// rectangle and its neighbours. The group's id and name must be set before the call.
ItemLayout ReadItem(const QJsonObject& o, const GroupLayout& group) {
  ItemLayout item;
  item.name = Str(o, "id");
  const std::string where = group.name + "/" + item.name;
  item.groupId = group.id;
  // A name made of digits is the element id itself and is not looked up among the group's names.
  if (IsNumber(item.name)) {
    item.elementId = std::atoi(item.name.c_str());
  } else if (auto id = ElementId(group.id, item.name)) {
    item.elementId = *id;
  } else {
    throw LayoutError(where + ": no such element in this group");
  }
  const auto kind = KindByName(Str(o, "action"));
  if (!kind) throw LayoutError(where + ": unknown action " + Str(o, "action"));
  item.kind = *kind;
  for (const QJsonValue& word : o.value("attr").toArray()) {
    const std::string w = word.toString().toStdString();
    const auto code = AttrCode(w);
    if (!code) throw LayoutError(where + ": unknown attr " + w);
    item.attrWords.push_back(w);
    item.attr += *code;
  }
  item.align = Str(o, "align");
  item.font = Str(o, "font");
  if (!item.align.empty() && !AlignCode(item.align)) throw LayoutError(where + ": unknown align");
  if (!item.font.empty() && !FontCode(item.font)) throw LayoutError(where + ": unknown font");
  if (o.contains("color")) item.textColor = ReadColour(o.value("color"), where);
  item.skin = Str(o, "skin");
  item.imageUrl = Str(o, "imageurl");
  item.look = o.value("look").toObject();

  if (item.kind == Kind::Text) {
    const QJsonArray at = o.value("at").toArray();
    if (at.size() != 2) throw LayoutError(where + ": a text needs \"at\": [x, y]");
    // For a text this is a reference point and an optional width. The height stays 0, since
    // CheckText derives the line height from the font.
    item.rect = QRect(at[0].toInt(), at[1].toInt(), o.value("width").toInt(0), 0);
    if (!item.textColor.isValid()) throw LayoutError(where + ": a text needs a color");
  } else {
    item.rect = ReadRect(o.value("rect"), where);
  }
  if (item.kind == Kind::Edit && !item.textColor.isValid())
    throw LayoutError(where + ": an edit needs a text color");
  if (item.kind == Kind::SkinChange && (item.skin.empty() || item.skin.size() > 23))
    throw LayoutError(where + ": a skinchange names a sibling package of at most 23 characters");
  if (item.kind == Kind::Slider) {
    item.thumb = ReadSize(o.value("thumb"), where);
    // The thumb must be strictly narrower so that it has room to travel: a track of 100 with a
    // thumb of 20 leaves 80 pixels.
    if (item.thumb.height() != item.rect.height() || item.thumb.width() >= item.rect.width())
      throw LayoutError(where + ": the thumb is as high as the track and shorter than it");
  }
  // Texts and edits take their text colour as key, so recolouring an edit also changes its map
  // colour and can make CheckKeys refuse the layout.
  if (item.kind == Kind::Text || item.kind == Kind::Edit) {
    item.key = item.textColor.rgb();
  } else {
    item.key = ElementKey(group.id, item.elementId);
  }
  return item;
}

// An element may touch the left and right edges but needs a free row above and below: in a group
// covering rows 10 to 49 it has to stay within rows 11 to 48.
void CheckInside(const QRect& inner, const QRect& outer, const std::string& where) {
  // The hit search needs the group's colour above and below every element pixel.
  if (inner.left() < outer.left() || inner.right() > outer.right() ||
      inner.top() <= outer.top() || inner.bottom() >= outer.bottom())
    throw LayoutError(where + ": lies outside its group (or touches its top or bottom edge)");
}

// Runs after ReadItem has accepted the font name, which is what makes dereferencing FontCode valid
// here. A text without a width is checked as 1 pixel wide.
void CheckText(const ItemLayout& item, const GroupLayout& group) {
  const int fontCode = item.font.empty() ? 32 : *FontCode(item.font);
  const int lineHeight = int(std::ceil(FontPixels(fontCode) * 1.25));
  // The reference point is the left end, the right end or the middle of the line.
  const int width = std::max(1, item.rect.width());
  // With x at 100 and a width of 40 the line covers 100 to 139 by default, 60 to 99 for "right"
  // and 80 to 119 for "center".
  int left = item.rect.x();
  if (item.align == "right") left -= width;
  if (item.align == "center") left -= width / 2;
  const QRect line(left, item.rect.y(), width, lineHeight);
  if (!group.rect.contains(line))
    throw LayoutError(group.name + "/" + item.name + ": the text line leaves its group's rectangle");
}

// Needs the complete list of groups, so LoadLayout calls it last. An element is compared with the
// background, the body, every group colour and the later items of its own group, but not with
// elements of other groups.
void CheckKeys(const SkinLayout& layout) {
  for (std::size_t a = 0; a < layout.groups.size(); ++a) {
    const GroupLayout& ga = layout.groups[a];
    if (KeysOverlap(ga.key, layout.background) || KeysOverlap(ga.key, layout.body))
      throw LayoutError(ga.name + ": group colour close to the background or body colour");
    for (std::size_t b = a + 1; b < layout.groups.size(); ++b)
      if (KeysOverlap(ga.key, layout.groups[b].key))
        throw LayoutError(ga.name + ": group colour close to " + layout.groups[b].name);
    for (std::size_t i = 0; i < ga.items.size(); ++i) {
      const ItemLayout& item = ga.items[i];
      // Texts drop out here, and so does a skinchange with kAttrNoAction; a button with that
      // attribute is still checked.
      if (!item.Hittable() && item.kind != Kind::Button) continue;
      for (const GroupLayout& g : layout.groups)
        if (KeysOverlap(item.key, g.key))
          throw LayoutError(ga.name + "/" + item.name + ": key colour close to group " + g.name);
      if (KeysOverlap(item.key, layout.background) || KeysOverlap(item.key, layout.body))
        throw LayoutError(ga.name + "/" + item.name + ": key colour close to the body colour");
      for (std::size_t j = i + 1; j < ga.items.size(); ++j) {
        const ItemLayout& other = ga.items[j];
        if (other.kind == Kind::Text) continue;
        if (KeysOverlap(item.key, other.key))
          throw LayoutError(ga.name + "/" + item.name + ": key colour close to " + other.name);
        if (item.elementId == other.elementId)
          throw LayoutError(ga.name + "/" + item.name + ": element id used twice");
      }
    }
  }
}

}  // namespace

// A missing name, a value that is not a string and an unreadable colour all end in the same error,
// raised when the colour is asked for.
QColor Theme::Color(const char* name) const {
  const QJsonValue value = values_.value(name);
  const QColor colour(value.toString());
  if (!value.isString() || !colour.isValid())
    throw LayoutError(std::string("theme colour missing: ") + name);
  return colour;
}

// Unlike Color, a missing or non-numeric value is no error and gives `fallback`.
double Theme::Number(const char* name, double fallback) const {
  return values_.value(name).toDouble(fallback);
}

// kAttrNoAction matters here for buttons and skinchanges; an item of another kind stays hittable
// even with it, except a text, which is not hittable anyway.
bool ItemLayout::Hittable() const {
  if (kind == Kind::Text) return false;
  if ((kind == Kind::Button || kind == Kind::SkinChange) && (attr & kAttrNoAction)) return false;
  return true;
}

// Either kAttrNoAction or kAttrNoEffect rules the image out, whatever else is set. With
// kAttrNormal alone an item has a pressed image but no hover image.
bool ItemLayout::HasPressedImage() const {
  const bool family = kind == Kind::Button || kind == Kind::List || kind == Kind::DButton ||
                      kind == Kind::SkinChange;
  return family && !(attr & (kAttrNoAction | kAttrNoEffect)) && (attr & (kAttrNormal | kAttrHover));
}

bool ItemLayout::HasHoverImage() const { return HasPressedImage() && (attr & kAttrHover); }

// RenderMap and the overlap and containment checks share this area, so what is checked is what
// gets painted.
QRect ItemLayout::HitArea() const { return rect; }

// Also false for a group without items. The answer depends on the items read so far, so LoadLayout
// asks after its item loop.
bool GroupLayout::InMap() const {
  for (const ItemLayout& item : items)
    if (item.kind != Kind::Text) return true;
  return false;
}

// The pointer leads into the layout's own vectors and holds until they change or the layout is
// destroyed; null means no such pair.
const ItemLayout* SkinLayout::Find(int groupId, int elementId) const {
  for (const GroupLayout& group : groups)
    if (group.id == groupId)
      for (const ItemLayout& item : group.items)
        if (item.elementId == elementId) return &item;
  return nullptr;
}

// The range is 20 values wide in each channel: a key value of 100 accepts 90 to 109.
bool KeyMatches(QRgb mapColour, QRgb key) {
  auto near = [](int m, int k) { return m - k >= -10 && m - k <= 9; };
  return near(qRed(mapColour), qRed(key)) && near(qGreen(mapColour), qGreen(key)) &&
         near(qBlue(mapColour), qBlue(key));
}

// Tells whether some map colour could match both keys under KeyMatches. 40 accepts 30 to 49 and 59
// accepts 49 to 68, so they share 49, while 60 starts at 50 and is clear. One channel 20 apart is
// enough to separate two keys.
bool KeysOverlap(QRgb a, QRgb b) {
  auto close = [](int x, int y) { return std::abs(x - y) <= 19; };
  return close(qRed(a), qRed(b)) && close(qGreen(a), qGreen(b)) && close(qBlue(a), qBlue(b));
}

// Stops with LayoutError at the first problem, so a caller gets either a fully checked layout or
// none.
SkinLayout LoadLayout(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw LayoutError("cannot read " + path.toStdString());
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (document.isNull())
    throw LayoutError(path.toStdString() + ": " + error.errorString().toStdString() + " at " +
                      std::to_string(error.offset));
  // A top-level array gives an empty object here and then fails on the missing name.
  const QJsonObject root = document.object();

  SkinLayout layout;
  layout.name = Str(root, "name");
  if (layout.name.empty() || layout.name.size() > 20)
    throw LayoutError("a skin name has 1 to 20 characters");
  layout.size = ReadSize(root.value("size"), "size");
  layout.outline = root.value("outline").toObject();
  layout.theme = Theme(root.value("theme").toObject());
  for (const QJsonValue& line : root.value("info").toArray())
    layout.info.push_back(line.toString().toStdString());
  if (layout.info.size() > 6) throw LayoutError("qvin.info shows six lines at most");
  // The list colours are stored in this order, whatever their order in the file, and other keys
  // under "list" are ignored.
  static const char* const kListKeys[] = {"textcolor", "bkcolor", "htextcolor", "hbkcolor",
                                          "bordercolor"};
  const QJsonObject list = root.value("list").toObject();
  for (const char* key : kListKeys)
    if (list.contains(key)) layout.listColours.emplace_back(key, ReadColour(list.value(key), key));
  if (root.contains("background"))
    layout.background = ReadColour(root.value("background"), "background").rgb();
  for (const QJsonValue& panel : root.value("panels").toArray()) layout.panels.push_back(panel.toObject());

  const QRect canvas(QPoint(0, 0), layout.size);
  for (const QJsonValue& value : root.value("groups").toArray()) {
    const QJsonObject o = value.toObject();
    GroupLayout group;
    group.name = Str(o, "id");
    const auto id = GroupId(group.name);
    if (!id) throw LayoutError("unknown group " + group.name);
    group.id = *id;
    group.key = GroupKey(group.id);
    group.rect = ReadRect(o.value("rect"), group.name);
    if (!canvas.contains(group.rect)) throw LayoutError(group.name + ": outside the skin");
    for (const QJsonValue& itemValue : o.value("items").toArray()) {
      ItemLayout item = ReadItem(itemValue.toObject(), group);
      if (item.kind == Kind::Text)
        CheckText(item, group);
      else
        CheckInside(item.HitArea(), group.rect, group.name + "/" + item.name);
      // Compares with the items already accepted, so each pair is tested once. Texts may overlap
      // anything because they are not painted into the map.
      for (const ItemLayout& other : group.items)
        if (item.kind != Kind::Text && other.kind != Kind::Text &&
            other.HitArea().intersects(item.HitArea()))
          throw LayoutError(group.name + "/" + item.name + ": overlaps " + other.name);
      group.items.push_back(std::move(item));
    }
    // A group of texts only is never hit and stays out of the map, so it may share its
    // place with another group (the account panel takes the banner's place during a call).
    for (const GroupLayout& other : layout.groups) {
      if (other.id == group.id) throw LayoutError(group.name + ": group given twice");
      if (other.rect.intersects(group.rect) && group.InMap() && other.InMap())
        throw LayoutError(group.name + ": overlaps group " + other.name);
    }
    layout.groups.push_back(std::move(group));
  }
  CheckKeys(layout);
  return layout;
}

}  // namespace qv::skingen
