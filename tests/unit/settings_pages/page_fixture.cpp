// page_fixture.cpp
#include "page_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTabBar>
#include <QPixmap>
#include <cstdlib>

#include "qt_application_environment.h"

namespace qv::testing_support {

// Measures whether a window's controls have room for their texts, and draws a page to an image.
// CutTexts returns one entry for each text found short of room, so an empty result means none was
// found. It skips invisible widgets, so the window must be on screen when it is called. RenderPage
// hides the page again, so a caller that wants both must show the page after rendering.
std::vector<std::string> CutTexts(QWidget& window) {
  std::vector<std::string> cut;
  auto check = [&cut](QWidget* control, const QString& text) {
    if (!control->isVisible() || text.isEmpty()) return;
    if (control->width() < control->minimumSizeHint().width())
      cut.push_back(text.toStdString() + " (" + std::to_string(control->width()) + " < " +
                    std::to_string(control->minimumSizeHint().width()) + ")");
  };
  for (QLabel* label : window.findChildren<QLabel*>()) {
    // A wrapped label can be wide enough and still lose lines, so its height is compared instead.
    // With 33 pixels needed, a height of 30 is reported (32 < 33) and 31 passes.
    if (!label->wordWrap()) {
      check(label, label->text());
    } else if (label->isVisible() && !label->text().isEmpty() &&
               // a pixel or two short of the frame loses no line
               label->height() + 2 < label->heightForWidth(label->width())) {
      cut.push_back(label->text().toStdString() + " (" + std::to_string(label->height()) +
                    " high < " + std::to_string(label->heightForWidth(label->width())) + ")");
    }
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) check(button, button->text());
  for (QGroupBox* group : window.findChildren<QGroupBox*>()) check(group, group->title());
  // A tab scrolled out of the row, or narrower than its caption.
  for (QTabBar* tabs : window.findChildren<QTabBar*>()) {
    if (!tabs->isVisible()) continue;
    for (int i = 0; i < tabs->count(); ++i) {
      const QRect tab = tabs->tabRect(i);
      // QRect's right() is the last pixel inside the tab, so in a row 100 wide a tab ending at 99
      // fits and one ending at 100 is reported.
      if (tab.left() < 0 || tab.right() >= tabs->width() ||
          tab.width() < tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
        cut.push_back("tab " + tabs->tabText(i).toStdString());
    }
  }
  return cut;
}

bool RenderPage(QWidget& page, const std::string& name) {
  // The larger of each dimension wins: a hint of 500x300 gives 500x420.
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
