// scene.cpp  the art scene and the colour-coded map drawn from the same layout.
#include "scene.h"

#include "panel_art.h"

#include <QPainter>

namespace qv::skingen {

QImage RenderScene(const SkinLayout& layout, const StateOverrides& overrides) {
  QImage image(layout.size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter painter(&image);
  // Comes first because DrawBody fills the whole picture, corners included; anything painted
  // earlier would be lost.
  DrawBody(painter, layout);
  for (const QJsonObject& panel : layout.panels) DrawPanel(painter, panel, layout.theme);
  for (const GroupLayout& group : layout.groups) {
    for (const ItemLayout& item : group.items) {
      const auto found = overrides.find({item.groupId, item.elementId});
      DrawElement(painter, item, layout.theme, found == overrides.end() ? ArtState{} : found->second);
    }
  }
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage RenderAlone(const SkinLayout& layout, const ItemLayout& item, const ArtState& state) {
  QImage image(layout.size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  DrawElement(painter, item, layout.theme, state);
  painter.end();
  // Painting uses premultiplied pixels; the conversion gives straight alpha, so partly transparent
  // pixels hold their undimmed colour.
  return image.convertToFormat(QImage::Format_ARGB32);
}

// `outlineMask` must be at least as large as the layout, since its rows are read across the map's
// full width and height.
QImage RenderMap(const SkinLayout& layout, const QImage& outlineMask) {
  QImage map(layout.size, QImage::Format_RGB32);
  for (int y = 0; y < map.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(map.scanLine(y));
    const uchar* inside = outlineMask.constScanLine(y);
    for (int x = 0; x < map.width(); ++x) row[x] = inside[x] ? layout.body : layout.background;
  }
  QPainter painter(&map);
  // Antialiasing would blend edges into in-between colours that could match no key, or a wrong
  // one.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const GroupLayout& group : layout.groups) {
    if (!group.InMap()) continue;
    // The group goes down before its items, so its colour remains wherever no element covers it.
    painter.fillRect(group.rect, QColor(group.key));
    for (const ItemLayout& item : group.items)
      if (item.kind != Kind::Text) painter.fillRect(item.HitArea(), QColor(item.key));
  }
  return map;
}

}  // namespace qv::skingen
