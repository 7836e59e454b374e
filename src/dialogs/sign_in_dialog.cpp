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
#include <QTimer>
#include <QVBoxLayout>

#include "app/sign_in_flow.h"
#include "app/startup_state.h"
#include "base/string_table.h"
#include "base/wait_pumping.h"
#include "dialogs/location_dialog.h"
#include "platform/widgets/program_icon.h"
#include "platform/widgets/system_tray.h"
#include "platform/widgets/window_run.h"
#include "platform/window_messages.h"

namespace qv {
namespace {

// Collects the site, user ID and password, passes them to the sign-in flow and keeps the outcome
// for signInResult. Run first tries the automatic sign-in if asked to, and shows the window only
// when that does not succeed. OnLogin copies the fields into a LoginForm, runs RunLogin with the
// controls off, then either puts the focus where the user must act or stores the values and
// accepts. Guest mode swaps the fields for fixed text and holds the typed values in `user_`,
// `password_` and `remember_`. After a sign-out the window can also wait behind a tray icon.
constexpr int kSpecialSite = 3;
// "log tray notification": the signed-out dialog's own icon message.
constexpr unsigned kLogTrayNotification = 0x8102;
// The signed-out window stays up for one second before it is minimised.
constexpr int kTrayWaitMs = 1000;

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
  setWindowTitle(tr("QuorvinKestivane - Login"));
  auto* form = new QFormLayout;
  siteList_ = new QComboBox(this);
  siteList_->setObjectName("1081");
  siteList_->addItems({tr("English"), tr("Spanish"), tr("Chinese"), tr("Special")});
  // A location outside the four entries falls back to the first: 3 selects Special, while 4 or -1
  // selects English.
  siteList_->setCurrentIndex(input.location >= 0 && input.location <= 3 ? input.location : 0);
  userEdit_ = new QLineEdit(QString::fromStdString(user_), this);
  userEdit_->setObjectName("1056");
  // QLineEdit cuts text that is already too long, so a stored ID of 25 characters appears as its
  // first 20.
  userEdit_->setMaxLength(20);
  passwordEdit_ = new QLineEdit(QString::fromStdString(password_), this);
  passwordEdit_->setObjectName("1057");
  passwordEdit_->setMaxLength(20);
  passwordEdit_->setEchoMode(QLineEdit::Password);
  userEdit_->setMinimumWidth(230);
  userLabel_ = new QLabel(tr("User ID"), this);
  passwordLabel_ = new QLabel(tr("Password"), this);
  // Named for screen readers as their labels read; Tab goes down the form.
  siteList_->setAccessibleName(tr("Site"));
  userEdit_->setAccessibleName(tr("User ID"));
  passwordEdit_->setAccessibleName(tr("Password"));
  form->addRow(tr("Site"), siteList_);
  form->addRow(userLabel_, userEdit_);
  form->addRow(passwordLabel_, passwordEdit_);

  rememberBox_ = new QCheckBox(tr("Remember Password"), this);
  rememberBox_->setObjectName("1059");
  rememberBox_->setChecked(remember_);
  guestBox_ = new QCheckBox(tr("Guest Login"), this);
  guestBox_->setObjectName("1080");
  guestNote_ = new QLabel(
      tr("Guest login lets you try out Quorvin.\nYou will need to enter a valid user ID and "
         "password each time you make a call."),
      this);
  guestNote_->setObjectName("1117");
  guestNote_->hide();

  auto* buttons = new QDialogButtonBox(this);
  loginButton_ = buttons->addButton(tr("Login"), QDialogButtonBox::AcceptRole);
  exitButton_ = buttons->addButton(tr("Exit"), QDialogButtonBox::RejectRole);
  loginButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &SignInDialog::OnLogin);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(guestBox_, &QCheckBox::toggled, this, &SignInDialog::OnGuestToggled);
  // `activated` fires only on the user's choice, so the setCurrentIndex above opens no Location
  // dialog. It also fires when Special is picked again, which lets the user edit the host.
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
  guestNote_->setAccessibleName(tr("Guest login"));
  heading->setAccessibleName("quorvin");
  setTabOrder(siteList_, userEdit_);
  setTabOrder(userEdit_, passwordEdit_);
  setTabOrder(passwordEdit_, rememberBox_);
  setTabOrder(rememberBox_, guestBox_);
  setTabOrder(guestBox_, loginButton_);
  setTabOrder(loginButton_, exitButton_);
  FocusFirstEmptyField();
}

SignInDialog::~SignInDialog() = default;

// Returns the dialog's result. On an automatic sign-in the window is never shown, so the result is
// set by hand to match what accept() would leave.
int SignInDialog::Run() {
  if (input_.autoSignIn) {
    std::string signedInHost;
    // `signedInHost` is a separate variable so that `host_` keeps the input's host when the
    // attempt fails.
    if (TryAutoSignIn(input_.location, input_.host, input_.user, input_.password, backend_,
                      profile_, Wait, signedInHost)) {
      host_ = signedInHost;
      signedIn_ = true;
      setResult(QDialog::Accepted);
      return QDialog::Accepted;
    }
  }
  if (input_.signedOut) {
    // After a sign-out the dialog waits behind its own icon; a click brings it back.
    tray_ = std::make_unique<CSystemTray>();
    // The icon is created before the timer starts, since WaitInTray decides by it whether hiding
    // is allowed.
    tray_->Create(this, kLogTrayNotification, QString::fromStdString(LoadString(3)),
                  ProgramIcon(), 0);
    QTimer::singleShot(kTrayWaitMs, this, &SignInDialog::WaitInTray);
  }
  return RunWindowUntilDone(*this);
}

