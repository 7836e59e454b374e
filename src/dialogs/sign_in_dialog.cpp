// sign_in_dialog.cpp  the controls and texts of the sign-in window; the steps themselves
// are the sign-in flow's.
#include "dialogs/sign_in_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

#include "app/sign_in_flow.h"
#include "app/startup_state.h"
#include "base/string_table.h"
#include "base/wait_pumping.h"
#include "dialogs/location_dialog.h"

namespace qv {
namespace {

constexpr int kSpecialSite = 3;

void Wait(int ms) { WaitPumpingMessages(ms); }

}  // namespace

SignInDialog::SignInDialog(const SignInDialogInput& input, SignInBackend& backend,
                           const Profile& profile, QWidget* parent)
    : QDialog(parent),
      input_(input),
      backend_(backend),
      profile_(profile),
      siteHost_(input.host),
      host_(input.host),
      user_(input.user),
      password_(input.password),
      remember_(input.rememberPassword) {
  setWindowTitle("QuorvinKestivane - Login");
  auto* form = new QFormLayout;
  siteList_ = new QComboBox(this);
  siteList_->setObjectName("1081");
  siteList_->addItems({"English", "Spanish", "Chinese", "Special"});
  siteList_->setCurrentIndex(input.location >= 0 && input.location <= 3 ? input.location : 0);
  userEdit_ = new QLineEdit(QString::fromStdString(user_), this);
  userEdit_->setObjectName("1056");
  userEdit_->setMaxLength(20);
  passwordEdit_ = new QLineEdit(QString::fromStdString(password_), this);
  passwordEdit_->setObjectName("1057");
  passwordEdit_->setMaxLength(20);
  passwordEdit_->setEchoMode(QLineEdit::Password);
  userEdit_->setMinimumWidth(230);
  userLabel_ = new QLabel("User ID", this);
  passwordLabel_ = new QLabel("Password", this);
  form->addRow("Site", siteList_);
  form->addRow(userLabel_, userEdit_);
  form->addRow(passwordLabel_, passwordEdit_);

  rememberBox_ = new QCheckBox("Remember Password", this);
  rememberBox_->setObjectName("1059");
  rememberBox_->setChecked(remember_);
  guestBox_ = new QCheckBox("Guest Login", this);
  guestBox_->setObjectName("1080");
  guestNote_ = new QLabel(
      "Guest login lets you try out Quorvin.\nYou will need to enter a valid user ID and "
      "password each time you make a call.",
      this);
  guestNote_->setObjectName("1117");
  guestNote_->hide();

  auto* buttons = new QDialogButtonBox(this);
  loginButton_ = buttons->addButton("Login", QDialogButtonBox::AcceptRole);
  exitButton_ = buttons->addButton("Exit", QDialogButtonBox::RejectRole);
  loginButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &SignInDialog::OnLogin);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(guestBox_, &QCheckBox::toggled, this, &SignInDialog::OnGuestToggled);
  connect(siteList_, &QComboBox::activated, this, &SignInDialog::OnSiteChosen);

  auto* layout = new QVBoxLayout(this);
  // The dialog follows its contents: the guest note needs more room than the fields.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* heading = new QLabel(QStringLiteral("<span style='font-size:15pt; font-weight:600;"
                                            " color:#1f9d55'>quorvin</span>"),
                             this);
  layout->addWidget(heading);
  layout->addLayout(form);
  layout->addWidget(rememberBox_);
  layout->addWidget(guestBox_);
  layout->addWidget(guestNote_);
  layout->addWidget(buttons);
}

SignInDialog::~SignInDialog() = default;

int SignInDialog::exec() {
  if (input_.autoSignIn) {
    std::string signedInHost;
    if (TryAutoSignIn(input_.location, input_.host, input_.user, input_.password, backend_,
                      profile_, Wait, signedInHost)) {
      host_ = signedInHost;
      signedIn_ = true;
      setResult(QDialog::Accepted);
      return QDialog::Accepted;
    }
  }
  if (input_.signedOut) {
    // After a sign-out the dialog waits in the tray; a double click brings it back.
    tray_ = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon(), this);
    tray_->setToolTip(QString::fromStdString(LoadString(3)));
    connect(tray_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
              if (reason != QSystemTrayIcon::DoubleClick) return;
              if (isVisible()) {
                hide();
              } else {
                showNormal();
                activateWindow();
              }
            });
    tray_->show();
    QTimer::singleShot(1000, this, &SignInDialog::HideIntoTray);
  }
  return QDialog::exec();
}

void SignInDialog::HideIntoTray() {
  showMinimized();
  hide();
}

void SignInDialog::OnSiteChosen(int index) {
  if (index != kSpecialSite) return;
  LocationDialog::Ask(siteHost_, this);
}

void SignInDialog::OnGuestToggled(bool guest) {
  if (guest) {
    user_ = userEdit_->text().toStdString();
    password_ = passwordEdit_->text().toStdString();
    remember_ = rememberBox_->isChecked();
    rememberBox_->setChecked(false);
    userEdit_->setText(kGuestFieldText);
    passwordEdit_->setText(kGuestFieldText);
  } else {
    rememberBox_->setChecked(remember_);
    userEdit_->setText(QString::fromStdString(user_));
    passwordEdit_->setText(QString::fromStdString(password_));
  }
  for (QWidget* w : std::initializer_list<QWidget*>{userEdit_, passwordEdit_, userLabel_,
                                                    passwordLabel_, rememberBox_})
    w->setVisible(!guest);
  guestNote_->setVisible(guest);
}

void SignInDialog::OnLogin() {
  LoginForm form;
  form.site = siteList_->currentIndex();
  form.siteHost = siteHost_;
  form.user = userEdit_->text().toStdString();
  form.password = passwordEdit_->text().toStdString();
  form.guest = guestBox_->isChecked();
  form.rememberPassword = rememberBox_->isChecked();

  loginButton_->setEnabled(false);
  exitButton_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  grabMouse();
  const LoginOutcome outcome = RunLogin(
      form, input_.user, backend_, profile_,
      [this](std::string& text) { return LocationDialog::Ask(text, this); }, Wait);
  releaseMouse();
  QApplication::restoreOverrideCursor();
  loginButton_->setEnabled(true);
  exitButton_->setEnabled(true);

  siteHost_ = form.siteHost;
  switch (outcome.step) {
    case LoginStep::FocusUser: userEdit_->setFocus(); return;
    case LoginStep::FocusPassword: passwordEdit_->setFocus(); return;
    case LoginStep::NeedLocation:
    case LoginStep::Failed: return;
    case LoginStep::SignedIn: break;
  }
  user_ = form.user;
  password_ = form.password;
  remember_ = form.rememberPassword;
  host_ = outcome.host;
  signedIn_ = true;
  accept();
}

SignInDialogResult SignInDialog::signInResult() const {
  SignInDialogResult out;
  out.accepted = signedIn_;
  out.location = siteList_->currentIndex();
  out.host = host_;
  out.rememberPassword = remember_ && !guestBox_->isChecked();
  out.user = user_;
  out.password = password_;
  return out;
}

}  // namespace qv
