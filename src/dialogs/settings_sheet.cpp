// settings_sheet.cpp  tabs, OK / Cancel / Apply / Help, and what OK tells the main window.
#include "dialogs/settings_sheet.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "dialogs/settings_sheet_pages.h"
#include "platform/widgets/standard_buttons.h"
#include "platform/window_messages.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Hosts the settings pages as tabs and runs their load and store cycle. CPropertyFrame is the
// window around CMyPropertySheet: its ShowPage picks a page, which loads from the Profile, and
// then shows the window. Edits stay in the pages until OK or Apply runs ApplyPages; Cancel, Escape
// and the close box only clear the changed marks. The window is hidden rather than destroyed, so
// the pages live on between openings. OK keeps a fixed order: write, hide, then AfterOk.
constexpr int kCaptionString = 103;
constexpr std::size_t kLangIdCapacity = 11;

// The start value and the later check both come through here with the same capacity, so the two
// strings compare like for like.
std::string LanguageNow(const Profile& profile) {
  std::string langId;
  profile.GetLangId(langId, kLangIdCapacity);
  return langId;
}

}  // namespace

CMyPropertySheet::CMyPropertySheet(const SettingsPageParts& parts, QWidget* parent)
    : QWidget(parent), parts_(parts), languageAtStart_(LanguageNow(*parts.profile)) {
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  // Every caption stays readable: the sheet widens to its tab row in long languages rather
  // than scrolling the last tabs out of sight.
  tabs_->setUsesScrollButtons(false);
  tabs_->setElideMode(Qt::ElideNone);
  pages_ = BuildSettingsPages(parts_, tabs_);
  for (SettingsPage* page : pages_) {
    tabs_->addTab(page, page->caption());
    connect(page, &SettingsPage::changedStateChanged, this, &CMyPropertySheet::ChangedStateChanged);
  }
  layout->addWidget(tabs_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                           QDialogButtonBox::Apply | QDialogButtonBox::Help,
                                       this);
  NameStandardButtons(*buttons);
  buttons->button(QDialogButtonBox::Apply)->setText(tr("Apply"));
  buttons->button(QDialogButtonBox::Help)->setText(tr("Help"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
  buttons->button(QDialogButtonBox::Help)->setObjectName("9");
  apply_ = buttons->button(QDialogButtonBox::Apply);
  apply_->setObjectName("12321");
  apply_->setEnabled(false);
  layout->addWidget(buttons);

  // Pages are reloaded on every activation; the frame activates the first one it shows.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    // Connected after the tabs were added: the first addTab makes its page current and would
    // otherwise load it while the sheet is still being built.
    if (SettingsPage* shown = page(index)) shown->Activate();
  });
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] {
    // A refused value ends OK here, with the window still open and AfterOk not run.
    if (!ApplyAll()) return;
    emit hideRequested();
    AfterOk();
  });
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] {
    ClearChanges();
    emit hideRequested();
  });
  connect(apply_, &QPushButton::clicked, this, [this] { ApplyChanged(); });
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] {
    if (parts_.openWebPage) parts_.openWebPage("tutorial", "settings.html");
  });
}

SettingsPage* CMyPropertySheet::page(int index) const {
  if (index < 0 || index >= pageCount()) return nullptr;
  return pages_[static_cast<std::size_t>(index)];
}

int CMyPropertySheet::currentIndex() const { return tabs_->currentIndex(); }

void CMyPropertySheet::SelectPage(int index) {
  // An index without a page, such as -1 or 7, falls back to the tab already shown, which is then
  // reloaded.
  if (!page(index)) index = tabs_->currentIndex();
  if (!page(index)) return;
  // QTabWidget emits currentChanged only when the index really changes, so reselecting the current
  // tab has to activate it by hand.
  if (tabs_->currentIndex() == index) page(index)->Activate();
  else tabs_->setCurrentIndex(index);  // activates through currentChanged
}

// Goes in tab order and stops at the first page that refuses. Pages before it have already written
// their values and keep them written; pages after it are not asked.
bool CMyPropertySheet::ApplyPages(bool onlyChanged) {
  for (int i = 0; i < pageCount(); ++i) {
    SettingsPage* p = page(i);
    if (onlyChanged && !p->changed()) continue;
    if (!p->Apply()) {
      if (tabs_->currentIndex() != i) {
        // Show the page as the user left it: no reload.
        const QSignalBlocker quiet(tabs_);
        // The blocker silences only the tab widget's own signal; the tab bar still switches the
        // visible page. With currentChanged let through, Activate would overwrite the refused
        // input with the stored values.
        tabs_->setCurrentIndex(i);
      }
      return false;
    }
  }
  return true;
}

bool CMyPropertySheet::ApplyAll() { return ApplyPages(false); }

bool CMyPropertySheet::ApplyChanged() { return ApplyPages(true); }

void CMyPropertySheet::ClearChanges() {
  for (SettingsPage* p : pages_) p->ClearChanged();
}

void CMyPropertySheet::AfterOk() {
  const Profile& profile = *parts_.profile;
  // The comparison is with the language read at construction, so one already written by Apply
  // still counts at the next OK. The early return leaves the topmost setting alone in that case.
  if (LanguageNow(profile) != languageAtStart_) {
    if (parts_.postToMainWindow) parts_.postToMainWindow(kMsgLanguageChanged, 0, 0);
    return;
  }
  if (parts_.setMainWindowTopmost) parts_.setMainWindowTopmost(profile.GetTopWindow() == 1);
}

void CMyPropertySheet::ChangedStateChanged() {
  bool any = false;
  // Asks the pages again instead of using the signal's bool: one page clearing its mark says
  // nothing about the others.
  for (SettingsPage* p : pages_) any = any || p->changed();
  apply_->setEnabled(any);
}

CPropertyFrame::CPropertyFrame(const SettingsPageParts& parts, QWidget* owner) : QDialog(owner) {
  setWindowTitle(QString::fromStdString(LoadString(kCaptionString)));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  sheet_ = new CMyPropertySheet(parts, this);
  layout->addWidget(sheet_);
  connect(sheet_, &CMyPropertySheet::hideRequested, this, &QWidget::hide);
}

void CPropertyFrame::ShowPage(int index) {
  sheet_->SelectPage(index);
  if (isHidden()) {
    if (!placed_) {
      adjustSize();
      // Centred on the screen the owner is on (or the primary one).
      const QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
      if (!screen) screen = QGuiApplication::primaryScreen();
      if (screen) {
        QRect area = screen->availableGeometry();
        // Needs the size from adjustSize. On a 1920 by 1040 area at the origin, a 600 by 400 frame
        // goes to (959 - 299, 519 - 199) = (660, 320).
        move(area.center() - rect().center());
      }
      // Set once, so later openings leave the frame where the user moved it.
      placed_ = true;
    }
    show();
  }
  raise();
  activateWindow();
}

void CPropertyFrame::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps Qt from closing the dialog; the close box then acts like Cancel.
  event->ignore();
  sheet_->ClearChanges();
  hide();
}

// Escape arrives here. QDialog::reject is not called, so no result is set and no rejected signal
// goes out.
void CPropertyFrame::reject() {
  sheet_->ClearChanges();
  hide();
}

}  // namespace qv