void SignInDialog::WaitInTray() {
  showMinimized();
  // Hidden only behind an icon the user can see; without one it stays on the taskbar.
  if (tray_ && tray_->iconAdded()) hide();
}

bool SignInDialog::event(QEvent* event) {
  if (event->type() == WindowMessageEvent::eventType()) {
    auto* message = static_cast<WindowMessageEvent*>(event);
    if (message->message() == kLogTrayNotification && message->wParam() == 0) {
      OnTrayNotification(static_cast<int>(message->lParam()));
      return true;
    }
  }
  return QDialog::event(event);
}

void SignInDialog::OnTrayNotification(int mouse) {
  // Only a left double click acts, and it toggles: a window in view is hidden, a hidden or
  // minimised one is restored.
  if (mouse != static_cast<int>(TrayMouse::LeftDoubleClick)) return;
  if (isVisible() && !isMinimized()) {
    hide();
    return;
  }
  // showNormal is needed rather than show, because WaitInTray minimised the window before hiding
  // it.
  showNormal();
  raise();
  activateWindow();
}

void SignInDialog::reject() {
  // Exit, Escape and the close box all lead here. While RunLogin is still on the stack the dialog
  // must not finish, as OnLogin goes on to use its members.
  if (working_) return;
  QDialog::reject();
}

void SignInDialog::SetControlsEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{siteList_, userEdit_, passwordEdit_,
                                                    rememberBox_, guestBox_, loginButton_,
                                                    exitButton_})
    w->setEnabled(enabled);
}

void SignInDialog::FocusFirstEmptyField() {
  // In guest mode the two fields are hidden, so the button takes the focus. If both fields are
  // filled, the password gets it.
  if (guestBox_->isChecked()) loginButton_->setFocus();
  else if (userEdit_->text().isEmpty()) userEdit_->setFocus();
  else passwordEdit_->setFocus();
}

void SignInDialog::OnSiteChosen(int index) {
  // The other three sites need no host from the user.
  if (index != kSpecialSite) return;
  LocationDialog::Ask(siteHost_, this);
}

void SignInDialog::OnGuestToggled(bool guest) {
  if (guest) {
    // The real entries are saved before anything is overwritten. If the box were cleared first,
    // `remember_` would hold false and leaving guest mode could not restore the tick.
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
  // The host is sent whichever site is chosen; `site` tells the flow which entry was selected.
  form.siteHost = siteHost_;
  form.user = userEdit_->text().toStdString();
  form.password = passwordEdit_->text().toStdString();
  form.guest = guestBox_->isChecked();
  form.rememberPassword = rememberBox_->isChecked();

  // The controls stay off while the sign-in works; the mouse stays free for the boxes
  // and the Location dialog it may show.
  working_ = true;
  SetControlsEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const LoginOutcome outcome = RunLogin(
      form, input_.user, backend_, profile_,
      [this](std::string& text) {
        // The Location dialog waits for the user, not the other way round.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool ok = LocationDialog::Ask(text, this);
        QApplication::restoreOverrideCursor();
        return ok;
      },
      Wait);
  QApplication::restoreOverrideCursor();
  // Must come before the focus calls below, because a disabled widget cannot take the focus.
  SetControlsEnabled(true);
  working_ = false;

  // Taken back on each outcome, so a host entered during a failed attempt is offered again next
  // time.
  siteHost_ = form.siteHost;
  switch (outcome.step) {
    case LoginStep::FocusUser: userEdit_->setFocus(); return;
    case LoginStep::FocusPassword: passwordEdit_->setFocus(); return;
    case LoginStep::NeedLocation: FocusFirstEmptyField(); return;
    case LoginStep::Failed:
      // Refused: the password is the likely culprit, ready to be typed over.
      FocusFirstEmptyField();
      passwordEdit_->selectAll();
      return;
    case LoginStep::SignedIn: break;
  }
  // Read from the form, not from the edits, so the result holds the values as RunLogin left them.
  // The members change only after a success; until then they hold the input, or what guest mode
  // saved.
  user_ = form.user;
  password_ = form.password;
  remember_ = form.rememberPassword;
  host_ = outcome.host;
  signedIn_ = true;
  accept();
}

// Can also be read after a cancel: `accepted` is then false and the host is still the one from the
// input.
SignInDialogResult SignInDialog::signInResult() const {
  SignInDialogResult out;
  out.accepted = signedIn_;
  out.location = siteList_->currentIndex();
  out.host = host_;
  // The guest check matters when the dialog is left without a sign-in: with the tick set before
  // Guest Login was chosen, `remember_` is still true, yet the result must be false.
  out.rememberPassword = remember_ && !guestBox_->isChecked();
  out.user = user_;
  out.password = password_;
  return out;
}

}  // namespace qv
