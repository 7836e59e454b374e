// tray_activation.h  which clicks on a tray icon run its default command.
#pragma once

#include <QSystemTrayIcon>
#include <cstdint>
#include <limits>

namespace qv {

// A click (Trigger) and a double click both run the default command, once per gesture:
// XEmbed hosts report a double click as Trigger then DoubleClick, status-notifier hosts as
// two Triggers, so an activation within the double-click interval of the one that ran
// belongs to the same gesture.
class TrayActivationFilter {
 public:
  explicit TrayActivationFilter(int doubleClickIntervalMs) : interval_(doubleClickIntervalMs) {}

  // `nowMs` from a monotonic clock.
  bool RunsDefaultCommand(QSystemTrayIcon::ActivationReason reason, std::int64_t nowMs);

 private:
  int interval_;
  std::int64_t lastRunMs_ = std::numeric_limits<std::int64_t>::min() / 2;
};

}  // namespace qv
