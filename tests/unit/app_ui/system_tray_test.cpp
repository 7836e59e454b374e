// The tray menu's items and commands, and what a notification does for the main window.
#include "platform/widgets/system_tray.h"

#include <gtest/gtest.h>

#include <QMenu>

#include "platform/window_messages.h"
#include "qt_application_environment.h"

namespace qv {
namespace {

// Stands in for a window: keeps every command and every other message it receives.
class CommandSink : public QObject {
 public:
  // Holds the wParam of each kMsgCommand message, in order of arrival. A message lands in this
  // list or in messages, but not in both, so a test can tell a command from a message of the
  // window's own.
  std::vector<unsigned> commands;
  std::vector<std::tuple<unsigned, std::uintptr_t, std::intptr_t>> messages;
  bool event(QEvent* event) override {
    // The type check has to come before the cast below: Qt also sends ordinary events to a
    // QObject, and those are not WindowMessageEvent objects. They go on to the base class.
    if (event->type() != WindowMessageEvent::eventType()) return QObject::event(event);
    auto* message = static_cast<WindowMessageEvent*>(event);
    if (message->message() == kMsgCommand) commands.push_back(static_cast<unsigned>(message->wParam()));
    else messages.emplace_back(message->message(), message->wParam(), message->lParam());
    return true;
  }
};

// Walks the menu depth first. A submenu adds no entry of its own; its text becomes a prefix of its
// items, so "Add Funds" under "Account" is listed as "Account>Add Funds".
std::vector<std::pair<QString, int>> Flatten(const QMenu& menu) {
  std::vector<std::pair<QString, int>> items;
  for (QAction* action : menu.actions()) {
    if (action->menu()) {
      for (auto& inner : Flatten(*action->menu()))
        items.push_back({action->text() + ">" + inner.first, inner.second});
    } else {
      // A separator is listed as "-". An action without data yields 0 from toInt(), which is why
      // the expected list pairs "-" with 0.
      items.push_back({action->isSeparator() ? QString("-") : action->text(),
                       action->data().toInt()});
    }
  }
  return items;
}

TEST(SystemTray, MenuHoldsEveryCommandInOrderWithRestoreFirstAndBold) {
  std::unique_ptr<QMenu> menu = LoadTrayMenu(kTrayMenuId);
  ASSERT_TRUE(menu);
  const auto items = Flatten(*menu);
  // Compared as a whole, so a moved, missing or extra item, a changed text or a changed command
  // number each fail the test.
  const std::vector<std::pair<QString, int>> expected = {
      {"Restore", 32772}, {"Sign out", 32787},
      {"Account>My Account", 32786}, {"Account>Add Funds", 32781},
      {"Account>View Rates", 32788}, {"Account>Store", 32792},
      {"Address Book>Address Book", 32775}, {"Address Book>Add to Address Book", 32776},
      {"Settings>General", 32773}, {"Settings>Sound", 32780}, {"Settings>Network", 32782},
      {"Settings>Skin", 32783}, {"Settings>Dialing", 32789}, {"Settings>Debug", 32784},
      {"Settings>Info", 32791}, {"Help>Tutorial", 32778}, {"Help>Customer Support", 32779},
      {"Help>What is?", 32790}, {"-", 0}, {"Exit", 32771}};
  EXPECT_EQ(items, expected);
  EXPECT_TRUE(menu->actions()[0]->font().bold());
  EXPECT_EQ(menu->defaultAction(), menu->actions()[0]);
  EXPECT_FALSE(LoadTrayMenu(0));  // the sign-in dialog's icon has no menu
}

// Walks one tray icon through no window, a window, a foreign icon id and an unrelated mouse event,
// watching both the return value and the commands that arrive.
TEST(SystemTray, DoubleClickDeliversRestoreAtOnceEvenToAHiddenWindow) {
  CSystemTray tray;
  // Offscreen there is no notification area: no icon, and nothing else changes.
  EXPECT_EQ(tray.Create(nullptr, 0x8001, "QuorvinKestivane", QIcon(), kTrayMenuId), 0);
  EXPECT_FALSE(tray.iconAdded());

  EXPECT_EQ(tray.OnTrayNotification(kTrayMenuId, TrayMouse::LeftDoubleClick), 0);  // no window
  CommandSink window;
  SetMainWindow(&window);
  // The same call returned 0 just before; setting the main window is the one thing that changed.
  EXPECT_EQ(tray.OnTrayNotification(kTrayMenuId, TrayMouse::LeftDoubleClick), 1);
  // No event loop runs between the notification and this check, so a command that was posted would
  // still be waiting and the list would be empty.
  EXPECT_EQ(window.commands, std::vector<unsigned>{32772});  // sent, not queued
  EXPECT_EQ(tray.OnTrayNotification(0, TrayMouse::LeftDoubleClick), 0);  // another icon's
  // An unrelated mouse event for this icon still returns 1, but adds no command: the count below
  // stays at the one from the double click.
  EXPECT_EQ(tray.OnTrayNotification(kTrayMenuId, TrayMouse::Other), 1);
  EXPECT_EQ(window.commands.size(), 1u);
  // The main window pointer outlives this test while the sink is a local object, so it is cleared
  // before the sink is destroyed.
  SetMainWindow(nullptr);
}

TEST(SystemTray, SignInDialogIconPostsToItsWindowAndHasNoMenu) {
  CommandSink dialog;
  CSystemTray tray;
  tray.Create(&dialog, 0x8002, "QuorvinKestivane", QIcon(), 0);
  // A click and a right click reach the dialog as its own message; what it does with a
  // click (show itself) is the dialog's.
  tray.Activate(QSystemTrayIcon::Trigger);
  // The context reason arrives as RightButtonUp, while the Trigger above arrives as
  // LeftDoubleClick, although it was a single click.
  tray.Activate(QSystemTrayIcon::Context);
  // The messages to the dialog are posted, so they reach the sink once the event queue is run.
  QCoreApplication::processEvents();
  using Message = std::tuple<unsigned, std::uintptr_t, std::intptr_t>;
  // The number is the message given to Create, the wParam 0 is the icon id given there, and the
  // lParam tells the mouse event. The order of the clicks is kept.
  EXPECT_EQ(dialog.messages,
            (std::vector<Message>{{0x8002, 0, static_cast<std::intptr_t>(TrayMouse::LeftDoubleClick)},
                                  {0x8002, 0, static_cast<std::intptr_t>(TrayMouse::RightButtonUp)}}));
  EXPECT_TRUE(dialog.commands.empty());
  // No menu 0, and no main window: nothing to show.
  EXPECT_EQ(tray.OnTrayNotification(0, TrayMouse::RightButtonUp), 0);
  EXPECT_EQ(tray.OnTrayNotification(0, TrayMouse::LeftDoubleClick), 0);
}

struct Activation {
  QSystemTrayIcon::ActivationReason reason;
  // Passed to the filter as a plain number, so the cases need no real clock and no waiting.
  std::int64_t atMs;
};

struct GestureCase {
  const char* what;
  std::vector<Activation> activations;
  int defaultRuns;
};

TEST(SystemTray, EveryClickGestureRunsTheDefaultCommandOnce) {
  using R = QSystemTrayIcon;
  // The same gesture can arrive as different sequences, and each must add up to the right number
  // of runs. With a filter built with 400, a Trigger at 1000 runs the command and another at 1200
  // does not, as 200 ms is inside the limit; one at 2000 runs it again.
  const GestureCase cases[] = {
      {"one click", {{R::Trigger, 1000}}, 1},
      {"XEmbed double click: Trigger then DoubleClick", {{R::Trigger, 1000}, {R::DoubleClick, 1150}}, 1},
      {"status notifier double click: two Triggers", {{R::Trigger, 1000}, {R::Trigger, 1200}}, 1},
      {"a lone DoubleClick", {{R::DoubleClick, 1000}}, 1},
      {"two clicks far apart", {{R::Trigger, 1000}, {R::Trigger, 2000}}, 2},
      {"two double clicks", {{R::Trigger, 1000}, {R::DoubleClick, 1100}, {R::Trigger, 3000},
                             {R::DoubleClick, 3100}}, 2},
      {"right and middle clicks", {{R::Context, 1000}, {R::MiddleClick, 2000}, {R::Unknown, 3000}}, 0},
  };
  for (const GestureCase& c : cases) {
    // A new filter for each case: the cases reuse times from 1000 on, so a remembered click from
    // the case before would distort the count.
    TrayActivationFilter filter(400);
    int runs = 0;
    // Adds up the filter's answers, so a gesture that ran the command twice shows as 2 and not
    // just as true.
    for (const Activation& a : c.activations) runs += filter.RunsDefaultCommand(a.reason, a.atMs);
    EXPECT_EQ(runs, c.defaultRuns) << c.what;
  }
}

}  // namespace
}  // namespace qv
