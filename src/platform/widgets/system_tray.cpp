// system_tray.cpp  the icon is added once and never changed while it is shown.
#include "platform/widgets/system_tray.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "platform/window_messages.h"

namespace qv {
namespace {

struct MenuItem {
  const char* submenu;  // nullptr: an item of the pop-up itself
  const char* text;     // nullptr: a separator
  int command;
};

// Menu 132's pop-up, in order.
constexpr MenuItem kTrayMenu[] = {
    {nullptr, "Restore", 32772},
    {nullptr, "Sign out", 32787},
    {"Account", "My Account", 32786},
    {"Account", "Add Funds", 32781},
    {"Account", "View Rates", 32788},
    {"Account", "Store", 32792},
    {"Address Book", "Address Book", 32775},
    {"Address Book", "Add to Address Book", 32776},
    {"Settings", "General", 32773},
    {"Settings", "Sound", 32780},
    {"Settings", "Network", 32782},
    {"Settings", "Skin", 32783},
    {"Settings", "Dialing", 32789},
    {"Settings", "Debug", 32784},
    {"Settings", "Info", 32791},
    {"Help", "Tutorial", 32778},
    {"Help", "Customer Support", 32779},
    {"Help", "What is?", 32790},
    {nullptr, nullptr, 0},
    {nullptr, "Exit", 32771},
};

}  // namespace

std::unique_ptr<QMenu> LoadTrayMenu(int id) {
  if (id != kTrayMenuId) return nullptr;
  auto menu = std::make_unique<QMenu>(QStringLiteral("MENU"));
  QMenu* submenu = nullptr;
  QString submenuTitle;
  for (const MenuItem& item : kTrayMenu) {
    QMenu* into = menu.get();
    if (item.submenu) {
      if (!submenu || submenuTitle != item.submenu) {
        submenuTitle = item.submenu;
        submenu = menu->addMenu(submenuTitle);
      }
      into = submenu;
    } else {
      submenu = nullptr;
    }
    if (!item.text) {
      into->addSeparator();
      continue;
    }
    QAction* action = into->addAction(QString::fromUtf8(item.text));
    action->setData(item.command);
  }
  // The default item is the first one, shown in bold.
  QAction* first = menu->actions().value(0);
  if (first) {
    QFont bold = first->font();
    bold.setBold(true);
    first->setFont(bold);
    menu->setDefaultAction(first);
  }
  return menu;
}

CSystemTray::CSystemTray() : clicks_(QApplication::doubleClickInterval()) { clock_.start(); }

CSystemTray::~CSystemTray() {
  if (iconAdded_ && icon_) icon_->hide();
  iconAdded_ = false;
}

int CSystemTray::Create(QObject* notificationWindow, unsigned callbackMessage, const QString& tip,
                        const QIcon& icon, int iconId) {
  notificationWindow_ = notificationWindow;
  callbackMessage_ = callbackMessage;
  iconId_ = iconId;
  // Without a notification area there is no icon; the window runs without one.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    iconAdded_ = false;
    return 0;
  }
  icon_ = std::make_unique<QSystemTrayIcon>(icon);
  icon_->setToolTip(tip.left(63));
  connect(icon_.get(), &QSystemTrayIcon::activated, this, &CSystemTray::Activate);
  icon_->show();
  iconAdded_ = icon_->isVisible();
  return iconAdded_ ? 1 : 0;
}

void CSystemTray::Activate(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::Context) Notify(TrayMouse::RightButtonUp);
  else if (clicks_.RunsDefaultCommand(reason, clock_.elapsed())) Notify(TrayMouse::LeftDoubleClick);
  else Notify(TrayMouse::Other);
}

void CSystemTray::Notify(TrayMouse mouse) {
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
      std::unique_ptr<QMenu> menu = LoadTrayMenu(iconId_);
      if (!menu) return 0;
      if (window) window->activateWindow();
      QAction* chosen = menu->exec(QCursor::pos());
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
