// settings_dialing_page.cpp  the controls hold the page's edits until apply; the rules
// and the order of writing are the logic's.
#include "dialogs/settings_dialing_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "calling/redial_list.h"
#include "dialogs/range_spin_box.h"
#include "platform/message_box.h"

namespace qv {

// Edits the redial list, the automatic redial count and the way a product is chosen for a call.
// Load copies the stored settings into values_ and from there into the controls; Store gathers the
// controls back into values_ and hands it to StoreDialingPage. Deleted rows and the chosen product
// method go into values_ at once, because the list and the enabling rules are redrawn from it. The
// profile and the redial list themselves are not written before Store.
CMyPropertyPage6::CMyPropertyPage6(DialingPageParts parts, QWidget* parent)
    : SettingsPage(parent), parts_(std::move(parts)) {
  auto* redial = new QGroupBox(tr("Redial"), this);
  rows_ = new QTreeWidget(redial);
  rows_->setObjectName(QString::number(kRedialRows));
  rows_->setHeaderLabels({QString::fromStdString(LoadString(155))});
  rows_->header()->setStretchLastSection(true);
  rows_->setRootIsDecorated(false);
  rows_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
  rows_->setAccessibleName(tr("Redial list"));
  auto* remove = new QPushButton(tr("Delete"), redial);
  remove->setObjectName(QString::number(kDelete));
  size_ = new RangeSpinBox(0, kMaxRedialCount, redial);
  size_->setObjectName(QString::number(kRedialSize));
  clear_ = new QCheckBox(tr("Clear redial list when you close the application"), redial);
  clear_->setObjectName(QString::number(kClearRedial));

  auto* side = new QVBoxLayout;
  side->addWidget(remove);
  auto* sizeLabel = new QLabel(tr("Max Redial Size"), redial);
  sizeLabel->setBuddy(size_);
  side->addWidget(sizeLabel);
  side->addWidget(size_);
  side->addStretch(1);
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(rows_, 1);
  listRow->addLayout(side);
  auto* redialLayout = new QVBoxLayout(redial);
  redialLayout->addLayout(listRow);
  redialLayout->addWidget(clear_);

  auto* automatic = new QGroupBox(tr("Automatic Call Redial"), this);
  retry_ = new QComboBox(automatic);
  retry_->setObjectName(QString::number(kDialRetry));
  // Each text equals its index, so Load and Store can use the index as the number of attempts:
  // choosing "2" stores 2.
  retry_->addItems({"0", "1", "2"});
  auto* retryRow = new QHBoxLayout(automatic);
  // "Make [n] attempts to redial ...": both halves of the sentence name the number.
  auto* make = new QLabel(tr("Make"), automatic);
  make->setBuddy(retry_);
  retryRow->addWidget(make);
  retryRow->addWidget(retry_);
  auto* retryText = new QLabel(tr("attempts to redial if original call is not connected"), automatic);
  retryText->setWordWrap(true);
  retryText->setBuddy(retry_);
  retryRow->addWidget(retryText, 1);

  productGroup_ = new QGroupBox(tr("Select Product"), this);
  productGroup_->setObjectName(QString::number(kProductGroup));
  const QString methodTexts[3] = {tr("Auto select product when you make a call."),
                                  tr("Use selected product when you make a call."),
                                  tr("Ask for product when you make a call.")};
  // The ids, the texts and methods_ share one order, and the position is the value kept in
  // productMethod. Reordering one of them alone would make a button select another method.
  const int methodIds[3] = {kAutoRadio, kSelectedRadio, kAskRadio};
  auto* methodGroup = new QButtonGroup(this);
  auto* productLayout = new QVBoxLayout(productGroup_);
  for (int i = 0; i < 3; ++i) {
    methods_[i] = new QRadioButton(methodTexts[i], productGroup_);
    methods_[i]->setObjectName(QString::number(methodIds[i]));
    methodGroup->addButton(methods_[i], i);
    productLayout->addWidget(methods_[i]);
  }
  products_ = new QComboBox(productGroup_);
  products_->setObjectName(QString::number(kProductList));
  products_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* productRow = new QHBoxLayout;
  productRow->addSpacing(20);
  productRow->addWidget(products_);
  productRow->addStretch(1);
  productLayout->addLayout(productRow);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(redial, 1);
  layout->addWidget(automatic);
  layout->addWidget(productGroup_);

  connect(remove, &QPushButton::clicked, this, &CMyPropertyPage6::DeleteSelectedRows);
  connect(size_, &QSpinBox::valueChanged, this, &CMyPropertyPage6::MarkChanged);
  connect(clear_, &QCheckBox::toggled, this, &CMyPropertyPage6::MarkChanged);
  connect(retry_, &QComboBox::currentIndexChanged, this, &CMyPropertyPage6::MarkChanged);
  connect(methodGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    // A switch between two radio buttons is reported twice, once for the button going off and once
    // for the one going on; only the second carries the new method.
    if (!checked) return;
    // Set before ShowProductRules, which decides from values_ and not from the buttons.
    values_.productMethod = id;
    ShowProductRules();
    MarkChanged();
  });
  connect(products_, &QComboBox::currentIndexChanged, this, &CMyPropertyPage6::MarkChanged);
}

