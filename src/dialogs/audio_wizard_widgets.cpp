// audio_wizard_widgets.cpp  painting the picture strip and the level bar.
#include "dialogs/audio_wizard_widgets.h"

#include <QPainter>

#include "dialogs/audio_wizard_logic.h"

namespace qv {
namespace {

// Paints the wizard's two drawn controls from the state they hold. The picture strip stretches its
// image over the whole rectangle, or fills it with the palette's dark colour when the image is
// null. The level bar stores a level and asks for a repaint; its spans are computed at paint time,
// so they follow the current width.
QColor Colour(LevelColour colour) {
  switch (colour) {
    case LevelColour::Green: return QColor(0, 255, 0);
    case LevelColour::Yellow: return QColor(255, 255, 0);
    case LevelColour::Red: return QColor(255, 0, 0);
    case LevelColour::Black: break;
  }
  return QColor(0, 0, 0);
}

}  // namespace

PictureStrip::PictureStrip(const QImage& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
  setObjectName(QString::number(kControlId));
  setFixedWidth(164);
  setMinimumHeight(280);
}

void PictureStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (picture_.isNull()) {
    painter.fillRect(rect(), palette().dark());
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), picture_);
}

LevelBar::LevelBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(18);
  setMinimumWidth(200);
}

void LevelBar::SetLevel(std::uint32_t level) {
  level_ = level;
  update();
}

void LevelBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const LevelSpan& span : LevelBarSpans(width(), level_)) {
    // QRect takes a width, so a span from 50 to 80 fills 30 pixels, starting at 50.
    painter.fillRect(QRect(span.from, 0, span.to - span.from, height()), Colour(span.colour));
  }
}

}  // namespace qv
