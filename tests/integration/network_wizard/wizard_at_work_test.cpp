// The network wizard at work on a real X server: while its connection test or its detection
// runs, the ways off the page are closed, yet a message box that opens meanwhile takes a
// real click (xdotool, through the X server), and afterwards the wizard's buttons are back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "dialogs/connection_test.h"
#include "dialogs/network_detection.h"
#include "dialogs/network_wizard.h"
#include "qt_application_environment.h"
#include "service_test_support.h"

namespace qv {
namespace {

constexpr int kBoxOpenedByTheTest = 1;
constexpr int kBoxOpenedByTheDetection = 2;
// A box the click never reached is closed with this after a while, so the test ends.
constexpr int kBoxNotClicked = -1;
constexpr int kGiveUpMs = 8000;

// What a person sees while a box is up: which of the wizard's controls take a click.
struct WhileBoxUp {
  bool back = true, next = true, cancel = true, tryAgain = true, radios = true;
  bool rejectClosed = true;
  int boxResult = 0;
};

// Opens a box over the wizard and clicks its OK button where the X server shows it.
void OpenBoxAndClick(NetworkWizard& wizard, WhileBoxUp& seen) {
  auto enabled = [&wizard](QWizard::WizardButton which) {
    QAbstractButton* button = wizard.button(which);
    return button && button->isEnabled();
  };
  seen.back = enabled(QWizard::BackButton);
  seen.next = enabled(QWizard::NextButton);
  seen.cancel = enabled(QWizard::CancelButton);
  auto* tryAgain = wizard.findChild<QPushButton*>(QStringLiteral("1121"));
  seen.tryAgain = tryAgain && tryAgain->isVisible() && tryAgain->isEnabled();
  auto* radio = wizard.findChild<QAbstractButton*>(QStringLiteral("1087"));
  seen.radios = radio && radio->isVisible() && radio->isEnabled();
  wizard.reject();
  seen.rejectClosed = !wizard.isVisible();

  QMessageBox box(QMessageBox::Warning, QStringLiteral("QuorvinKestivane"),
                  QStringLiteral("A message while the wizard works."), QMessageBox::Ok, &wizard);
  QTimer::singleShot(0, &box, [&box] {
    if (!QTest::qWaitForWindowExposed(&box)) return;
    QTest::qWait(200);  // mapped and placed as the server has it
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    const QPoint at = ok->mapToGlobal(ok->rect().center());
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(at.x()),
                       QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
  });
  QTimer::singleShot(kGiveUpMs, &box, [&box] { box.done(kBoxNotClicked); });
  seen.boxResult = box.exec();
}

class BoxDuringTest : public ConnectionTestService {
 public:
  std::function<void()> duringFirstRequest;
  bool CanTest() override { return true; }
  int TestConnection(const std::string&, int, int, void* context,
                     RequestProgress progress) override {
    if (progress) progress(kStageStarting, context, 0);
    if (requests_++ == 0 && duringFirstRequest) duringFirstRequest();
    if (progress) progress(kStageBodyRead, context, 0);
    return 1;
  }
  bool NextHost(std::string& host) override {
    host = "svc.example";
    return true;
  }

 private:
  int requests_ = 0;
};

class BoxDuringDetection : public NetworkDetectionEngine {
 public:
  std::function<void()> duringFirstDetection;
  bool CanDetect() override { return true; }
  bool StartDetection(int index) override {
    if (index > 0) return false;
    if (duringFirstDetection) duringFirstDetection();
    return true;
  }
  bool DetectionRunning(int& type) override {
    type = 1;
    return false;
  }
};

class NetworkWizardAtWork : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ProcessConnectionTestState() = ConnectionTestState{};
    settings.profile.SetHostname("svc.example");
  }
  void TearDown() override { ProcessConnectionTestState() = ConnectionTestState{}; }

  service_testing::TestProfile settings;
  BoxDuringTest service;
  BoxDuringDetection engine;
};

TEST_P(NetworkWizardAtWork, ABoxOpenedMeanwhileTakesARealClickWhileTheWaysOffStayClosed) {
  NetworkWizard wizard(service, engine, settings.profile, {});
  WhileBoxUp seen;
  bool boxDone = false;
  auto box = [&] {
    OpenBoxAndClick(wizard, seen);
    boxDone = true;
  };
  if (GetParam() == kBoxOpenedByTheTest) service.duringFirstRequest = box;
  else engine.duringFirstDetection = box;
  wizard.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
  wizard.next();  // the test page: its test starts by itself half a second later
  if (GetParam() == kBoxOpenedByTheDetection) {
    ASSERT_TRUE(QTest::qWaitFor([] { return ProcessConnectionTestState().testPassed; }, 10000));
    wizard.next();  // the detection page: the same
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxDone; }, kGiveUpMs + 5000));

  EXPECT_EQ(seen.boxResult, QMessageBox::Ok) << "the click did not reach the box";
  EXPECT_FALSE(seen.back);
  EXPECT_FALSE(seen.next);
  EXPECT_FALSE(seen.cancel);
  EXPECT_FALSE(seen.tryAgain);
  EXPECT_FALSE(seen.radios);
  EXPECT_FALSE(seen.rejectClosed);

  // The work ends: the way on and Cancel are open again, and so is Back where there is one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return wizard.button(QWizard::NextButton)->isEnabled(); },
                              5000));
  EXPECT_TRUE(wizard.button(QWizard::CancelButton)->isEnabled());
  if (GetParam() == kBoxOpenedByTheTest) {
    EXPECT_TRUE(wizard.button(QWizard::BackButton)->isEnabled());
  } else {
    auto* radio = wizard.findChild<QAbstractButton*>(QStringLiteral("1088"));
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->isEnabled());
    EXPECT_TRUE(radio->isChecked());
  }
  wizard.reject();
  EXPECT_FALSE(wizard.isVisible());
}

INSTANTIATE_TEST_SUITE_P(TestAndDetection, NetworkWizardAtWork,
                         ::testing::Values(kBoxOpenedByTheTest, kBoxOpenedByTheDetection),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == kBoxOpenedByTheTest ? std::string("ConnectionTest")
                                                                    : std::string("Detection");
                         });

}  // namespace
}  // namespace qv
