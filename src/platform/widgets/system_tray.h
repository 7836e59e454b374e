// system_tray.h  the notification-area icon: the main window's (with the tray menu) and
// the signed-out sign-in dialog's (no menu).
#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>

#include "platform/widgets/tray_activation.h"

class QMenu;

namespace qv {

// The mouse messages a notification carries. LeftDoubleClick stands for every gesture
// that runs the default command (see TrayActivationFilter).
enum class TrayMouse { RightButtonUp, LeftDoubleClick, Other };

// The menu resource the main window's icon shows.
inline constexpr int kTrayMenuId = 132;

// Menu `id`'s one pop-up ("MENU"), items carrying their command identifiers in data();
// none for a menu that does not exist (0).
std::unique_ptr<QMenu> LoadTrayMenu(int id);

class CSystemTray : public QObject {
  Q_OBJECT
 public:
  CSystemTray();
  ~CSystemTray() override;

  // 1 when the icon was added. With a notification window, notifications are posted to it
  // as `callbackMessage` (wParam the icon identifier, lParam the TrayMouse); without one
  // they are handled here, for the application's main window.
  int Create(QObject* notificationWindow, unsigned callbackMessage, const QString& tip,
             const QIcon& icon, int iconId);

  // 1 when handled (or deliberately ignored), 0 when there is nothing to do it for.
  int OnTrayNotification(int iconId, TrayMouse mouse);

  // What the icon reports for a click; also how a test clicks an icon that no
  // notification area shows.
  void Activate(QSystemTrayIcon::ActivationReason reason);

  bool iconAdded() const { return iconAdded_; }

 private:
  void Notify(TrayMouse mouse);

  TrayActivationFilter clicks_;
  QElapsedTimer clock_;

  std::unique_ptr<QSystemTrayIcon> icon_;
  QPointer<QObject> notificationWindow_;
  unsigned callbackMessage_ = 0;
  int iconId_ = 0;
  bool iconAdded_ = false;
};

}  // namespace qv
