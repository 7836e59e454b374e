// The desktop notice of a call that rings while the main window is out of sight: when it is
// shown, what its Answer and Decline do, and that it goes when the question goes.
#include <gtest/gtest.h>

#include "calling/incoming_call_notice.h"
#include "calling/voice_engine_events.h"
#include "call_session_fixture.h"
#include "platform/desktop_notifications.h"

namespace qv::testing {
namespace {

constexpr const char* kCaller = "15550001111";
constexpr std::uint32_t kNoticeId = 7;

// A notification service that records what it is asked; its id 0 refuses.
struct RecordingNotifications : DesktopNotifications {
  bool actions = true;
  std::uint32_t id = kNoticeId;
  std::vector<DesktopNotice> shown;
  std::vector<std::uint32_t> closed;
  bool SupportsActions() override { return actions; }
  std::uint32_t Show(const DesktopNotice& notice) override {
    shown.push_back(notice);
    return id;
  }
  void Close(std::uint32_t closedId) override { closed.push_back(closedId); }
  void Invoke(const std::string& key) { onAction(id, key); }
};

// The call handlers of a rig with the notice wired as the main window wires it.
struct NoticeRig {
  NoticeRig() : notice(service, [this] { return windowSeen; }, [this](IncomingAnswer answer) {
    rig.prompts.AnswerOpenQuestion(answer);
  }) {
    rig.handlers->SetIncomingCallNotice(&notice);
  }
  void Offer() {
    SetIncomingCallerNumber(kCaller);
    rig.handlers->OnIncomingCall(1);
  }
  CallSessionRig rig;
  RecordingNotifications service;
  bool windowSeen = false;
  IncomingCallNotice notice;
};

std::vector<std::string> Keys(const DesktopNotice& notice) {
  std::vector<std::string> keys;
  for (const NoticeAction& action : notice.actions) keys.push_back(action.key + "=" + action.label);
  return keys;
}

TEST(IncomingCallNotice, ShownOnlyWhileTheWindowIsOutOfSightWithButtonsWhereTheServerHasThem) {
  struct Case {
    bool windowSeen;
    bool serverActions;
    bool noticeShown;
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {true, true, false, {}},
      {false, true, true, {"answer=Answer", "decline=Decline"}},
      {false, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.windowSeen ? "seen" : "hidden") +
                 (c.serverActions ? ", actions" : ", no actions"));
    NoticeRig r;
    r.windowSeen = c.windowSeen;
    r.service.actions = c.serverActions;
    bool shownWhileAsking = false;
    r.rig.prompts.whileAsking = [&] { shownWhileAsking = r.notice.shown(); };
    r.rig.prompts.incomingAnswer = IncomingAnswer::kReject;
    r.Offer();
    EXPECT_EQ(shownWhileAsking, c.noticeShown);
    ASSERT_EQ(r.service.shown.size(), c.noticeShown ? 1u : 0u);
    // The question on the window is asked either way, and answering it there withdraws it.
    EXPECT_EQ(r.rig.prompts.askedCallers, std::vector<std::string>{kCaller});
    if (!c.noticeShown) {
      EXPECT_TRUE(r.service.closed.empty());
      continue;
    }
    EXPECT_EQ(r.service.shown[0].summary, "Incoming call...");
    EXPECT_EQ(r.service.shown[0].body, kCaller);
    EXPECT_EQ(Keys(r.service.shown[0]), c.buttons);
    EXPECT_EQ(r.service.closed, std::vector<std::uint32_t>{kNoticeId});
    EXPECT_FALSE(r.notice.shown());
  }
}

TEST(IncomingCallNotice, ItsButtonsAnswerAsTheQuestionsButtonsDoAndItGoesAfterwards) {
  struct Case {
    std::string key;
    std::vector<std::string> engineCalls;
  };
  const Case cases[] = {
      {"answer", {"Answer 1"}},
      {"decline", {"Answer 2"}},
      {"default", {}},  // a click on the notice itself answers nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    NoticeRig r;
    // Without the notice's answer the question would end unanswered.
    r.rig.prompts.incomingAnswer = IncomingAnswer::kWithdrawn;
    r.rig.prompts.whileAsking = [&] { r.service.Invoke(c.key); };
    r.Offer();
    EXPECT_EQ(r.rig.tarq.CallsStartingWith("Answer"), c.engineCalls);
    EXPECT_EQ(r.service.closed, std::vector<std::uint32_t>{kNoticeId});
  }
}

TEST(IncomingCallNotice, TheCallersEndWithdrawsItAndALateClickAnswersNothing) {
  NoticeRig r;
  r.rig.prompts.whileAsking = [&] { r.rig.handlers->OnIncomingCall(0); };
  r.Offer();
  EXPECT_EQ(r.rig.prompts.withdrawals, 1);
  EXPECT_EQ(r.service.closed, std::vector<std::uint32_t>{kNoticeId});
  r.service.Invoke("answer");  // the user clicks the notice after it was withdrawn
  EXPECT_TRUE(r.rig.tarq.CallsStartingWith("Answer").empty());
}

TEST(IncomingCallNotice, OneTheServerTookDownIsNotWithdrawnAgainAndARefusalChangesNothing) {
  NoticeRig dismissed;
  dismissed.rig.prompts.incomingAnswer = IncomingAnswer::kAccept;
  dismissed.rig.prompts.whileAsking = [&] { dismissed.service.onClosed(kNoticeId); };
  dismissed.Offer();
  EXPECT_TRUE(dismissed.service.closed.empty());
  EXPECT_EQ(dismissed.rig.tarq.CallsStartingWith("Answer"), std::vector<std::string>{"Answer 1"});

  NoticeRig refused;
  refused.service.id = 0;
  refused.rig.prompts.incomingAnswer = IncomingAnswer::kAccept;
  refused.Offer();
  EXPECT_EQ(refused.service.shown.size(), 1u);
  EXPECT_TRUE(refused.service.closed.empty());
  EXPECT_EQ(refused.rig.tarq.CallsStartingWith("Answer"), std::vector<std::string>{"Answer 1"});
}

}  // namespace
}  // namespace qv::testing
