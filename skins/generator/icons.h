// icons.h  the line icons of the skins, drawn on a 24 x 24 grid and scaled into a box.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <string>

namespace qv::skingen {

// Draws icon `name` ("phone", "hangup", "backspace", "contacts", "wallet", "settings",
// "help", "mic", "speaker", "chevron", "history", "theme", "minimize", "close", "plus")
// into `box`; `weight` scales the stroke width. Throws for an unknown name.
void DrawIcon(QPainter& painter, const std::string& name, const QRectF& box, const QColor& ink,
              double weight = 1.0);

}  // namespace qv::skingen
