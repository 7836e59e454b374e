// settings_skin_page.cpp
#include "dialogs/settings_skin_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "dialogs/skin_page_logic.h"
#include "skin/skin_catalogue.h"
#include "skin/widgets/skin_preview_widget.h"

namespace qv {

// Lists the skins beside a preview and lets the user switch to the selected one. Load fills the
// tree from the view that LoadSkinPage returns, and ShowSelected copies the current row's record
// into `shown_` for the preview to draw. The Apply Change button acts at once through
// ApplySkinChange, apart from the sheet's own Apply, and does not mark the page as changed.
CMyPropertyPage4::CMyPropertyPage4(SkinPageParts parts, QWidget* parent)
    : SettingsPage(parent), parts_(std::move(parts)), shown_(std::make_unique<SkinRecord>()) {
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QString::number(kSkinTree));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(false);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setAccessibleName(tr("Skins"));

  preview_ = new SkinPreviewWidget(this);
  preview_->setObjectName(QString::number(kPreviewArea));
  // Room for the picture above the six information lines.
  preview_->setMinimumSize(220, 280);
  preview_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  applyChange_ = new QPushButton(tr("Apply Change"), this);
  applyChange_->setObjectName(QString::number(kApplyChange));
  auto* moreSkins = new QPushButton(tr("More Skins..."), this);
  moreSkins->setObjectName(QString::number(kMoreSkins));

  auto* left = new QVBoxLayout;
  left->addWidget(tree_, 1);
  left->addWidget(applyChange_);
  left->addWidget(moreSkins);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 2);
  layout->addWidget(preview_, 3);

  connect(tree_, &QTreeWidget::currentItemChanged, this, &CMyPropertyPage4::ShowSelected);
  connect(applyChange_, &QPushButton::clicked, this, &CMyPropertyPage4::ApplyChange);
  connect(moreSkins, &QPushButton::clicked, this, [this] {
    if (parts_.openAccountPage) parts_.openAccountPage("skin");
  });
}

// Defined here because the header only forward-declares SkinRecord, and unique_ptr needs the
// complete type to delete it.
CMyPropertyPage4::~CMyPropertyPage4() = default;

QString CMyPropertyPage4::caption() const { return QString::fromStdString(LoadString(113)); }

void CMyPropertyPage4::Load() {
  const bool idle = parts_.idle && parts_.idle();
  const SkinPageView view = LoadSkinPage(parts_.catalogue ? parts_.catalogue() : nullptr, idle);
  applyChange_->setEnabled(view.applyEnabled);
  // Clearing and refilling would fire currentItemChanged and run ShowSelected on a half-built
  // list. The signal is held back and ShowSelected is called once at the end instead.
  const QSignalBlocker blocker(tree_);
  tree_->clear();
  for (const std::string& title : view.titles)
    new QTreeWidgetItem(tree_, QStringList{QString::fromStdString(title)});
  // A negative index means no row is selected; ShowSelected then returns early and the preview
  // keeps what it had.
  if (view.current >= 0) tree_->setCurrentItem(tree_->topLevelItem(view.current));
  ShowSelected();
}

void CMyPropertyPage4::ShowSelected() {
  QTreeWidgetItem* item = tree_->currentItem();
  SkinCatalogue* catalogue = parts_.catalogue ? parts_.catalogue() : nullptr;
  if (!item || !catalogue) return;
  // Rows stand in the catalogue's order, so a row's position is its record's index. The
  // preview keeps a copy: an installed skin pack makes the catalogue scan again.
  const SkinRecord* record = catalogue->Record(tree_->indexOfTopLevelItem(item));
  if (!record) return;
  *shown_ = *record;
  // The pointer is the same on each call, since only the contents of `shown_` are replaced; it
  // stays valid when the catalogue's own records move.
  preview_->ShowSkin(shown_.get());
}

void CMyPropertyPage4::ApplyChange() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  // Idle is asked again at the click, because a call may have started or ended since Load set the
  // button. The skin is passed by its title, not by its row.
  ApplySkinChange(parts_.catalogue ? parts_.catalogue() : nullptr, parts_.idle && parts_.idle(),
                  item->text(0).toStdString());
}

}  // namespace qv
