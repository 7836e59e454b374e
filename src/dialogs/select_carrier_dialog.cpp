// select_carrier_dialog.cpp  one drop-down of the offered carriers.
#include "dialogs/select_carrier_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/widgets/standard_buttons.h"

namespace qv {

// Asks which carrier a call should use. The constructor lets choice_ build the rows and copies
// their texts into the drop-down in the same order, so an index in the list is also a row index in
// choice_. OK goes through accept(), which records the selection; Cancel leaves choice_ as Fill
// left it.
SelectCarrierDialog::SelectCarrierDialog(const std::string& prompt,
                                         const std::vector<std::string>& carrierIds,
                                         const std::string& namesPath, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(tr("Select Carrier"));
  auto* text = new QLabel(QString::fromStdString(prompt), this);
  text->setObjectName(QString::number(kPromptText));
  list_ = new QComboBox(this);
  list_->setObjectName(QString::number(kCarrierList));
  text->setBuddy(list_);
  list_->setAccessibleName(tr("Carrier"));
  choice_.Fill(carrierIds, namesPath);
  for (const CarrierRow& row : choice_.Rows()) list_->addItem(QString::fromStdString(row.text));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  NameStandardButtons(*buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &SelectCarrierDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SelectCarrierDialog::reject);
  auto* column = new QVBoxLayout(this);
  column->addWidget(text);
  column->addWidget(list_);
  column->addWidget(buttons);
}

void SelectCarrierDialog::accept() {
  // Recorded before the dialog closes, so the caller finds it once exec() returns. An empty list
  // passes -1.
  choice_.Choose(list_->currentIndex());
  QDialog::accept();
}

}  // namespace qv
