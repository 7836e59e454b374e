// incoming_call_notice.h  a desktop notice for a call that rings while the main window is
// out of sight: it names the caller, its Answer and Decline buttons answer the open
// question as its Yes and No do, and it goes away with the question.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "calling/call_prompts.h"
#include "platform/desktop_notifications.h"

namespace qv {

class IncomingCallNotice {
 public:
  // `windowSeen`: whether the user sees the main window now (shown and not minimised).
  // `answer`: answers the open question as its button would.
  IncomingCallNotice(DesktopNotifications& notifications, std::function<bool()> windowSeen,
                     std::function<void(IncomingAnswer)> answer);
  ~IncomingCallNotice();
  IncomingCallNotice(const IncomingCallNotice&) = delete;
  IncomingCallNotice& operator=(const IncomingCallNotice&) = delete;

  // The question for `caller` is about to open; asked before the window is raised, so a
  // hidden or minimised window gets a notice. True when one is shown.
  bool Begin(const std::string& caller);
  // The question is over, however it ended: the notice is withdrawn.
  void End();

  bool shown() const { return id_ != 0; }

 private:
  void OnAction(std::uint32_t id, const std::string& key);
  void OnClosed(std::uint32_t id);

  DesktopNotifications& notifications_;
  std::function<bool()> windowSeen_;
  std::function<void(IncomingAnswer)> answer_;
  std::uint32_t id_ = 0;
};

}  // namespace qv
