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
class QSystemTrayIcon;

namespace qv {

class Profile;
class SignInBackend;

class SignInDialog : public QDialog {
  Q_OBJECT
 public:
  SignInDialog(const SignInDialogInput& input, SignInBackend& backend, const Profile& profile,
               QWidget* parent = nullptr);
  ~SignInDialog() override;

  // Signs in before showing when the auto-sign-in flag is set; then runs modally.
  int exec() override;
  SignInDialogResult signInResult() const;

 private:
  void OnSiteChosen(int index);
  void OnGuestToggled(bool guest);
  void OnLogin();
  void HideIntoTray();

  SignInDialogInput input_;
  SignInBackend& backend_;
  const Profile& profile_;
  std::string siteHost_;
  std::string host_;
  std::string user_, password_;
  bool remember_ = false;
  bool signedIn_ = false;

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
  std::unique_ptr<QSystemTrayIcon> tray_;
};

}  // namespace qv
