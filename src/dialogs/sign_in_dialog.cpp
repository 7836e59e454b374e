// sign_in_dialog.cpp  the controls and texts of the sign-in window.
#include "dialogs/sign_in_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

SignInDialog::SignInDialog(const SignInDialogInput& input, QWidget* parent)
    : QDialog(parent), input_(input) {
  setWindowTitle("QuorvinKestivane - Login");
  auto* form = new QFormLayout;
  site_ = new QComboBox(this);
  site_->addItems({"English", "Spanish", "Chinese", "Special"});
  site_->setCurrentIndex(input.location >= 0 && input.location <= 3 ? input.location : 0);
  user_ = new QLineEdit(QString::fromStdString(input.user), this);
  user_->setMaxLength(20);
  password_ = new QLineEdit(QString::fromStdString(input.password), this);
  password_->setMaxLength(20);
  password_->setEchoMode(QLineEdit::Password);
  userLabel_ = new QLabel("User ID", this);
  passwordLabel_ = new QLabel("Password", this);
  form->addRow("Site", site_);
  form->addRow(userLabel_, user_);
  form->addRow(passwordLabel_, password_);

  remember_ = new QCheckBox("Remember Password", this);
  remember_->setChecked(input.rememberPassword);
  guest_ = new QCheckBox("Guest Login", this);
  guestNote_ = new QLabel(
      "Guest login lets you try out Quorvin.\nYou will need to enter a valid user ID and "
      "password each time you make a call.",
      this);
  guestNote_->hide();
  connect(guest_, &QCheckBox::toggled, this, &SignInDialog::OnGuestToggled);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* login = buttons->addButton("Login", QDialogButtonBox::AcceptRole);
  buttons->addButton("Exit", QDialogButtonBox::RejectRole);
  login->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(remember_);
  layout->addWidget(guest_);
  layout->addWidget(guestNote_);
  layout->addWidget(buttons);
  setMinimumWidth(340);
  // Remembered credentials or a restart: go on without waiting for the user.
  if (input.autoSignIn) QTimer::singleShot(0, this, &QDialog::accept);
}

void SignInDialog::OnGuestToggled(bool guest) {
  for (QWidget* w : {static_cast<QWidget*>(user_), static_cast<QWidget*>(password_),
                     static_cast<QWidget*>(userLabel_), static_cast<QWidget*>(passwordLabel_),
                     static_cast<QWidget*>(remember_)})
    w->setVisible(!guest);
  guestNote_->setVisible(guest);
}

SignInDialogResult SignInDialog::result() const {
  SignInDialogResult out;
  out.accepted = QDialog::result() == QDialog::Accepted;
  out.location = site_->currentIndex();
  out.host = input_.host;
  out.rememberPassword = remember_->isChecked();
  if (!guest_->isChecked()) {
    out.user = user_->text().toStdString();
    out.password = password_->text().toStdString();
  }
  return out;
}

}  // namespace qv
