// system_tray.cpp  the icon is added once and never changed while it is shown.
#include "platform/widgets/system_tray.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "base/string_table.h"
#include "platform/window_messages.h"

namespace qv {
namespace {

// Shows the notification-area icon and turns clicks on it into commands for the main window.
// Activate maps Qt's reason to a TrayMouse, and Notify either posts it to the notification window
// or hands it straight to OnTrayNotification. That builds a fresh menu from kTrayMenu and passes
// the item's command on as kMsgCommand. Create comes first, since it stores the window, message
// and icon identifier the later steps use.
struct MenuItem {
  int submenu;  // string id of the submenu's title; 0: an item of the pop-up itself
  int command;  // also the string id of the item's text; 0: a separator
};

constexpr int kAccountTitle = 98;
constexpr int kSettingsTitle = 99;
constexpr int kHelpTitle = 100;
constexpr int kAddressBookTitle = 104;

// Menu 132's pop-up, in order.
constexpr MenuItem kTrayMenu[] = {
    {0, 32772},
    {0, 32787},
    {kAccountTitle, 32786},
    {kAccountTitle, 32781},
    {kAccountTitle, 32788},
    {kAccountTitle, 32792},
    {kAddressBookTitle, 32775},
    {kAddressBookTitle, 32776},
    {kSettingsTitle, 32773},
    {kSettingsTitle, 32780},
    {kSettingsTitle, 32782},
    {kSettingsTitle, 32783},
    {kSettingsTitle, 32789},
    {kSettingsTitle, 32784},
    {kSettingsTitle, 32791},
    {kHelpTitle, 32778},
    {kHelpTitle, 32779},
    {kHelpTitle, 32790},
    {0, 0},
    {0, 32771},
};

QString MenuText(int id) { return QString::fromStdString(LoadString(id)); }

}  // namespace

std::unique_ptr<QMenu> LoadTrayMenu(int id) {
  if (id != kTrayMenuId) return nullptr;
  auto menu = std::make_unique<QMenu>(QStringLiteral("MENU"));
  QMenu* submenu = nullptr;
  int submenuTitle = 0;
  for (const MenuItem& item : kTrayMenu) {
    QMenu* into = menu.get();
    if (item.submenu) {
      // Neighbouring rows with one title share a submenu: 32786 opens the one for 98, 32781, 32788
      // and 32792 join it, and 32775 opens the next for 104. A row with submenu 0 ends the run, so
      // the same title after it would open a second submenu.
      if (!submenu || submenuTitle != item.submenu) {
        submenuTitle = item.submenu;
        submenu = menu->addMenu(MenuText(submenuTitle));
      }
      into = submenu;
    } else {
      submenu = nullptr;
    }
    if (!item.command) {
      into->addSeparator();
      continue;
    }
    QAction* action = into->addAction(MenuText(item.command));
    // OnTrayNotification reads the command back from here; submenu titles carry no data.
    action->setData(item.command);
  }
  // The default item is the first one, shown in bold.
  QAction* first = menu->actions().value(0);
  // The left-click path also takes the first action, so the table's first row, 32772, decides both
  // the bold item and the default command.
  if (first) {
    QFont bold = first->font();
    bold.setBold(true);
    first->setFont(bold);
    menu->setDefaultAction(first);
  }
  return menu;
}

// The filter compares elapsed times, so the clock has to run before the first click.
CSystemTray::CSystemTray() : clicks_(QApplication::doubleClickInterval()) { clock_.start(); }

CSystemTray::~CSystemTray() {
  if (iconAdded_ && icon_) icon_->hide();
  iconAdded_ = false;
}

int CSystemTray::Create(QObject* notificationWindow, unsigned callbackMessage, const QString& tip,
                        const QIcon& icon, int iconId) {
  // Stored before the availability check, so Activate and OnTrayNotification work even when no
  // icon could be added.
  notificationWindow_ = notificationWindow;
  callbackMessage_ = callbackMessage;
  iconId_ = iconId;
  // Without a notification area there is no icon; the window runs without one.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    iconAdded_ = false;
    return 0;
  }
  icon_ = std::make_unique<QSystemTrayIcon>(icon);
  // A longer tip is cut to its first 63 characters.
  icon_->setToolTip(tip.left(63));
  connect(icon_.get(), &QSystemTrayIcon::activated, this, &CSystemTray::Activate);
  icon_->show();
  iconAdded_ = icon_->isVisible();
  return iconAdded_ ? 1 : 0;
}

void CSystemTray::Activate(QSystemTrayIcon::ActivationReason reason) {
  // The second half of a double click is turned down by the filter and goes out as Other, which
  // OnTrayNotification accepts without acting.
  if (reason == QSystemTrayIcon::Context) Notify(TrayMouse::RightButtonUp);
  else if (clicks_.RunsDefaultCommand(reason, clock_.elapsed())) Notify(TrayMouse::LeftDoubleClick);
  else Notify(TrayMouse::Other);
}

void CSystemTray::Notify(TrayMouse mouse) {
  // The guarded pointer turns null when the window is destroyed; from then on notifications are
  // handled here.
  if (notificationWindow_) {
    PostWindowMessage(notificationWindow_, callbackMessage_, static_cast<std::uintptr_t>(iconId_),
                      static_cast<std::intptr_t>(mouse));
    return;
  }
  OnTrayNotification(iconId_, mouse);
}

int CSystemTray::OnTrayNotification(int iconId, TrayMouse mouse) {
  if (iconId != iconId_) return 0;
  QObject* target = CurrentMainWindow();
  if (!target) return 0;
  QWidget* window = qobject_cast<QWidget*>(target);
  switch (mouse) {
    case TrayMouse::RightButtonUp: {
      // The icon identifier doubles as the menu identifier: 132 gets the menu, any other value
      // gets none and returns 0.
      std::unique_ptr<QMenu> menu = LoadTrayMenu(iconId_);
      if (!menu) return 0;
      if (window) window->activateWindow();
      QAction* chosen = menu->exec(QCursor::pos());
      // Closing the menu without a choice gives null; nothing is posted, yet the click counts as
      // handled.
      if (chosen && chosen->data().isValid())
        PostWindowMessage(target, kMsgCommand, chosen->data().toUInt());
      return 1;
    }
    case TrayMouse::LeftDoubleClick: {
      std::unique_ptr<QMenu> menu = LoadTrayMenu(iconId_);
      if (!menu || menu->actions().isEmpty()) return 0;
      if (window) window->activateWindow();
      // Delivered at once, not queued.
      WindowMessageEvent command(kMsgCommand, menu->actions()[0]->data().toUInt(), 0);
      QCoreApplication::sendEvent(target, &command);
      return 1;
    }
    case TrayMouse::Other:
      return 1;
  }
  return 1;
}

}  // namespace qv
