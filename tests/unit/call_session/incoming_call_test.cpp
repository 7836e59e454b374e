// Calls that come in: do-not-disturb, the answer question and its withdrawal, what the
// answered call shows and keeps, and a waiting call answered during another call.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/last_error_code.h"
#include "calling/billing_display.h"
#include "calling/voice_engine_events.h"
#include "call_session_fixture.h"

namespace qv::testing {
namespace {

// Feeds the call handlers offers and engine states by hand and reads the outcome from the engine's
// record, the screen's log and the call history. An offer sets the caller's number and raises
// OnIncomingCall(1); OnIncomingCall(0) ends it. The states then run 3 and 4 for the answered call,
// 5 and 1 for its end. Hooks on the prompts and the service raise further events while a question
// or a request is still open, which is how the nested cases are made. Since the screen's log keeps
// its order, several tests compare positions in it.
constexpr const char* kCaller = "15550001111";

// Position of the last `entry` in the log, or -1.
long LastAt(const std::vector<std::string>& log, const std::string& entry) {
  // The index is tested before it is lowered, so the unsigned counter stops at zero and an empty
  // log skips the loop. For the entries a, b, a the search for a gives 2.
  for (std::size_t i = log.size(); i-- > 0;) {
    if (log[i] == entry) return static_cast<long>(i);
  }
  // An entry that is missing sorts before all positions, so a comparison fails when the entry that
  // should come second was not logged.
  return -1;
}

// The engine offers a call from kCaller.
void Offer(CallSessionRig& rig) {
  // The event carries only 1 or 0, so the number has to be in place before it is raised.
  SetIncomingCallerNumber(kCaller);
  rig.handlers->OnIncomingCall(1);
}

TEST(IncomingCall, DoNotDisturbRefusesAtOnceAndLeavesOutgoingCallsAlone) {
  // State 1 is idle and 4 is a call in progress; the refusal must be the same in both.
  for (int callState : {1, 4}) {
    SCOPED_TRACE("call state " + std::to_string(callState));
    CallSessionRig rig;
    rig.profile().SetDnd(1);
    // The state is written directly instead of dialling, so the engine's record holds nothing but
    // the reply to the offer.
    rig.engine.session.callState = callState;
    Offer(rig);
    EXPECT_EQ(rig.tarq.CallsStartingWith("Answer"), std::vector<std::string>{"Answer 2"});
    EXPECT_TRUE(rig.prompts.askedCallers.empty()) << "nothing is asked";
    EXPECT_TRUE(rig.screen.log.empty()) << "nothing is shown";
    rig.handlers->OnIncomingCall(0);  // the engine's end of the refused offer
    EXPECT_TRUE(rig.screen.log.empty());
    // Only the idle round can go on to dial, because a new call is refused while the state is 4.
    if (callState != 1) continue;
    rig.Dial("1", "4155551234");
    EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 14155551234 0 0"});
  }
}

TEST(IncomingCall, TheQuestionShowsTheCallerAndItsAnswerGoesToTheEngine) {
  struct Case {
    IncomingAnswer answer;
    std::vector<std::string> engineCalls;
    bool backToIdle;
  };
  const Case cases[] = {
      {IncomingAnswer::kAccept, {"Answer 1"}, false},
      {IncomingAnswer::kReject, {"Answer 2"}, true},
  };
  for (const Case& c : cases) {
    CallSessionRig rig;
    rig.prompts.incomingAnswer = c.answer;
    Offer(rig);
    EXPECT_EQ(rig.prompts.askedCallers, std::vector<std::string>{kCaller});
    EXPECT_EQ(rig.tarq.CallsStartingWith("Answer"), c.engineCalls);
    // These three lines belong to the question itself. Accepting adds nothing yet, since no engine
    // state has arrived; rejecting adds the idle display and a blank number, five lines in all.
    std::vector<std::string> shown = {"ids 190 0", std::string("phone ") + kCaller, "front"};
    if (c.backToIdle) shown.insert(shown.end(), {"ids 5 10", "phone "});
    EXPECT_EQ(rig.screen.log, shown);
  }
}

TEST(IncomingCall, TheCallersEndClosesTheQuestionAndNothingIsAnswered) {
  CallSessionRig rig;
  // The end arrives while the question is open, so OnIncomingCall(0) runs inside the
  // OnIncomingCall(1) that asked it.
  rig.prompts.whileAsking = [&] { rig.handlers->OnIncomingCall(0); };
  Offer(rig);
  EXPECT_EQ(rig.prompts.withdrawals, 1);
  EXPECT_TRUE(rig.tarq.CallsStartingWith("Answer").empty()) << "no Yes for a caller who has gone";
  EXPECT_EQ(rig.screen.log.back(), "phone ");
  EXPECT_TRUE(rig.screen.Has("ids 5 10"));
  // The next offer is asked again.
  rig.prompts.whileAsking = nullptr;
  // The same rig gives Answer 1 here with no scripted answer, so the empty record above comes from
  // the withdrawal and not from an answer that was left unset.
  Offer(rig);
  EXPECT_EQ(rig.prompts.askedCallers.size(), 2u);
  EXPECT_EQ(rig.tarq.CallsStartingWith("Answer"), std::vector<std::string>{"Answer 1"});
}

// An answered call from kCaller: the engine's states from "in progress" to idle.
// The balance shown during the call is read as the window's timer does, each minute.
void AnswerAndTalk(CallSessionRig& rig, long long seconds, AccountPanelTexts& panelDuringCall,
                   std::vector<std::string>& balancesDuringCall) {
  Offer(rig);
  rig.handlers->OnCallStatus(3);
  rig.handlers->OnCallStatus(4);
  // Copied before the ending states run, so the checks see the panel as it stood during the call.
  panelDuringCall = rig.screen.panel;
  // Readings fall at 1, 61, 121 and so on; a call of 75 seconds gives two, at 1 and 61.
  for (long long elapsed = 1; elapsed <= seconds; elapsed += 60) {
    balancesDuringCall.push_back(RunningBalanceText(rig.engine, elapsed));
  }
  // The clock moves before the ending states so that they see the full length. The base of kNow +
  // 1000 has to match the time the test set before the offer.
  CallSessionRig::SetNow(CallSessionRig::kNow + 1000 + seconds);
  rig.handlers->OnCallStatus(5);
  rig.handlers->OnCallStatus(1);
}

TEST(IncomingCall, TheAnsweredCallShowsTheCallerAndTheAccountAndKeepsNothingOfTheLastCall) {
  // The second round first leaves a destination, a billing product, a finished call and an error
  // code behind, each of which could leak into the incoming call.
  for (bool afterOutgoingCall : {false, true}) {
    SCOPED_TRACE(afterOutgoingCall ? "after a refused outgoing call" : "first call of the run");
    CallSessionRig rig;
    if (afterOutgoingCall) {
      rig.tarq.destination = "United Kingdom";
      rig.tarq.billingProduct = 100005;
      rig.Dial("44", "2079460000");
      rig.RunConnectedCall(30);
      rig.Dial("44", "2079460000");
      rig.handlers->OnCallStatus(2);
      rig.handlers->OnCallError(103);  // busy: V17 stays the last error code
      rig.handlers->OnCallStatus(5);
      rig.handlers->OnCallStatus(1);
      ASSERT_EQ(LastErrorCode(), "V17");
    }
    // The outgoing calls of the second round may have left entries, so growth is measured from
    // here.
    const std::size_t historyBefore = rig.history->Entries().size();
    // Emptied so that the check for reports below reads only the requests of the incoming call.
    rig.service->paths.clear();
    rig.screen.log.clear();
    CallSessionRig::SetNow(CallSessionRig::kNow + 1000);

    AccountPanelTexts panel;
    std::vector<std::string> balances;
    AnswerAndTalk(rig, 75, panel, balances);

    EXPECT_TRUE(rig.screen.Has(std::string("phone ") + kCaller));
    EXPECT_LT(LastAt(rig.screen.log, "ids 190 0"), LastAt(rig.screen.log, "ids 7 0"));
    EXPECT_EQ(panel.userName, "demo");
    EXPECT_EQ(panel.callingPlan, "QuorvinMonthly");
    EXPECT_EQ(panel.timeAvailable, "300 mins");
    EXPECT_EQ(panel.origination, kCaller);
    // In the second round the scripted engine still answers United Kingdom, so the empty text
    // shows that an incoming call does not take its destination from there.
    EXPECT_EQ(panel.destination, "");
    ASSERT_EQ(balances.size(), 2u);
    EXPECT_NE(balances[0].find("300"), std::string::npos) << balances[0];
    EXPECT_EQ(balances[1], balances[0]) << "an incoming call is not charged";
    ASSERT_EQ(rig.history->Entries().size(), historyBefore + 1);
    const auto& entry = rig.history->Entries().back();
    EXPECT_EQ(entry.number, kCaller);
    EXPECT_EQ(entry.destination, "");
    // 75 seconds are one minute and 15 seconds.
    EXPECT_EQ(entry.duration, "00:01:15");
    EXPECT_EQ(LastErrorCode(), "");
    for (const std::string& path : rig.service->PathsWith("product.php")) {
      EXPECT_EQ(ReportOf(path), "") << "no report for a good incoming call: " << path;
    }
    EXPECT_FALSE(rig.engine.session.incoming) << "the next call starts as an outgoing one";
  }
}

TEST(IncomingCall, AWaitingCallAnsweredDuringTheOldCallsIdleStepShowsTheNewCall) {
  CallSessionRig rig;
  rig.Dial("1", "4155551234");
  rig.handlers->OnCallStatus(2);
  rig.handlers->OnCallStatus(3);
  rig.handlers->OnCallStatus(4);
  Offer(rig);  // call waiting: asked during the call, answered
  ASSERT_EQ(rig.tarq.CallsStartingWith("Answer"), std::vector<std::string>{"Answer 1"});
  // The engine ends the first call; the new one's states arrive while the first call's
  // idle step waits for the balance.
  rig.service->whileWaiting = [&](const std::string& path) {
    // The idle step's balance request is the trigger, so states 3 and 4 of the new call run inside
    // OnCallStatus(1) of the old one.
    if (path.find("product.php") == std::string::npos) return;
    rig.service->whileWaiting = nullptr;
    rig.handlers->OnCallStatus(3);
    rig.handlers->OnCallStatus(4);
  };
  CallSessionRig::SetNow(CallSessionRig::kNow + 40);
  // Cleared so that the positions compared below come only from the change between the two calls.
  rig.screen.log.clear();
  rig.handlers->OnCallStatus(5);
  rig.handlers->OnCallStatus(1);

  // State 1 was raised by the outer event, but the nested 3 and 4 came later and must not be
  // overwritten when the outer step resumes.
  EXPECT_EQ(rig.engine.session.callState, 4);
  const auto& log = rig.screen.log;
  EXPECT_LT(LastAt(log, "ids 5 10"), LastAt(log, "ids 7 0")) << "idle was painted over the call";
  EXPECT_LT(LastAt(log, "panel hidden"), LastAt(log, "panel shown"));
  EXPECT_LT(LastAt(log, "ad shown"), LastAt(log, "ad hidden"));
  EXPECT_LT(LastAt(log, "phone "), LastAt(log, std::string("phone ") + kCaller));
  // Only the first call has ended, so only it has an entry.
  ASSERT_EQ(rig.history->Entries().size(), 1u);
  EXPECT_EQ(rig.history->Entries()[0].number, "14155551234") << "the first call keeps its own";
  EXPECT_EQ(rig.engine.session.destination, kCaller);
}

TEST(IncomingCall, AnOfferDuringAStatusStepIsAskedAfterIt) {
  CallSessionRig rig;
  rig.Dial("1", "4155551234");
  rig.handlers->OnCallStatus(2);
  rig.service->whileWaiting = [&](const std::string& path) {
    if (path.find("product.php") == std::string::npos) return;
    rig.service->whileWaiting = nullptr;
    Offer(rig);
    // The offer is held back while OnCallStatus(1) is still running; the question follows once
    // that step is done, as the check after it shows.
    EXPECT_TRUE(rig.prompts.askedCallers.empty()) << "not asked inside the idle step";
  };
  rig.handlers->OnCallStatus(5);
  rig.handlers->OnCallStatus(1);
  EXPECT_EQ(rig.prompts.askedCallers, std::vector<std::string>{kCaller});
  // The ringing display ends with this line, so nothing of the idle step was painted after it.
  EXPECT_EQ(rig.screen.log.back(), "front");
}

}  // namespace
}  // namespace qv::testing
