// dbus_notifications.cpp  Notify, CloseNotification and GetCapabilities on
// org.freedesktop.Notifications; its ActionInvoked and NotificationClosed signals come back
// as the interface's callbacks. Calls are bounded: a stuck server costs a moment, never
// the window.
#include "platform/dbus/dbus_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

#include "base/string_table.h"
#include "base/trace_log.h"

namespace qv {
namespace {

const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
const char* const kInterface = "org.freedesktop.Notifications";
constexpr int kCallTimeoutMs = 2000;
constexpr int kProgramNameString = 3;
// Stays up until the call is answered or gone; the program withdraws it.
constexpr int kNeverExpires = 0;
// "critical" urgency: a ringing call is worth the interruption.
constexpr unsigned char kUrgencyCritical = 2;

// A session bus the desktop announced. Without one, asking for it would have libdbus start
// a bus of its own through X11 autolaunch, which outlives the program and helps nobody.
bool SessionBusAnnounced() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime) + "/bus").exists();
}

QDBusMessage Call(const char* method, const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  message.setArguments(arguments);
  return QDBusConnection::sessionBus().call(message, QDBus::Block, kCallTimeoutMs);
}

}  // namespace

DBusNotifications::DBusNotifications(QObject* parent) : QObject(parent) {
  if (!SessionBusAnnounced()) {
    TraceLog(kTraceInfo, "no session bus: no desktop notices");
    return;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    TraceLog(kTraceInfo, "no session bus: no desktop notices");
    return;
  }
  connected_ = bus.connect(kService, kPath, kInterface, "ActionInvoked", this,
                           SLOT(OnActionInvoked(uint, QString)));
  bus.connect(kService, kPath, kInterface, "NotificationClosed", this,
              SLOT(OnNotificationClosed(uint, uint)));
}

bool DBusNotifications::SupportsActions() {
  if (!connected_) return false;
  const QDBusReply<QStringList> reply = Call("GetCapabilities", {});
  return reply.isValid() && reply.value().contains(QStringLiteral("actions"));
}

std::uint32_t DBusNotifications::Show(const DesktopNotice& notice) {
  if (!connected_) return 0;
  QStringList actions;
  for (const NoticeAction& action : notice.actions)
    actions << QString::fromStdString(action.key) << QString::fromStdString(action.label);
  QVariantMap hints;
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical));
  hints.insert(QStringLiteral("category"), QStringLiteral("call.incoming"));
  const QDBusReply<uint> reply =
      Call("Notify", {QString::fromStdString(LoadString(kProgramNameString)), 0u,
                      QStringLiteral("call-start"), QString::fromStdString(notice.summary),
                      QString::fromStdString(notice.body), actions, hints, kNeverExpires});
  if (!reply.isValid()) {
    TraceLog(kTraceInfo, "desktop notice refused: %s",
             reply.error().message().toUtf8().constData());
    return 0;
  }
  return reply.value();
}

void DBusNotifications::Close(std::uint32_t id) {
  if (!connected_ || id == 0) return;
  Call("CloseNotification", {static_cast<uint>(id)});
}

void DBusNotifications::OnActionInvoked(uint id, const QString& key) {
  if (onAction) onAction(id, key.toStdString());
}

void DBusNotifications::OnNotificationClosed(uint id, uint) {
  if (onClosed) onClosed(id);
}

}  // namespace qv