QString CMyPropertyPage6::caption() const { return QString::fromStdString(LoadString(156)); }

void CMyPropertyPage6::Load() {
  // Both callbacks may be unset: the page then gets no product names and is not treated as a
  // guest's.
  values_ = LoadDialingPage(parts_.profile, parts_.redialList,
                            parts_.productNames ? parts_.productNames() : std::vector<std::string>{},
                            parts_.guest && parts_.guest());
  FillRedialRows();
  size_->setValue(values_.redialCount);
  clear_->setChecked(values_.clearRedial);
  retry_->setCurrentIndex(values_.dialRetry);
  products_->clear();
  for (const std::string& name : values_.products) products_->addItem(QString::fromStdString(name));
  // Comes after the items are added, since filling an empty combo box makes its first item current
  // by itself.
  products_->setCurrentIndex(values_.productIndex);
  // productMethod indexes the three buttons, so it must be 0, 1 or 2.
  methods_[values_.productMethod]->setChecked(true);
  // If the button was already checked, as it can be on a second Load, no toggle is reported and
  // the handler does not run, so the rules are applied here explicitly.
  ShowProductRules();
}

void CMyPropertyPage6::FillRedialRows() {
  rows_->clear();
  for (const std::string& row : values_.redialRows)
    new QTreeWidgetItem(rows_, QStringList{QString::fromStdString(row)});
}

void CMyPropertyPage6::ShowProductRules() {
  // Disabling the group disables everything inside it, whatever the calls below say; they matter
  // while the group is enabled.
  productGroup_->setEnabled(ProductChoiceEnabled(values_));
  methods_[qv::kAutoProduct]->setEnabled(OtherMethodsEnabled(values_));
  methods_[qv::kAskProduct]->setEnabled(OtherMethodsEnabled(values_));
  methods_[qv::kSelectedProduct]->setEnabled(ProductChoiceEnabled(values_));
  products_->setEnabled(ProductListEnabled(values_));
}

void CMyPropertyPage6::DeleteSelectedRows() {
  std::vector<int> selected;
  // Rows are turned into positions first, because FillRedialRows destroys the items. The tree is
  // filled in the order of redialRows, so the positions fit both: selecting the second and fourth
  // rows gives 1 and 3.
  for (QTreeWidgetItem* item : rows_->selectedItems())
    selected.push_back(rows_->indexOfTopLevelItem(item));
  if (selected.empty()) return;
  // Only the page's copy loses the rows here; the real redial list follows in Store.
  DeleteRedialRows(values_, selected);
  FillRedialRows();
  MarkChanged();
}

int CMyPropertyPage6::CheckedMethod() const {
  for (int i = 0; i < 3; ++i)
    if (methods_[i]->isChecked()) return i;
  // Reached only when no button is checked.
  return qv::kAskProduct;
}

bool CMyPropertyPage6::Store() {
  values_.redialCount = size_->value();
  values_.clearRedial = clear_->isChecked();
  values_.dialRetry = retry_->currentIndex();
  values_.productMethod = CheckedMethod();
  // An empty product list gives -1 here.
  values_.productIndex = products_->currentIndex();
  const std::string message =
      StoreDialingPage(values_, parts_.profile, parts_.redialList, parts_.setRemainingRedials);
  // An empty message means the values were stored. Otherwise the text is shown, the size field
  // gets the focus with its number selected, so that typing replaces it, and false tells the
  // caller that the page was not accepted.
  if (message.empty()) return true;
  parts_.boxes.Show(message, LoadString(3), MessageBoxButtons::Ok, MessageBoxIcon::Warning);
  size_->setFocus();
  size_->selectAll();
  return false;
}

}  // namespace qv
