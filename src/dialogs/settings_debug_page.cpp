// settings_debug_page.cpp
#include "dialogs/settings_debug_page.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "dialogs/debug_page_logic.h"

namespace qv {

// Gives the user what support asks for: the log file, a way to send mail, the updater's folder and
// a list of the installed program files. The constructor only builds and connects the controls;
// Load fills them in from the profile and the install folder. The folder can be opened with the
// button or by clicking the path, and both end in OpenUpdaterFolder. Nothing here is edited, so
// Store has nothing to write.
CMyPropertyPage5::CMyPropertyPage5(DebugPageParts parts, QWidget* parent)
    : SettingsPage(parent), parts_(std::move(parts)) {
  auto* report = new QGroupBox(tr("Error Report"), this);
  auto* openLog = new QPushButton(tr("Open Log File..."), report);
  openLog->setObjectName(QString::number(kOpenLogFile));
  sendMail_ = new QPushButton(tr("Send Mail..."), report);
  sendMail_->setObjectName(QString::number(kSendMail));
  auto* first = new QLabel(tr("Please send log file when contacting support."), report);
  auto* second = new QLabel(
      tr("This will allow our customer service representatives to better help you with any "
         "difficulties you may experience."),
      report);
  first->setWordWrap(true);
  second->setWordWrap(true);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(openLog);
  buttons->addWidget(sendMail_);
  buttons->addStretch(1);
  auto* notes = new QVBoxLayout;
  notes->addWidget(first);
  notes->addWidget(second);
  notes->addStretch(1);
  auto* reportLayout = new QHBoxLayout(report);
  reportLayout->addLayout(notes, 1);
  reportLayout->addLayout(buttons);

  auto* installedIn =
      new QLabel(tr("Current Version of quorvinkestivane is installed in  :"), this);
  updaterPath_ = new QLabel(this);
  updaterPath_->setObjectName(QString::number(kUpdaterPath));
  // A path is shown as it is; with automatic detection, a folder name that looks like markup could
  // be rendered as rich text.
  updaterPath_->setTextFormat(Qt::PlainText);
  updaterPath_->setFrameShape(QFrame::StyledPanel);
  updaterPath_->setCursor(Qt::PointingHandCursor);
  // Ignoring the text's width keeps a long path from forcing the page wider; the stretch in
  // pathRow gives the label its room.
  updaterPath_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // QLabel has no clicked signal, so the page watches the label's mouse events in eventFilter
  // instead.
  updaterPath_->installEventFilter(this);
  auto* open = new QPushButton(tr("Open"), this);
  open->setObjectName(QString::number(kOpenFolder));
  open->setAccessibleName(tr("Open the program folder"));
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(updaterPath_, 1);
  pathRow->addWidget(open);

  files_ = new QTreeWidget(this);
  files_->setObjectName(QString::number(kProgramFiles));
  files_->setRootIsDecorated(false);
  files_->setSelectionBehavior(QAbstractItemView::SelectRows);
  files_->setAccessibleName(tr("Program files"));
  files_->setHeaderLabels({QString::fromStdString(LoadString(165)),
                           QString::fromStdString(LoadString(166)),
                           QString::fromStdString(LoadString(167))});
  // A third of the width each; the size stands right-aligned.
  files_->header()->setSectionResizeMode(QHeaderView::Stretch);
  // The header and the rows are aligned separately; Load sets the same alignment on column 2 of
  // each row.
  files_->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(report);
  layout->addWidget(installedIn);
  layout->addLayout(pathRow);
  layout->addWidget(files_, 1);

  connect(openLog, &QPushButton::clicked, this,
          [this] { OpenLogFile(parts_.programFolder, parts_.shell, parts_.boxes); });
  connect(sendMail_, &QPushButton::clicked, this, [this] {
    // The callback is optional, and without it the button does nothing.
    if (parts_.openAccountPage) parts_.openAccountPage("sendemail");
  });
  connect(open, &QPushButton::clicked, this, &CMyPropertyPage5::OpenUpdaterFolder);
}

QString CMyPropertyPage5::caption() const { return QString::fromStdString(LoadString(114)); }

void CMyPropertyPage5::Load() {
  // Rows are appended without clearing the list, so a second pass would show each file twice. The
  // flag also means that later changes to the profile or the folder do not appear on this page
  // object.
  if (filled_) return;
  filled_ = true;
  updaterPath_->setText(QString::fromStdString(UpdaterFolder(parts_.profile)));
  sendMail_->setEnabled(SendMailAllowed(parts_.profile));
  for (const ProgramFileRow& row : ListProgramFiles(parts_.installFolder)) {
    auto* item = new QTreeWidgetItem(files_, QStringList{QString::fromStdString(row.name),
                                                         QString::fromStdString(row.version),
                                                         QString::fromStdString(row.size)});
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
}

void CMyPropertyPage5::OpenUpdaterFolder() {
  // The folder is read back from the label, so what opens is what the user sees. Before Load has
  // run the label is empty.
  OpenFolder(updaterPath_->text().toStdString(), parts_.shell);
}

bool CMyPropertyPage5::eventFilter(QObject* watched, QEvent* event) {
  if (watched == updaterPath_ && event->type() == QEvent::MouseButtonRelease) {
    OpenUpdaterFolder();
    // Returning true ends the release here, so the label does not handle it as well; other events
    // take the normal route through the base class.
    return true;
  }
  return SettingsPage::eventFilter(watched, event);
}

}  // namespace qv
