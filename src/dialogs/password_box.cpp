// password_box.cpp  one password edit, OK and Cancel.
#include "dialogs/password_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/string_table.h"
#include "platform/widgets/standard_buttons.h"

namespace qv {

// Asks for a password in a masked edit and checks nothing itself. OK only closes the box as
// accepted; the text is then read with password() and can be judged by PasswordAccepted.
PasswordBox::PasswordBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromStdString(LoadString(3)));
  auto* layout = new QVBoxLayout(this);
  auto* ask = new QLabel(tr("Please enter password. "), this);
  layout->addWidget(ask);
  edit_ = new QLineEdit(this);
  ask->setBuddy(edit_);
  edit_->setAccessibleName(tr("Password"));
  edit_->setObjectName("1061");
  edit_->setEchoMode(QLineEdit::Password);
  // Typing and pasting stop at 20 characters.
  edit_->setMaxLength(20);
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  NameStandardButtons(*buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Still readable after the box has closed, since the edit lives as long as the box.
QString PasswordBox::password() const { return edit_->text(); }

bool PasswordAccepted(const std::string& typed, const std::string& accountPassword, bool guest) {
  // Guest mode is looked at first, so the typed text then plays no part.
  return guest || typed == accountPassword;
}

}  // namespace qv
