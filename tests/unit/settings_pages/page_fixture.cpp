// page_fixture.cpp
#include "page_fixture.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <cstdlib>

#include "qt_application_environment.h"

namespace qv::testing_support {

bool RenderPage(QWidget& page, const std::string& name) {
  page.resize(page.sizeHint().expandedTo(QSize(460, 420)));
  page.show();
  const QImage image = page.grab().toImage();
  page.hide();
  if (image.isNull()) return false;
  if (const char* dir = std::getenv("QV_PAGE_SHOT_DIR"))
    return image.save(QDir(dir).filePath(QString::fromStdString(name) + ".png"));
  return true;
}

}  // namespace qv::testing_support
