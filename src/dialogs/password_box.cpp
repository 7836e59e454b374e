// password_box.cpp  one password edit, OK and Cancel.
#include "dialogs/password_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

PasswordBox::PasswordBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle("QuorvinKestivane");
  auto* layout = new QVBoxLayout(this);
  auto* ask = new QLabel("Please enter password. ", this);
  layout->addWidget(ask);
  edit_ = new QLineEdit(this);
  ask->setBuddy(edit_);
  edit_->setAccessibleName("Password");
  edit_->setObjectName("1061");
  edit_->setEchoMode(QLineEdit::Password);
  edit_->setMaxLength(20);
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QString PasswordBox::password() const { return edit_->text(); }

bool PasswordAccepted(const std::string& typed, const std::string& accountPassword, bool guest) {
  return guest || typed == accountPassword;
}

}  // namespace qv
