// program_icon.cpp  drawn in code, so no image file has to ship for it.
#include "platform/widgets/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace qv {

QIcon ProgramIcon() {
  QPixmap picture(64, 64);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x1f, 0x9d, 0x55));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
  painter.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  painter.drawArc(QRectF(15, 15, 34, 34), 200 * 16, 140 * 16);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(12, 30, 12, 14));
  painter.drawEllipse(QRectF(40, 30, 12, 14));
  painter.end();
  return QIcon(picture);
}

}  // namespace qv
