// tray_activation.cpp
#include "platform/widgets/tray_activation.h"

namespace qv {

// Lets one activation per gesture through. With an interval of 400, a run at 1000 blocks
// activations up to 1400; 1401 runs again.
bool TrayActivationFilter::RunsDefaultCommand(QSystemTrayIcon::ActivationReason reason,
                                              std::int64_t nowMs) {
  if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) return false;
  if (nowMs - lastRunMs_ <= interval_) return false;
  lastRunMs_ = nowMs;
  return true;
}

}  // namespace qv
