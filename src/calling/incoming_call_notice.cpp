// incoming_call_notice.cpp  when to show the incoming-call notice, what its buttons do and
// when it is withdrawn.
#include "calling/incoming_call_notice.h"

#include "base/string_table.h"
#include "base/trace_log.h"

#include <utility>

namespace qv {
namespace {

constexpr int kIncomingCallString = 190;
constexpr int kAnswerString = 191;
constexpr int kDeclineString = 192;
constexpr const char* kAnswerKey = "answer";
constexpr const char* kDeclineKey = "decline";

}  // namespace

IncomingCallNotice::IncomingCallNotice(DesktopNotifications& notifications,
                                       std::function<bool()> windowSeen,
                                       std::function<void(IncomingAnswer)> answer)
    : notifications_(notifications), windowSeen_(std::move(windowSeen)),
      answer_(std::move(answer)) {
  notifications_.onAction = [this](std::uint32_t id, const std::string& key) {
    OnAction(id, key);
  };
  notifications_.onClosed = [this](std::uint32_t id) { OnClosed(id); };
}

IncomingCallNotice::~IncomingCallNotice() {
  End();
  notifications_.onAction = nullptr;
  notifications_.onClosed = nullptr;
}

bool IncomingCallNotice::Begin(const std::string& caller) {
  End();
  if (windowSeen_ && windowSeen_()) return false;  // the question on the window is enough
  DesktopNotice notice;
  notice.summary = LoadString(kIncomingCallString);
  notice.body = caller;
  if (notifications_.SupportsActions()) {
    notice.actions = {{kAnswerKey, LoadString(kAnswerString)},
                      {kDeclineKey, LoadString(kDeclineString)}};
  }
  id_ = notifications_.Show(notice);
  if (id_ == 0) TraceLog(kTraceInfo, "no desktop notice for the call from %s", caller.c_str());
  return id_ != 0;
}

void IncomingCallNotice::End() {
  if (id_ == 0) return;
  const std::uint32_t id = id_;
  id_ = 0;
  notifications_.Close(id);
}

void IncomingCallNotice::OnAction(std::uint32_t id, const std::string& key) {
  // Only the open question's notice answers; a late click on an old one does nothing.
  if (id == 0 || id != id_ || !answer_) return;
  if (key == kAnswerKey) answer_(IncomingAnswer::kAccept);
  else if (key == kDeclineKey) answer_(IncomingAnswer::kReject);
}

void IncomingCallNotice::OnClosed(std::uint32_t id) {
  // Dismissed by the user or the server: the question on the window stays open.
  if (id != 0 && id == id_) id_ = 0;
}

}  // namespace qv
