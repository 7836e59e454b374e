// The wizard on offscreen widgets over a scripted service client and engine: the pages'
// buttons, the test and the detection starting by themselves, Finish and Cancel.
#include "dialogs/network_wizard.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "base/string_table.h"
#include "dialogs/connection_test.h"
#include "qt_application_environment.h"
#include "scripted_network.h"
#include "service_test_support.h"
#include "unit/dialogs/dialog_accessibility.h"

namespace qv {
namespace {

using network_testing::Answered;
using network_testing::FailedWith;
using network_testing::ScriptedEngine;
using network_testing::ScriptedService;

// Drives a real NetworkWizard while scripted doubles answer for the service and the detection
// engine, so a test decides beforehand what each request and poll reports. A test sets up scripts
// and profile, moves with NextTo, then spins the event loop until a control's visibility shows
// that the page's own work is over. The wizard is declared last because it is built from the
// service, engine and profile above it, and so is destroyed before them. It already exists when
// SetUp runs; the scripts are filled in afterwards.
class NetworkWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The connection test's state belongs to the whole process, so a test would otherwise start
    // from what the one before it left. TearDown clears it again for the next one.
    ProcessConnectionTestState() = ConnectionTestState{};
    profile.SetHostname("svc.example");
    service.builtInPlain = {Answered()};
    service.builtInSecure = {Answered()};
    // Entry 0 is done at its first poll with type 5; entry 1 runs for one poll and gives type 1 at
    // the second.
    engine.detectors = {{0, 5}, {1, 1}};
  }
  void TearDown() override { ProcessConnectionTestState() = ConnectionTestState{}; }

  template <typename T>
  T* Control(int id) {
    // Widgets carry their control number in decimal as object name, so control 1126 is found under
    // "1126".
    T* control = wizard.findChild<T*>(QString::number(id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
  }
  bool Shown(QWizard::WizardButton which) {
    QAbstractButton* button = wizard.button(which);
    return button && button->isVisible();
  }
  // Next; the page starts its own work half a second later.
  void NextTo(int page) {
    // A failed assert leaves only this helper; the calling test goes on.
    wizard.next();
    ASSERT_EQ(wizard.currentId(), page);
  }
  QStringList Lines() {
    QStringList lines;
    QTreeWidget* list = Control<QTreeWidget>(1120);
    for (int i = 0; i < list->topLevelItemCount(); ++i) lines << list->topLevelItem(i)->text(0);
    return lines;
  }

  service_testing::TestProfile settings;
  const Profile& profile = settings.profile;
  ScriptedService service;
  ScriptedEngine engine;
  int helpOpened = 0;
  NetworkWizard wizard{service, engine, profile, [this] { ++helpOpened; }};
};

TEST_F(NetworkWizardTest, EveryControlOfEveryPageAndEveryButtonHasAnAccessibleName) {
  wizard.show();
  // Relies on the page ids being consecutive. No step waits for a page's own work to finish.
  for (int page = NetworkWizard::kTestPage; page <= NetworkWizard::kCompletePage; ++page)
    NextTo(page);
  EXPECT_EQ(testing_support::UnnamedControls(wizard), std::vector<std::string>{});
  for (QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton,
                                      QWizard::FinishButton, QWizard::CancelButton,
                                      QWizard::HelpButton})
    EXPECT_FALSE(testing_support::SpokenName(wizard.button(which)).empty()) << which;
}

TEST_F(NetworkWizardTest, TabFollowsTheReadingOrderOfTheTestPageWithTheProxyFields) {
  // Error 407 is what brings up the proxy fields, which must be visible to take part in the tab
  // order.
  service.builtInPlain = {FailedWith(407)};
  wizard.show();
  NextTo(NetworkWizard::kTestPage);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Control<QLineEdit>(1033)->isVisible(); }, 5000));
  // "Try again" stands at both ends: the walk makes eight different stops and the ninth must be
  // the starting button, which proves that the tab chain closes.
  const std::vector<std::string> order = {"Try again", "Connection test steps",
                                          "Proxy user ID", "Proxy password", "Back", "Next",
                                          "Cancel", "Help", "Try again"};
  EXPECT_EQ(testing_support::TabWalk(Control<QPushButton>(1121), order.size()), order);
}

TEST_F(NetworkWizardTest, AfterTheTestAndTheDetectionEnterGoesOn) {
  wizard.show();
  // QApplication::focusWidget() is null unless a window of the program is active, so the focus
  // checks below need this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
  NextTo(NetworkWizard::kTestPage);
  // One plain and one secure request, matching the single script SetUp gives each way.
  QTRY_COMPARE(service.sent.size(), std::size_t{2});
  QTRY_VERIFY(Control<QLabel>(1126)->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), wizard.button(QWizard::NextButton))
      << testing_support::SpokenName(QApplication::focusWidget());
  // The key goes to whatever holds the focus, not to Next directly, so the page change proves that
  // Enter alone is enough.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(wizard.currentId(), NetworkWizard::kDetectionPage);
  QTRY_VERIFY_WITH_TIMEOUT(Control<QPushButton>(1093)->isVisible(), 15000);
  EXPECT_EQ(QApplication::focusWidget(), wizard.button(QWizard::NextButton))
      << testing_support::SpokenName(QApplication::focusWidget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(wizard.currentId(), NetworkWizard::kCompletePage);
}

