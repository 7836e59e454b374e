// dbus_notifications.h  desktop notices through the freedesktop Notifications service on
// the session bus.
#pragma once

#include <QObject>
#include <QString>

#include "platform/desktop_notifications.h"

namespace qv {

class DBusNotifications : public QObject, public DesktopNotifications {
  Q_OBJECT
 public:
  explicit DBusNotifications(QObject* parent = nullptr);

  bool SupportsActions() override;
  std::uint32_t Show(const DesktopNotice& notice) override;
  void Close(std::uint32_t id) override;

 private slots:
  void OnActionInvoked(uint id, const QString& key);
  void OnNotificationClosed(uint id, uint reason);

 private:
  bool connected_ = false;
};

}  // namespace qv
