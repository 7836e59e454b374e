// password_box.h  "Please enter password. ": guards the settings and the call.
#pragma once

#include <QDialog>

class QLineEdit;

namespace qv {

class PasswordBox : public QDialog {
  Q_OBJECT
 public:
  explicit PasswordBox(QWidget* parent = nullptr);
  QString password() const;

 private:
  QLineEdit* edit_;
};

// The typed password is right when it is the signed-in account's, byte for byte, and always
// in guest mode.
bool PasswordAccepted(const std::string& typed, const std::string& accountPassword, bool guest);

}  // namespace qv
