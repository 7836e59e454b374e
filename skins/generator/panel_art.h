// panel_art.h  the body of the phone and the decoration painted into the background.
#pragma once

#include "skin_layout.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace qv::skingen {

// The window's outline: a rounded body, optionally with side buttons.
QPainterPath OutlinePath(const SkinLayout& layout);
// The pixels inside the window (Format_Grayscale8, 255 inside, 0 outside).
QImage OutlineMask(const SkinLayout& layout);

void DrawBody(QPainter& painter, const SkinLayout& layout);
void DrawPanel(QPainter& painter, const QJsonObject& panel, const Theme& theme);

}  // namespace qv::skingen
