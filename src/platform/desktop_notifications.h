// desktop_notifications.h  the desktop's notification service: a notice with a summary, a
// body and buttons (actions), withdrawn by its id. The D-Bus adapter implements it; tests
// record what they are asked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

struct NoticeAction {
  std::string key;    // what the service reports back when the action is chosen
  std::string label;  // what the user reads on the button
};

struct DesktopNotice {
  std::string summary;
  std::string body;
  std::vector<NoticeAction> actions;  // left out by the caller when the service has none
};

class DesktopNotifications {
 public:
  virtual ~DesktopNotifications() = default;

  // Whether the service shows actions (servers that cannot simply drop them).
  virtual bool SupportsActions() = 0;
  // The notice's id; 0 when no service took it.
  virtual std::uint32_t Show(const DesktopNotice& notice) = 0;
  // Withdraws the notice; nothing when it is gone already.
  virtual void Close(std::uint32_t id) = 0;

  // The user chose the action `key` of notice `id`.
  std::function<void(std::uint32_t id, const std::string& key)> onAction;
  // The service took notice `id` down by itself (dismissed, expired).
  std::function<void(std::uint32_t id)> onClosed;
};

}  // namespace qv