TEST_F(NetworkWizardTest, WalksThroughTheFourPagesAndFinishStoresTheDetectedType) {
  // Both values start at 4, so the 1 read at the end can only have been stored during the walk.
  profile.SetNetworkType(4);
  profile.SetOrgNetworkType(4);
  wizard.show();
  EXPECT_EQ(wizard.windowTitle().toStdString(), LoadString(126));
  EXPECT_EQ(wizard.currentId(), NetworkWizard::kWelcomePage);
  EXPECT_TRUE(Shown(QWizard::NextButton));
  EXPECT_FALSE(Shown(QWizard::BackButton));
  EXPECT_FALSE(Shown(QWizard::HelpButton));

  NextTo(NetworkWizard::kTestPage);
  EXPECT_EQ(wizard.currentPage()->title().toStdString(), LoadString(159));
  EXPECT_TRUE(Shown(QWizard::BackButton));
  EXPECT_TRUE(Shown(QWizard::HelpButton));
  EXPECT_FALSE(Control<QWidget>(1138)->isVisible());
  QTRY_COMPARE(service.sent.size(), std::size_t{2});
  QLabel* result = Control<QLabel>(1126);
  QTRY_VERIFY(result->isVisible());
  EXPECT_EQ(result->text().toStdString(), LoadString(172));
  EXPECT_EQ(Lines().first(), "try to connect to server");
  EXPECT_EQ(Lines().size(), 11);
  wizard.button(QWizard::HelpButton)->click();
  EXPECT_EQ(helpOpened, 1);

  NextTo(NetworkWizard::kDetectionPage);
  EXPECT_EQ(wizard.currentPage()->title().toStdString(), LoadString(127));
  EXPECT_FALSE(Shown(QWizard::BackButton));
  EXPECT_TRUE(Shown(QWizard::HelpButton));
  // The radios are locked while the detection runs; button 1093 appears once it is over.
  EXPECT_FALSE(Control<QRadioButton>(1092)->isEnabled());
  QPushButton* find = Control<QPushButton>(1093);
  EXPECT_FALSE(find->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(find->isVisible(), 15000);
  // Both entries were started, in order, and the second one's type 1 ticks radio 1088.
  EXPECT_EQ(engine.asked, (std::vector<int>{0, 1}));
  EXPECT_TRUE(Control<QRadioButton>(1088)->isChecked());

  NextTo(NetworkWizard::kCompletePage);
  EXPECT_TRUE(Shown(QWizard::BackButton));
  EXPECT_TRUE(Shown(QWizard::FinishButton));
  wizard.button(QWizard::FinishButton)->click();
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_EQ(profile.GetNetworkType(), 1);
  EXPECT_EQ(profile.GetOrgNetworkType(), 1);
}

TEST_F(NetworkWizardTest, ARadioChosenByHandIsStoredAndCancelStoresNothing) {
  wizard.show();
  NextTo(NetworkWizard::kTestPage);
  QTRY_VERIFY(Control<QLabel>(1126)->isVisible());
  NextTo(NetworkWizard::kDetectionPage);
  // A click on a disabled radio does nothing, so the detection has to end before a choice by hand
  // can count.
  QTRY_VERIFY_WITH_TIMEOUT(Control<QPushButton>(1093)->isVisible(), 15000);
  Control<QRadioButton>(1090)->click();
  // The choice by hand replaces the detected type 1 in the wizard, but stays out of the profile
  // until Finish.
  EXPECT_EQ(wizard.networkType(), 3);
  NextTo(NetworkWizard::kCompletePage);
  wizard.reject();
  EXPECT_EQ(wizard.result(), QDialog::Rejected);
  EXPECT_EQ(profile.GetNetworkType(), 0);
  EXPECT_EQ(profile.GetOrgNetworkType(), -1);
}

TEST_F(NetworkWizardTest, ProxyLoginShowsTheStoredCredentialsAndLeavingStoresTheFields) {
  profile.SetProxyCredentials("stored", "secret");
  // The first plain request fails with 407 and the second answers, so the retry below succeeds.
  service.builtInPlain = {FailedWith(407), Answered()};
  wizard.show();
  NextTo(NetworkWizard::kTestPage);
  QLineEdit* id = Control<QLineEdit>(1033);
  QTRY_VERIFY(id->isVisible());
  EXPECT_TRUE(Control<QWidget>(1138)->isVisible());
  EXPECT_FALSE(Control<QLabel>(1126)->isVisible());
  EXPECT_EQ(id->text(), "stored");
  EXPECT_EQ(Control<QLineEdit>(1137)->text(), "secret");
  std::string host;
  profile.GetHostname(host, 261);
  EXPECT_EQ(host, "svc.example");

  id->setText("alice");
  Control<QLineEdit>(1137)->setText("wonder");
  Control<QPushButton>(1121)->click();
  std::string user, password;
  profile.GetProxyCredentials(user, password, kProxyFieldCapacity);
  // Read straight after the click, without a turn of the event loop: the button stores the fields
  // before the new test reports anything.
  EXPECT_EQ(user, "alice");
  QTRY_VERIFY(Control<QLabel>(1126)->isVisible());
  EXPECT_FALSE(id->isVisible());

  // The fields are hidden by now but still hold text. Going back must store them even when empty,
  // replacing "alice" and "wonder".
  id->setText("");
  Control<QLineEdit>(1137)->setText("");
  wizard.back();
  profile.GetProxyCredentials(user, password, kProxyFieldCapacity);
  EXPECT_EQ(user, "");
  EXPECT_EQ(password, "");
}

}  // namespace
}  // namespace qv
