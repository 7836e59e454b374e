// sign_in_dialog.h  "QuorvinKestivane - Login": site, user ID, password, guest login.
#pragma once

#include <QDialog>
#include <memory>

#include "app/application.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class CSystemTray;
class Profile;
class SignInBackend;

class SignInDialog : public QDialog {
  Q_OBJECT
 public:
  SignInDialog(const SignInDialogInput& input, SignInBackend& backend, const Profile& profile,
               QWidget* parent = nullptr);
  ~SignInDialog() override;

  // Signs in before showing when the auto-sign-in flag is set; otherwise shows the dialog
  // and runs until Login succeeds, Exit or the close box (hiding into the tray does not end
  // the run). Returns Accepted or Rejected.
  int Run();
  SignInDialogResult signInResult() const;

  // The icon the dialog waits behind after a sign-out; none before Run or otherwise.
  CSystemTray* trayIcon() const { return tray_.get(); }

 protected:
  bool event(QEvent* event) override;
  // Exit, Escape and the close box; ignored while a sign-in is under way.
  void reject() override;

 private:
  void OnSiteChosen(int index);
  void OnGuestToggled(bool guest);
  void OnLogin();
  void WaitInTray();
  void OnTrayNotification(int mouse);
  void SetControlsEnabled(bool enabled);
  void FocusFirstEmptyField();

  SignInDialogInput input_;
  SignInBackend& backend_;
  const Profile& profile_;
  std::string siteHost_;
  std::string host_;
  std::string user_, password_;
  bool remember_ = false;
  bool signedIn_ = false;
  bool working_ = false;

  QComboBox* siteList_ = nullptr;
  QLineEdit* userEdit_ = nullptr;
  QLineEdit* passwordEdit_ = nullptr;
  QCheckBox* rememberBox_ = nullptr;
  QCheckBox* guestBox_ = nullptr;
  QLabel* guestNote_ = nullptr;
  QLabel* userLabel_ = nullptr;
  QLabel* passwordLabel_ = nullptr;
  QPushButton* loginButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  std::unique_ptr<CSystemTray> tray_;
};

}  // namespace qv
