// location_dialog.cpp  one edit, OK and Cancel.
#include "dialogs/location_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

LocationDialog::LocationDialog(const QString& siteHost, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Location");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Please enter the URL or IP address of the site.", this));
  edit_ = new QLineEdit(siteHost, this);
  edit_->setObjectName("1171");
  edit_->setMaxLength(260);
  layout->addWidget(edit_);
  layout->addWidget(new QLabel(
      "You will need to get this information from customer\nsupport or your local reseller "
      "if you do not have it\nalready",
      this));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QString LocationDialog::siteHost() const { return edit_->text(); }

bool LocationDialog::Ask(std::string& siteHost, QWidget* parent) {
  LocationDialog dialog(QString::fromStdString(siteHost), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  siteHost = dialog.siteHost().toStdString();
  return true;
}

}  // namespace qv
