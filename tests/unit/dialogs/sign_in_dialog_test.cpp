// The sign-in window offscreen: guest login, the Location dialog, and automatic sign-in.
#include "dialogs/sign_in_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/sign_in_flow.h"
#include "app/startup_state.h"
#include "dialogs/location_dialog.h"
#include "qt_application_environment.h"
#include "settings/profile.h"

namespace qv {
namespace {

struct CountingBackend : SignInBackend {
  int result = 1;
  std::vector<std::string> signIns;
  bool CanDetectNetwork() const override { return false; }
  int DetectorCount() const override { return 0; }
  bool StartNetworkCheck(int) override { return false; }
  bool NetworkCheckRunning(int&) override { return false; }
  void ApplyNetworkSettings() override {}
  int SignIn(int, const std::string& host, const std::string& user,
             const std::string&) override {
    signIns.push_back(host + " " + user);
    return result;
  }
  std::string CurrentHost() const override { return "svc.example.net"; }
};

// Answers the next modal dialog (the Location dialog) once it is up.
void AnswerNextLocation(const QString& text, bool ok) {
  QTimer::singleShot(0, [text, ok] {
    auto* dialog = qobject_cast<LocationDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("1171")->setText(text);
    ok ? dialog->accept() : dialog->reject();
  });
}

class SignInDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { Startup() = StartupState{}; }
  QTemporaryDir temp;
  ProfileStore store{temp.filePath("m").toStdString(), temp.filePath("u").toStdString()};
  CredentialProtection protection{CredentialProtection::Key{}};
  Profile profile{store, protection};
  CountingBackend backend;

  SignInDialogInput Input() {
    SignInDialogInput in;
    in.host = "svc";
    in.user = "alice";
    in.password = "pw";
    in.rememberPassword = true;
    return in;
  }
};

TEST_F(SignInDialogTest, GuestLoginHidesAndRestoresTheFields) {
  SignInDialog dialog(Input(), backend, profile);
  auto* user = dialog.findChild<QLineEdit*>("1056");
  auto* password = dialog.findChild<QLineEdit*>("1057");
  auto* remember = dialog.findChild<QCheckBox*>("1059");
  auto* guest = dialog.findChild<QCheckBox*>("1080");
  dialog.show();
  user->setText("typed");
  guest->setChecked(true);
  EXPECT_EQ(user->text(), kGuestFieldText);
  EXPECT_EQ(password->text(), kGuestFieldText);
  EXPECT_FALSE(remember->isChecked());
  EXPECT_FALSE(user->isVisible());
  EXPECT_TRUE(dialog.findChild<QLabel*>("1117")->isVisible());
  guest->setChecked(false);
  EXPECT_EQ(user->text(), "typed");
  EXPECT_EQ(password->text(), "pw");
  EXPECT_TRUE(remember->isChecked());
  EXPECT_TRUE(user->isVisible());
}

TEST_F(SignInDialogTest, CancellingTheLocationKeepsTheSiteHost) {
  SignInDialog dialog(Input(), backend, profile);
  auto* site = dialog.findChild<QComboBox*>("1081");
  dialog.show();
  AnswerNextLocation("changed", false);
  site->setCurrentIndex(3);
  emit site->activated(3);
  dialog.findChild<QPushButton*>()->click();  // Login
  ASSERT_EQ(backend.signIns.size(), 1u);
  EXPECT_EQ(backend.signIns[0], "svc alice");
  EXPECT_TRUE(dialog.signInResult().accepted);
  EXPECT_EQ(dialog.signInResult().host, "svc.example.net");
}

TEST_F(SignInDialogTest, EmptySiteHostAsksFirstAndCancelSendsNothing) {
  SignInDialogInput in = Input();
  in.host.clear();
  SignInDialog dialog(in, backend, profile);
  dialog.show();
  AnswerNextLocation("ignored", false);
  dialog.findChild<QPushButton*>()->click();
  EXPECT_TRUE(backend.signIns.empty());
  EXPECT_FALSE(dialog.signInResult().accepted);
  AnswerNextLocation("10.0.0.9", true);
  dialog.findChild<QPushButton*>()->click();
  ASSERT_EQ(backend.signIns.size(), 1u);
  EXPECT_EQ(backend.signIns[0], "10.0.0.9 alice");
}

TEST_F(SignInDialogTest, AutomaticSignInEndsBeforeShowing) {
  SignInDialogInput in = Input();
  in.autoSignIn = true;
  SignInDialog dialog(in, backend, profile);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(backend.signIns.size(), 1u);
  const SignInDialogResult result = dialog.signInResult();
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.user, "alice");
  EXPECT_EQ(result.host, "svc.example.net");
}

TEST_F(SignInDialogTest, FailedSignInKeepsTheDialogOpen) {
  backend.result = 0;
  SignInDialog dialog(Input(), backend, profile);
  dialog.show();
  dialog.findChild<QPushButton*>()->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.signInResult().accepted);
  EXPECT_TRUE(dialog.findChild<QPushButton*>()->isEnabled());
}

TEST_F(SignInDialogTest, AfterSignOutItHidesWithinASecond) {
  SignInDialogInput in = Input();
  in.signedOut = true;
  SignInDialog dialog(in, backend, profile);
  QTimer::singleShot(1300, &dialog, [&] {
    EXPECT_FALSE(dialog.isVisible());
    dialog.reject();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

}  // namespace
}  // namespace qv
