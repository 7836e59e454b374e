// wizard_frame.cpp  Qt's own button words would stay English: no Qt translation is loaded.
#include "dialogs/wizard_frame.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QWizard>
#include <algorithm>

#include "base/font_charset.h"

namespace qv {
namespace {

// Gives a wizard translated button texts, a font with a fallback for Japanese, and enough height
// for its tallest page. The three functions do not call each other, but the height is measured
// from pages already laid out, so texts and fonts should be set before it.
QString Tr(const char* text) { return QCoreApplication::translate("WizardButtons", text); }

}  // namespace

void NameWizardButtons(QWizard& wizard) {
  const struct {
    QWizard::WizardButton which;
    const char* text;
    const char* name;  // without the arrows a screen reader would read out
  } buttons[] = {
      {QWizard::BackButton, QT_TRANSLATE_NOOP("WizardButtons", "< &Back"),
       QT_TRANSLATE_NOOP("WizardButtons", "Back")},
      {QWizard::NextButton, QT_TRANSLATE_NOOP("WizardButtons", "&Next >"),
       QT_TRANSLATE_NOOP("WizardButtons", "Next")},
      {QWizard::FinishButton, QT_TRANSLATE_NOOP("WizardButtons", "&Finish"), nullptr},
      {QWizard::CancelButton, QT_TRANSLATE_NOOP("WizardButtons", "Cancel"), nullptr},
      {QWizard::HelpButton, QT_TRANSLATE_NOOP("WizardButtons", "&Help"), nullptr},
  };
  for (const auto& b : buttons) {
    wizard.setButtonText(b.which, Tr(b.text));
    // Buttons without an entry here have no arrow in their text, so they get no separate name.
    if (b.name) wizard.button(b.which)->setAccessibleName(Tr(b.name));
  }
}

QFont WizardFont(const char* family, int pixelSize) {
  QFont font(QString::fromLatin1(family));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  // The requested family stays first in the list, so the second face serves only the glyphs the
  // first one lacks.
  if (ProgramFontCharset() == kShiftJisCharset)
    font.setFamilies({QString::fromLatin1(family), QString::fromLatin1(kCjkFontFamily)});
  return font;
}

void FitWizardToPages(QWizard& wizard) {
  QWizardPage* shown = wizard.currentPage();
  // Without a current page that has a width, there is nothing to measure wrapped text against.
  if (!shown || shown->width() <= 0) return;
  int needed = 0;
  for (int id : wizard.pageIds()) {
    QWizardPage* page = wizard.page(id);
    // The shown page's width is used for each page, since pages not yet visited may not have their
    // final size.
    const int height = page->hasHeightForWidth() ? page->heightForWidth(shown->width())
                                                 : page->sizeHint().height();
    needed = std::max(needed, height);
  }
  // Adds only the shortfall, which leaves room for the buttons. If the page is 300 high, the
  // wizard 400 and 340 is needed, the wizard becomes 440. It is not made smaller here.
  if (needed > shown->height()) wizard.resize(wizard.width(), wizard.height() + needed - shown->height());
}

}  // namespace qv
