// settings_info_page.cpp  the history is shown only on tr("View"): it may hold numbers the
// user does not want on screen whenever the sheet opens.
#include "dialogs/settings_info_page.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "dialogs/info_page_logic.h"
#include "dialogs/range_spin_box.h"
#include "platform/message_box.h"
#include "settings/profile.h"

namespace qv {

// Shows the program's name and notice, and lets the user view or delete the call history and limit
// its size. The table starts empty at each Load and is filled only by ViewCalls. The size limit
// waits for Store, which passes it to StoreInfoPage, whereas DeleteCalls acts on the history
// immediately.
CMyPropertyPage7::CMyPropertyPage7(InfoPageParts parts, QWidget* parent)
    : SettingsPage(parent), parts_(parts) {
  auto* name = new QLabel(QString::fromStdString(LoadString(3)), this);
  name->setObjectName(QString::number(kProgramName));
  QFont font("Arial");
  font.setPixelSize(16);
  font.setBold(true);
  name->setFont(font);
  auto* about = new QLabel(
      tr("A softphone for calls from this computer to any telephone.\n"
         "Copyright (C) Quorvin Communications. All rights reserved."),
      this);
  about->setWordWrap(true);

  calls_ = new QTreeWidget(this);
  calls_->setObjectName(QString::number(kCalls));
  calls_->setRootIsDecorated(false);
  calls_->setSelectionBehavior(QAbstractItemView::SelectRows);
  calls_->setAccessibleName(tr("Call history"));
  calls_->setHeaderLabels({QString::fromStdString(LoadString(162)),
                           QString::fromStdString(LoadString(163)),
                           QString::fromStdString(LoadString(164))});
  // Number and duration start at their widths (the user may widen a long number); the
  // destination takes the rest.
  QHeaderView* header = calls_->header();
  // Left on, this would stretch the duration column whatever its own mode, and the user could not
  // resize it; the spare width is meant for column 1.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Interactive);
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  header->setSectionResizeMode(2, QHeaderView::Interactive);
  // These widths are only starting values, as Interactive sections can still be dragged.
  header->resizeSection(0, 90);
  header->resizeSection(2, 60);

  size_ = new RangeSpinBox(0, kMaxCallHistoryCount, this);
  size_->setObjectName(QString::number(kHistorySize));
  auto* view = new QPushButton(tr("View"), this);
  view->setObjectName(QString::number(kView));
  auto* remove = new QPushButton(tr("Delete"), this);
  remove->setObjectName(QString::number(kDelete));
  auto* sizeLabel = new QLabel(tr("Max Call History size"), this);
  sizeLabel->setBuddy(size_);
  auto* controls = new QHBoxLayout;
  controls->addWidget(sizeLabel);
  controls->addWidget(size_);
  controls->addStretch(1);
  controls->addWidget(view);
  controls->addWidget(remove);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name);
  layout->addWidget(about);
  layout->addWidget(calls_, 1);
  layout->addLayout(controls);

  connect(size_, &QSpinBox::valueChanged, this, &CMyPropertyPage7::MarkChanged);
  connect(view, &QPushButton::clicked, this, &CMyPropertyPage7::ViewCalls);
  connect(remove, &QPushButton::clicked, this, &CMyPropertyPage7::DeleteCalls);
}

QString CMyPropertyPage7::caption() const { return QString::fromStdString(LoadString(168)); }

void CMyPropertyPage7::Load() {
  size_->setValue(parts_.profile.GetCallhistoryCount());
  // Clears what an earlier View put on screen, so numbers do not reappear when the page is loaded
  // again.
  calls_->clear();
}

void CMyPropertyPage7::ViewCalls() {
  // Without this, pressing View twice would list each call twice. It also picks up calls added
  // since the last press.
  calls_->clear();
  for (const CallHistoryEntry& call : CallHistoryNewestFirst(parts_.callHistory))
    new QTreeWidgetItem(calls_, QStringList{QString::fromStdString(call.number),
                                            QString::fromStdString(call.destination),
                                            QString::fromStdString(call.duration)});
}

void CMyPropertyPage7::DeleteCalls() {
  // Takes effect at once and does not mark the page as changed, so leaving the sheet without
  // applying does not bring the calls back.
  parts_.callHistory.ClearCallHistory();
  calls_->clear();
}

bool CMyPropertyPage7::Store() {
  // StoreInfoPage answers with an empty string on success and with the text to show on refusal.
  // After a refusal the size field has the focus and its number is selected, ready to be typed
  // over, and the false result reports that the page was not stored.
  const std::string message = StoreInfoPage(size_->value(), parts_.profile);
  if (message.empty()) return true;
  parts_.boxes.Show(message, LoadString(3), MessageBoxButtons::Ok, MessageBoxIcon::Warning);
  size_->setFocus();
  size_->selectAll();
  return false;
}

}  // namespace qv
