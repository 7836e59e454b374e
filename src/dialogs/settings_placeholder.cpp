// settings_placeholder.cpp  titled "Settings" (string 103), one tab per page.
#include "dialogs/settings_placeholder.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "platform/widgets/standard_buttons.h"

namespace qv {

// Builds a window with seven tabs that carry the same notice, captioned from the string table in
// the order of `pageStrings`. Close only hides the window, so ShowPage can bring the same object
// back later with its tabs intact.
SettingsPlaceholder::SettingsPlaceholder(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromStdString(LoadString(103)));
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  // Every page's tab stays readable in every language: the sheet widens instead.
  pages_->setUsesScrollButtons(false);
  const int pageStrings[] = {110, 111, 112, 113, 156, 114, 168};
  for (int stringId : pageStrings) {
    auto* label = new QLabel(
        tr("These settings are not available in this version yet.\n"
           "The program uses the values stored in its profile."),
        pages_);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    pages_->addTab(label, QString::fromStdString(LoadString(stringId)));
  }
  layout->addWidget(pages_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  NameStandardButtons(*buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  layout->addWidget(buttons);
  resize(560, 280);
}

// An index outside 0 to 6 leaves the current tab in place, so ShowPage(7) still brings the window
// up. Raising and activating also serve a window that is already open but behind others.
void SettingsPlaceholder::ShowPage(int page) {
  if (page >= 0 && page < pages_->count()) pages_->setCurrentIndex(page);
  if (isHidden()) show();
  raise();
  activateWindow();
}

}  // namespace qv
