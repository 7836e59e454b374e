// The sign-in window offscreen: guest login, the Location dialog, automatic sign-in, the
// run that a sign-out leaves waiting behind its tray icon, and clicks during a sign-in.
#include "dialogs/sign_in_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/sign_in_flow.h"
#include "app/startup_state.h"
#include "dialogs/location_dialog.h"
#include "platform/widgets/qt_message_boxes.h"
#include "platform/widgets/system_tray.h"
#include "qt_application_environment.h"
#include "settings/profile.h"
#include "dialog_accessibility.h"

namespace qv {
namespace {

struct CountingBackend : SignInBackend {
  int result = 1;
  std::vector<std::string> signIns;
  std::function<void()> duringSignIn;  // what the sign-in shows, e.g. a box
  bool CanDetectNetwork() const override { return false; }
  int DetectorCount() const override { return 0; }
  bool StartNetworkCheck(int) override { return false; }
  bool NetworkCheckRunning(int&) override { return false; }
  void ApplyNetworkSettings() override {}
  int SignIn(int, const std::string& host, const std::string& user,
             const std::string&) override {
    signIns.push_back(host + " " + user);
    if (duringSignIn) duringSignIn();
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

// Clicks `button` as the window system would deliver it, so a mouse grab elsewhere would
// take the click away.
void ClickThroughTheWindow(QAbstractButton* button) {
  QWidget* window = button->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    button->mapTo(window, button->rect().center()));
}

// Runs `step` inside the dialog's run once `ready` holds (checked as events come); a
// dialog that never gets there fails the test and ends its run rather than hang it.
void WhenReady(QDialog& dialog, std::function<bool()> ready, std::function<void()> step) {
  auto* poll = new QTimer(&dialog);
  auto polls = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, &dialog, [poll, polls, ready, step, &dialog] {
    if (!ready()) {
      if (++*polls < 500) return;
      ADD_FAILURE() << "the dialog never got there";
      dialog.done(QDialog::Rejected);
    } else {
      step();
    }
    poll->stop();
    poll->deleteLater();
  });
  poll->start(10);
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
  EXPECT_EQ(dialog.Run(), QDialog::Accepted);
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

TEST_F(SignInDialogTest, AfterSignOutTheRunGoesOnAndTheIconBringsTheDialogBack) {
  SignInDialogInput in = Input();
  in.signedOut = true;
  SignInDialog dialog(in, backend, profile);
  std::vector<std::string> seen;
  // Offscreen there is no notification area: the dialog only minimises, and stays.
  WhenReady(dialog, [&] { return dialog.isMinimized(); }, [&] {
    ASSERT_NE(dialog.trayIcon(), nullptr);
    EXPECT_FALSE(dialog.trayIcon()->iconAdded());
    EXPECT_TRUE(dialog.isVisible());
    // Hidden as behind a shown icon: the run goes on, and a click on the icon brings the
    // dialog back; the second half of a double click does not hide it again.
    dialog.hide();
    dialog.trayIcon()->Activate(QSystemTrayIcon::Trigger);
    dialog.trayIcon()->Activate(QSystemTrayIcon::DoubleClick);
    WhenReady(dialog, [&] { return dialog.isVisible() && !dialog.isMinimized(); }, [&] {
      seen.push_back("shown");
      QTimer::singleShot(0, &dialog, [&] {
        seen.push_back(dialog.isVisible() ? "still shown" : "hidden again");
        dialog.findChildren<QPushButton*>()[1]->click();  // Exit
      });
    });
  });
  EXPECT_EQ(dialog.Run(), QDialog::Rejected);
  EXPECT_EQ(seen, (std::vector<std::string>{"shown", "still shown"}));
  EXPECT_FALSE(dialog.signInResult().accepted);
}

struct FocusCase {
  const char* user;
  const char* password;
  const char* focused;
};

TEST_F(SignInDialogTest, OpensOnTheFirstEmptyField) {
  const FocusCase cases[] = {
      {"", "", "1056"}, {"", "pw", "1056"}, {"alice", "", "1057"}, {"alice", "pw", "1057"}};
  for (const FocusCase& c : cases) {
    SignInDialogInput in = Input();
    in.user = c.user;
    in.password = c.password;
    SignInDialog dialog(in, backend, profile);
    dialog.show();
    ASSERT_NE(dialog.focusWidget(), nullptr) << c.user << "/" << c.password;
    EXPECT_EQ(dialog.focusWidget()->objectName(), c.focused) << c.user << "/" << c.password;
  }
}

TEST_F(SignInDialogTest, ARefusedSignInSelectsThePasswordForRetyping) {
  backend.result = 0;
  SignInDialog dialog(Input(), backend, profile);
  dialog.show();
  auto* password = dialog.findChild<QLineEdit*>("1057");
  dialog.findChild<QLineEdit*>("1056")->setFocus();  // the user typed the user ID last
  // Whatever moving the focus off the disabled fields selected, the refusal selects anew.
  backend.duringSignIn = [&] { password->deselect(); };
  dialog.findChild<QPushButton*>()->click();  // Login
  ASSERT_EQ(backend.signIns.size(), 1u);
  EXPECT_EQ(dialog.focusWidget(), password);
  EXPECT_EQ(password->selectedText(), "pw");
  EXPECT_TRUE(password->isEnabled());
}

// A box the sign-in shows takes mouse clicks; the dialog's own controls are off meanwhile.
TEST_F(SignInDialogTest, BoxesDuringTheSignInTakeClicksWhileTheControlsAreOff) {
  QtMessageBoxes boxes;
  SignInDialog dialog(Input(), backend, profile);
  std::vector<bool> controlsOn;
  MessageBoxAnswer answer = MessageBoxAnswer::Ok;
  backend.duringSignIn = [&] {
    for (const char* name : {"1081", "1056", "1057", "1059", "1080"})
      controlsOn.push_back(dialog.findChild<QWidget*>(name)->isEnabled());
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      controlsOn.push_back(button->isEnabled());
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      ClickThroughTheWindow(box->button(QMessageBox::Retry));
      if (box->isVisible()) box->done(QMessageBox::Cancel);  // the click went elsewhere
    });
    answer = boxes.Show("Unable to sign in", "QuorvinKestivane", MessageBoxButtons::RetryCancel,
                        MessageBoxIcon::Error);
  };
  dialog.show();
  dialog.findChild<QPushButton*>()->click();  // Login
  EXPECT_EQ(answer, MessageBoxAnswer::Retry);
  EXPECT_EQ(controlsOn, std::vector<bool>(7, false));
  EXPECT_TRUE(dialog.findChild<QLineEdit*>("1056")->isEnabled());
}

TEST_F(SignInDialogTest, TheLocationOfAFirstLoginTakesClicksAndAUrl) {
  SignInDialogInput in = Input();
  in.host.clear();
  SignInDialog dialog(in, backend, profile);
  dialog.show();
  QTimer::singleShot(0, [] {
    auto* location = qobject_cast<LocationDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(location, nullptr);
    location->findChild<QLineEdit*>("1171")->setText("http://127.0.0.1/");
    QPushButton* ok = nullptr;
    for (QPushButton* button : location->findChildren<QPushButton*>())
      if (button->text().contains("OK")) ok = button;
    ASSERT_NE(ok, nullptr);
    ClickThroughTheWindow(ok);
    if (location->isVisible()) location->reject();  // the click went elsewhere
  });
  dialog.findChild<QPushButton*>()->click();  // Login
  ASSERT_EQ(backend.signIns.size(), 1u);
  EXPECT_EQ(backend.signIns[0], "127.0.0.1 alice");
}

TEST_F(SignInDialogTest, EveryControlIsNamedAndTabGoesDownTheForm) {
  SignInDialog dialog(Input(), backend, profile);
  EXPECT_TRUE(testing_support::UnnamedControls(dialog).empty());
  EXPECT_EQ(testing_support::TabOrderFrom(dialog.findChild<QComboBox*>("1081"), 7),
            // On Linux a list reads as its chosen row; its label comes as a relation.
            (std::vector<std::string>{"English", "User ID", "Password", "Remember Password",
                                      "Guest Login", "Login", "Exit"}));
}

}  // namespace
}  // namespace qv
