// The real main window offscreen, run as the program runs it: minimised with "ICON HIDE" 1
// and back, prompts that belong to it, and a run that only its end ends.
#include "app/ui/main_window.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/startup_state.h"
#include "base/last_error_code.h"
#include "calling/call_history.h"
#include "calling/redial_list.h"
#include "platform/desktop_shell.h"
#include "platform/widgets/qt_message_boxes.h"
#include "platform/widgets/system_tray.h"
#include "platform/widgets/window_run.h"
#include "platform/window_messages.h"
#include "qt_application_environment.h"
#include "unit/app_ui/main_window_fakes.h"
#include "service/account_pages.h"
#include "skin/skin_catalogue.h"
#include "unit/call_session/call_session_fixture.h"
#include "dialogs/dialog_call_prompts.h"
#include "dialogs/record_window.h"

namespace qv {
namespace {

using testing::NoRecording;
using testing::NoShell;
using testing::QuietEngine;

// Runs `step` inside the window's run once `ready` holds; a window that never gets there
// fails the test and ends its run rather than hang it.
void WhenReady(QDialog& window, std::function<bool()> ready, std::function<void()> step) {
  auto* poll = new QTimer(&window);
  auto polls = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, &window, [poll, polls, ready, step, &window] {
    if (!ready()) {
      if (++*polls < 500) return;
      ADD_FAILURE() << "the window never got there";
      if (QWidget* prompt = QApplication::activeModalWidget()) prompt->close();
      window.done(QDialog::Rejected);
    } else {
      step();
    }
    poll->stop();
    poll->deleteLater();
  });
  poll->start(10);
}

class MainWindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    SetLastErrorCode("");
    Startup() = StartupState{};
    callEngine.session.callState = 1;
    InstallSkinCatalogue(std::make_unique<SkinCatalogue>(temp.store, QV_BUNDLED_IMAGE_DIR));
    window = std::make_unique<MainWindow>(MainWindowDependencies{
        temp.profile, callEngine, engine, recording, boxes, pages, shell, prompts, {}, {}, 0,
        CallLists{redialList, callHistory}, {}});
    SetMainWindow(window.get());
  }
  void TearDown() override {
    SetMainWindow(nullptr);
    window.reset();
    DestroySkinCatalogue();
  }

  QTemporaryDir runtime;
  testing::TempProfile temp;
  testing::FakeCallEngine callEngine;
  QuietEngine engine;
  NoRecording recording;
  testing::ScriptedBoxes boxes;
  testing::ScriptedPrompts prompts;
  RedialList redialList{temp.profile, temp.folder + "/redial.dat"};
  CallHistory callHistory{temp.profile};
  NoShell shell;
  AccountPages pages{nullptr, shell};
  std::unique_ptr<MainWindow> window;
};

// Offscreen there is no notification area, as on most Wayland desktops: the window the
// tray could not bring back stays minimised instead of hiding.
TEST_F(MainWindowRunTest, MinimisedWithIconHideItWaitsMinimisedWithoutATrayAndTheRunGoesOn) {
  temp.profile.SetIconHide(1);
  CSystemTray tray;  // stands where the window's own icon is: same menu, same window
  tray.Create(nullptr, 0x8001, "QuorvinKestivane", QIcon(), kTrayMenuId);
  ASSERT_FALSE(tray.iconAdded());
  std::vector<std::string> seen;
  WhenReady(*window, [&] { return window->isVisible() && window->controller().skin(); }, [&] {
    // The skin's minimise button, clicked as the window system delivers it.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(232, 30));
    WhenReady(*window, [&] { return window->isMinimized(); }, [&] {
      seen.push_back(window->isHidden() ? "hidden" : "minimised");
      tray.Activate(QSystemTrayIcon::Trigger);  // Restore, the tray's default command
      WhenReady(*window, [&] { return window->isVisible() && !window->isMinimized(); }, [&] {
        seen.push_back("restored");
        window->controller().OnCommand(kCommandSignOut);
      });
    });
  });
  EXPECT_EQ(RunWindowUntilDone(*window), QDialog::Accepted);
  EXPECT_EQ(seen, (std::vector<std::string>{"minimised", "restored"}));
  EXPECT_EQ(Startup().SignedOut, 1);
  EXPECT_EQ(Startup().ExitAfterMainWindow, 0);
}

TEST_F(MainWindowRunTest, ABoxBelongsToTheWindowAndStaysInFrontWhenTheWindowIsRaised) {
  QtMessageBoxes boxes;
  QWidget* owner = nullptr;
  bool transient = false;
  bool boxActiveAfterRaise = false;
  WhenReady(*window, [&] { return window->isVisible(); }, [&] {
    QTimer::singleShot(0, window.get(), [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      owner = box->parentWidget();
      transient = box->windowHandle()->transientParent() == window->windowHandle();
      window->BringToFront();  // as a second start asks
      WhenReady(*window, [&] { return QApplication::activeWindow() != nullptr; }, [&, box] {
        boxActiveAfterRaise = QApplication::activeWindow() == box;
        box->accept();
      });
    });
    boxes.Show("Please exit after hanging up your call.", "QuorvinKestivane",
               MessageBoxButtons::Ok, MessageBoxIcon::Warning);
    window->controller().OnCommand(kCommandExit);
  });
  EXPECT_EQ(RunWindowUntilDone(*window), QDialog::Accepted);
  EXPECT_EQ(owner, window.get());
  EXPECT_TRUE(transient);
  EXPECT_TRUE(boxActiveAfterRaise);
}

TEST_F(MainWindowRunTest, TheCallPromptBelongsToTheRunningWindow) {
  DialogCallPrompts callPrompts(callEngine, temp.profile, boxes, nullptr);
  QWidget* owner = nullptr;
  bool answered = true;
  WhenReady(*window, [&] { return window->isVisible(); }, [&] {
    QTimer::singleShot(0, window.get(), [&] {
      QWidget* prompt = QApplication::activeModalWidget();
      ASSERT_NE(prompt, nullptr);
      owner = prompt->parentWidget();
      prompt->close();
    });
    CallPromptAnswer answer;
    answered = callPrompts.RunCallPrompt(DialNumber("011", "1", "4155550123"), true, answer);
    window->controller().OnCommand(kCommandExit);
  });
  RunWindowUntilDone(*window);
  EXPECT_FALSE(answered);
  EXPECT_EQ(owner, window.get());
}

}  // namespace
}  // namespace qv
