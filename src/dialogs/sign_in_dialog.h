// sign_in_dialog.h  "QuorvinKestivane - Login": site, user ID, password, guest login.
#pragma once

#include <QDialog>

#include "app/application.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qv {

class SignInDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SignInDialog(const SignInDialogInput& input, QWidget* parent = nullptr);

  SignInDialogResult result() const;

 private:
  void OnGuestToggled(bool guest);

  SignInDialogInput input_;
  QComboBox* site_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
  QCheckBox* remember_ = nullptr;
  QCheckBox* guest_ = nullptr;
  QLabel* guestNote_ = nullptr;
  QLabel* userLabel_ = nullptr;
  QLabel* passwordLabel_ = nullptr;
};

}  // namespace qv
