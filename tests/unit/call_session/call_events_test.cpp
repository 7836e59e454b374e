// What the engine's events change: the display through each call state, the error table,
// automatic redials and the handset's keys (incoming calls: incoming_call_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "base/last_error_code.h"
#include "calling/call_errors.h"
#include "call_session_fixture.h"

namespace qv::testing {
namespace {

// Compares whole entries, so "ids 8" does not match a logged "ids 8 0".
bool Contains(const std::vector<std::string>& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

// Follows one call through the states 2, 4, 5 and 1. The screen log is cleared between them, so
// each comparison covers exactly what one event painted, in order.
TEST(CallStates, AConnectedCallDrivesTheDisplayFromDialingToIdle) {
  CallSessionRig rig;
  rig.tarq.secondsLeft = 3600;
  rig.tarq.billingProduct = 100005;
  rig.tarq.rate = 500;
  rig.tarq.origination = "San Jose";
  rig.tarq.destination = "United Kingdom";
  rig.Dial("44", "2079460000");

  // Dialing blanks the balance and turns the key into hang-up. The number enters the redial list
  // already here, before it is known whether the call will connect.
  rig.handlers->OnCallStatus(2);
  EXPECT_EQ(rig.screen.log, (std::vector<std::string>{"ids 6 0", "phone 442079460000", "balance ",
                                                      "key hangup"}));
  ASSERT_EQ(rig.redial->Entries().size(), 1u);
  EXPECT_EQ(rig.redial->Entries()[0], DialNumber("011", "44", "2079460000"));
  EXPECT_EQ(rig.engine.log.back(), "device 3");

  rig.screen.log.clear();
  rig.handlers->OnCallStatus(4);
  // The connect time comes from the rig's clock and is the start point for the duration checked
  // further down.
  EXPECT_EQ(rig.engine.session.connectTime, CallSessionRig::kNow);
  EXPECT_EQ(rig.screen.log, (std::vector<std::string>{"key hangup", "ids 7 0", "panel",
                                                      "panel shown", "ad hidden", "focus"}));
  EXPECT_EQ(rig.screen.panel.userName, "demo");
  EXPECT_EQ(rig.screen.panel.callingPlan, "QuorvinPrepaid");
  // 240 minutes is what the $12.00 balance buys at $0.050 a minute, the form in which a rate of
  // 500 is shown. The 3600 seconds set above would have given 60.
  EXPECT_EQ(rig.screen.panel.timeAvailable, "240 mins ($0.050/min)");
  EXPECT_EQ(rig.screen.panel.origination, "San Jose");
  EXPECT_EQ(rig.screen.panel.destination, "United Kingdom");
  EXPECT_EQ(rig.links.notices, std::vector<std::string>{"connected"});
  EXPECT_EQ(rig.engine.log.back(), "device 4");

  rig.screen.log.clear();
  // Moving the clock by 75 seconds before the call ends is what makes the recorded duration
  // 00:01:15.
  CallSessionRig::SetNow(CallSessionRig::kNow + 75);
  // The history entry is written at ending, not at idle, and takes its destination from the call's
  // details.
  rig.handlers->OnCallStatus(5);
  EXPECT_EQ(rig.screen.log, std::vector<std::string>{"ids 8 0"});
  ASSERT_EQ(rig.history->Entries().size(), 1u);
  EXPECT_EQ(rig.history->Entries()[0].number, "442079460000");
  EXPECT_EQ(rig.history->Entries()[0].destination, "United Kingdom");
  EXPECT_EQ(rig.history->Entries()[0].duration, "00:01:15");

  rig.screen.log.clear();
  rig.handlers->OnCallStatus(1);
  // Idle undoes what the connection changed: the dial key returns, the number is cleared, the
  // balance reappears, and the advertisement takes the place of the panel.
  EXPECT_EQ(rig.screen.log,
            (std::vector<std::string>{"key dial", "clear", "phone ", "ids 5 10", "balance $12.00",
                                      "ad shown", "panel hidden", "focus"}));
  EXPECT_EQ(rig.links.notices.back(), "balance $12.00");
  // A call that connected ends with the thank-you sound. Calls that failed get the busy sound
  // instead, as later tests show.
  EXPECT_EQ(rig.tarq.CallsStartingWith("play_ending"),
            std::vector<std::string>{"play_ending sound/thankyou.wav 1"});
  EXPECT_EQ(rig.engine.session.callState, 1);
}

// Product and rate are set just as for a call that shows its time, so the empty text can come from
// the switch alone.
TEST(CallStates, WithoutShowRatesNoBalanceOrTimeIsShown) {
  CallSessionRig rig;
  rig.links.showRates = false;
  rig.tarq.secondsLeft = 600;
  rig.tarq.billingProduct = 100005;
  rig.tarq.rate = 500;
  rig.Dial("1", "4155551234");
  rig.RunConnectedCall(10);
  EXPECT_EQ(rig.screen.panel.timeAvailable, "");
  EXPECT_FALSE(Contains(rig.screen.log, "balance $12.00"));
}

TEST(CallStates, HangingUpIsNotShownOverAPendingError) {
  CallSessionRig rig;
  rig.Dial("1", "4155551234");
  rig.handlers->OnCallStatus(2);
  // The error arrives before any connection. It is still pending when state 5 follows, so the
  // ending text must not replace it.
  rig.handlers->OnCallError(103);
  rig.screen.log.clear();
  rig.handlers->OnCallStatus(5);
  EXPECT_FALSE(Contains(rig.screen.log, "ids 8 0"));
  EXPECT_TRUE(rig.history->Entries().empty());  // never connected
  rig.handlers->OnCallStatus(1);
  // The pending error also selects the ending sound at idle: busy.wav instead of thankyou.wav.
  EXPECT_EQ(rig.tarq.CallsStartingWith("play_ending"),
            std::vector<std::string>{"play_ending sound/busy.wav 2"});
}

// State 0 means no change, so it paints nothing and leaves 3 in place. The unlisted state 9 puts
// up the hang-up key just as 3 does.
TEST(CallStates, InProgressShowsHangUpAndNoChangeKeepsTheState) {
  CallSessionRig rig;
  rig.handlers->OnCallStatus(3);
  EXPECT_EQ(rig.screen.log, std::vector<std::string>{"key hangup"});
  EXPECT_EQ(rig.engine.session.callState, 3);
  rig.screen.log.clear();
  rig.handlers->OnCallStatus(0);
  EXPECT_TRUE(rig.screen.log.empty());
  EXPECT_EQ(rig.engine.session.callState, 3);
  rig.handlers->OnCallStatus(9);
  EXPECT_EQ(rig.screen.log, std::vector<std::string>{"key hangup"});
}

TEST(CallStates, DialingEmptiesTheLastErrorCode) {
  CallSessionRig rig;
  // Plants a code as if left over from an earlier call. Dialing must clear it, or it could be
  // taken for the new call's result.
  SetLastErrorCode("V9");
  rig.handlers->OnCallStatus(2);
  EXPECT_EQ(LastErrorCode(), "");
}

struct ErrorCase {
  int error;
  const char* text;
  const char* code;  // nullptr: unchanged
  int followUp;      // 0: none posted
};

// The code normally repeats the bracketed part of the text. Exceptions are 22, which empties the
// code, 128, which leaves it alone, and 2 and 999, which have no entry and give "?". Where a
// follow-up is posted, it carries the error's own number.
const ErrorCase kErrors[] = {
    {1, "Connection failed.[V3]", "V3", 1},     {3, "Connection failed.[V4]", "V4", 0},
    {4, "Call ended.[V5]", "V5", 0},            {7, "Connection failed.[V7]", "V7", 0},
    {8, "Connection failed.[V6]", "V6", 8},     {9, "Connection failed.[R1]", "R1", 9},
    {10, "Connection failed.[R2]", "R2", 0},    {11, "Connection failed.[R3]", "R3", 11},
    {12, "Connection failed.[R4]", "R4", 12},   {13, "Connection failed.[s1]", "s1", 0},
    {14, "Connection failed.[Rs1]", "Rs1", 0},  {15, "Connection failed.[Rs2]", "Rs2", 0},
    {16, "Connection failed.[Rs3]", "Rs3", 0},  {17, "Connection failed.[Rs4]", "Rs4", 0},
    {20, "Connection failed.[N1]", "N1", 0},    {21, "Connection failed.[N2]", "N2", 0},
    {22, "Retry...", "", 0},                    {101, "Unknown error.[V16]", "V16", 0},
    {102, "Account not active.[V8]", "V8", 0},  {103, "Number busy.[V17]", "V17", 0},
    {104, "Invalid number.[V9]", "V9", 104},    {105, "Call Ended.[V18]", "V18", 0},
    {107, "Try it later.[V20]", "V20", 0},      {108, "Connection failed.[V10]", "V10", 0},
    {109, "Connection failed.[V19]", "V19", 0}, {110, "Time out. Try it later.[V21]", "V21", 0},
    {111, "Connection failed.[V22]", "V22", 0}, {113, "Call ended.[V11]", "V11", 0},
    {114, "Invalid area code.[V12]", "V12", 0}, {115, "Invalid number.[V13]", "V13", 0},
    {116, "Call ended.[V15]", "V15", 0},        {117, "Try it later.[V23]", "V23", 0},
    {118, "Busy or Wrong Number.[V2]", "V2", 0}, {119, "Busy or Wrong Number.[U3]", "U3", 0},
    {121, "Try it later.[V24]", "V24", 0},      {122, "Try it later.[V25]", "V25", 0},
    {124, "Invalid password.[P1]", "P1", 0},    {125, "Insufficient funds.[P2]", "P2", 0},
    {126, "Service unavailable.[P3]", "P3", 0}, {127, "Server busy.[P4]", "P4", 0},
    {128, "", nullptr, 0},                      {129, "Invalid number.[V14]", "V14", 0},
    {2, "", "?", 0},                            {999, "", "?", 0},
};

class ErrorTableTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTableTest, ShowsTheTextSetsTheCodeAndPostsTheFollowUp) {
  const ErrorCase& c = GetParam();
  CallSessionRig rig;  // "DIALRETRY" 0: nothing is held back for a redial
  // A marker that no row sets, so that error 128 can be seen to leave the code untouched.
  SetLastErrorCode("before");
  rig.handlers->OnCallError(c.error);

  EXPECT_EQ(LastCallErrorNumber(), c.error);
  EXPECT_EQ(LastErrorCode(), c.code ? c.code : "before");
  // The text goes up first. The empty phone entry comes afterwards, so the number is blanked once
  // the error has been shown.
  EXPECT_EQ(rig.screen.log,
            (std::vector<std::string>{std::string("messages ") + c.text + "|", "phone "}));
  EXPECT_EQ(rig.links.waits, 1);
  EXPECT_EQ(rig.links.followUps, c.followUp ? std::vector<int>{c.followUp} : std::vector<int>{});
}

// The error number becomes part of the test name. Names within a suite must be unique, so an error
// may appear in the table just once.
INSTANTIATE_TEST_SUITE_P(OnCallError, ErrorTableTest, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return "error" + std::to_string(info.param.error); });

// Codes 1 and 8 count against the engine, 9, 11 and 12 against the reflector. Code 10 is the
// counterexample that marks neither.
TEST(FollowUp, GatekeeperErrorsMarkTheirKindFailed) {
  struct Case { int code; bool engine; bool reflector; };
  for (Case c : {Case{1, true, false}, Case{8, true, false}, Case{9, false, true},
                 Case{11, false, true}, Case{12, false, true}, Case{10, false, false}}) {
    CallSessionRig rig;
    rig.handlers->OnCallFollowUp(c.code);
    EXPECT_EQ(rig.engine.engineFailed, c.engine) << c.code;
    EXPECT_EQ(rig.engine.reflectorFailed, c.reflector) << c.code;
  }
}

// One failed attempt as the engine sends it: the error, with the end states arriving while
// the error waits its second; the follow-up message comes after them.
void FailAsTheEngineDoes(CallSessionRig& rig, int error) {
  // The hook runs inside the wait of OnCallError, so the two end states are handled nested in it,
  // before that call returns.
  rig.links.duringWait = [&rig] {
    rig.handlers->OnCallStatus(5);
    rig.handlers->OnCallStatus(1);
  };
  // Remembers how many follow-ups earlier attempts left in the list, so that just the new ones are
  // delivered below.
  std::size_t followUps = rig.links.followUps.size();
  rig.handlers->OnCallError(error);
  // Without a wait the hook never ran and the state is not idle yet. The hook is removed so that a
  // later wait does not replay it, and the end states are sent directly.
  if (rig.engine.session.callState != 1) {  // held back for a redial: nothing waited
    rig.links.duringWait = nullptr;
    rig.handlers->OnCallStatus(5);
    rig.handlers->OnCallStatus(1);
  }
  // Delivered last, as a posted message would be: by now the call is idle and its redial has been
  // decided.
  for (std::size_t i = followUps; i < rig.links.followUps.size(); ++i) {
    rig.handlers->OnCallFollowUp(rig.links.followUps[i]);
  }
}

TEST(FollowUp, InvalidNumberOffersDiallingHelpWhenNoRedialIsLeft) {
  // With a setting of 2 there are three attempts: the first two fail and are redialled, and the
  // third brings the offer. With 0 the first failure already brings it.
  for (int dialRetry : {0, 1, 2}) {
    SCOPED_TRACE(dialRetry);
    CallSessionRig rig(dialRetry);
    // The answer is queued in advance, because the question is put while the follow-up is being
    // handled.
    rig.boxes.answers.push_back(MessageBoxAnswer::Yes);
    rig.Dial("1", "4155551234");
    for (int attempt = 0; attempt <= dialRetry; ++attempt) {
      EXPECT_TRUE(rig.boxes.texts.empty()) << "offered before the redials were used";
      rig.handlers->OnCallStatus(2);
      FailAsTheEngineDoes(rig, 104);
      // The last attempt gets no redial, since none has been requested for it.
      if (attempt < dialRetry) rig.handlers->Redial(true, rig.links.redials.back());
    }
    ASSERT_EQ(rig.boxes.texts.size(), 1u);
    EXPECT_NE(rig.boxes.texts[0].find("Would you like more help"), std::string::npos);
    EXPECT_EQ(rig.links.pages, std::vector<std::string>{"tutorial"});
    EXPECT_EQ(rig.handlers->DialRetriesLeft(), dialRetry);  // refilled for the next call
  }
}

// Both conditions for the offer are tested apart: first a shown error 104 with redials left, then
// a follow-up 104 without a new error behind it.
TEST(FollowUp, NoHelpOfferWithRedialsLeftOrWithoutTheError) {
  CallSessionRig rig(2);
  rig.Dial("1", "4155551234");
  rig.handlers->OnCallStatus(2);
  rig.handlers->OnCallStatus(4);
  FailAsTheEngineDoes(rig, 104);  // connected: shown, but two redials are left
  EXPECT_TRUE(rig.boxes.texts.empty());
  rig.handlers->OnCallFollowUp(104);  // a follow-up of no error of ours
  EXPECT_TRUE(rig.boxes.texts.empty());
}

TEST(ErrorDisplay, TheErrorKeepsItsSecondThenTheIdleTextsFollow) {
  for (int error : {103, 125, 115, 104}) {
    SCOPED_TRACE(error);
    CallSessionRig rig;
    rig.Dial("1", "4155551234");
    rig.handlers->OnCallStatus(2);
    const std::string text = "messages " + LookUpCallError(error).text + "|";
    std::vector<std::string> duringTheSecond;
    // Copies the log at the end of the wait, after both end states. What OnCallError paints after
    // waiting is therefore missing from the copy and is checked separately.
    rig.links.duringWait = [&] {
      rig.handlers->OnCallStatus(5);
      rig.handlers->OnCallStatus(1);
      duringTheSecond = rig.screen.log;
    };
    rig.handlers->OnCallError(error);
    // Nothing replaced the error line while it was up.
    auto shownAt = std::find(duringTheSecond.begin(), duringTheSecond.end(), text);
    ASSERT_NE(shownAt, duringTheSecond.end());
    // Entries that leave the error line alone, such as the change back to the dial key, are
    // allowed here. Just the two kinds that write message texts are not.
    for (auto it = shownAt + 1; it != duringTheSecond.end(); ++it) {
      // rfind with position 0 tests the beginning of the entry: npos means that it does not start
      // with this prefix.
      EXPECT_EQ(it->rfind("ids ", 0), std::string::npos) << *it;
      EXPECT_EQ(it->rfind("messages ", 0), std::string::npos) << *it;
    }
    // Then the idle texts.
    ASSERT_GE(rig.screen.log.size(), 2u);
    // The idle texts held back during the wait are made up for once it is over, so the display
    // does not stay on the error.
    EXPECT_EQ(rig.screen.log[rig.screen.log.size() - 2], "phone ");
    EXPECT_EQ(rig.screen.log.back(), "ids 5 10");
    EXPECT_EQ(rig.engine.session.callState, 1);
  }
}

// The redial starts while OnCallError is still waiting. When the wait returns the state is 2, so
// the postponed idle texts must be dropped or they would cover the new call.
TEST(ErrorDisplay, ANewCallDuringTheErrorsSecondIsNotPaintedIdle) {
  CallSessionRig rig(1);
  rig.Dial("1", "4155551234");
  rig.handlers->OnCallStatus(2);
  rig.links.duringWait = [&] {
    rig.handlers->OnCallStatus(5);
    rig.handlers->OnCallStatus(1);  // P4 redials at idle
    // This ASSERT leaves just the lambda, not the test. It guards the back() call below against an
    // empty list.
    ASSERT_EQ(rig.links.redials.size(), 1u);
    rig.handlers->Redial(true, rig.links.redials.back());
    rig.handlers->OnCallStatus(2);
  };
  rig.handlers->OnCallError(127);
  EXPECT_EQ(rig.screen.log.back(), "key hangup");
  EXPECT_FALSE(Contains(rig.screen.log, "ids 5 10"));
  EXPECT_EQ(rig.engine.session.callState, 2);
}

TEST(ConnectedDisplay, RedrawnAsOnConnecting) {
  for (bool showRates : {true, false}) {
    SCOPED_TRACE(showRates);
    CallSessionRig rig;
    rig.links.showRates = showRates;
    rig.tarq.secondsLeft = 3600;
    rig.tarq.billingProduct = 100005;
    rig.tarq.rate = 500;
    rig.Dial("1", "800flowers");
    rig.handlers->OnCallStatus(2);
    rig.handlers->OnCallStatus(4);
    // Connecting paints six entries, the last being the focus. The redraw must repeat the first
    // five and leave the focus where it is.
    const std::vector<std::string> onConnecting(rig.screen.log.end() - 6, rig.screen.log.end());
    // A copy, because the redraw fills the screen's panel again.
    const AccountPanelTexts panel = rig.screen.panel;
    rig.screen.log.clear();
    rig.handlers->ShowConnectedCall();
    EXPECT_EQ(rig.screen.log, std::vector<std::string>(onConnecting.begin(), onConnecting.end() - 1));
    EXPECT_EQ(rig.screen.panel.timeAvailable, panel.timeAvailable);
    EXPECT_EQ(rig.screen.panel.timeAvailable.empty(), !showRates);
    EXPECT_TRUE(rig.screen.Has("ad hidden"));
    EXPECT_EQ(rig.handlers->CallNumberText(), "1800flowers");
    // The letters are turned into keypad digits just for dialing: flowers becomes 3569377. The
    // number text keeps what was typed.
    EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 18003569377 0 0"});
  }
}

// One failed attempt of a call that never connects: dialing, the error, ending, idle.
void FailOnce(CallSessionRig& rig, int error) {
  // Here the end states come after the error handler has returned. No hook is set, so nothing is
  // nested in its wait.
  rig.handlers->OnCallStatus(2);
  rig.handlers->OnCallError(error);
  rig.handlers->OnCallStatus(5);
  rig.handlers->OnCallStatus(1);
}

TEST(AutomaticRedial, DialRetry2RedialsTwiceThenShowsTheError) {
  CallSessionRig rig(2);
  rig.Dial("1", "4155551234");

  FailOnce(rig, 104);
  // The first two failures are kept from the user: no error text, no ending sound, just a request
  // to redial.
  EXPECT_FALSE(Contains(rig.screen.log, "messages Invalid number.[V9]|"));
  ASSERT_EQ(rig.links.redials.size(), 1u);
  EXPECT_TRUE(rig.tarq.CallsStartingWith("play_ending").empty());
  rig.handlers->Redial(true, rig.links.redials.back());

  FailOnce(rig, 104);
  EXPECT_FALSE(Contains(rig.screen.log, "messages Invalid number.[V9]|"));
  ASSERT_EQ(rig.links.redials.size(), 2u);
  rig.handlers->Redial(true, rig.links.redials.back());

  FailOnce(rig, 104);
  EXPECT_TRUE(Contains(rig.screen.log, "messages Invalid number.[V9]|"));
  // One follow-up for three failures: an error held back for a redial posts none.
  EXPECT_EQ(rig.links.followUps, std::vector<int>{104});
  EXPECT_EQ(rig.links.redials.size(), 2u);
  EXPECT_EQ(rig.tarq.CallsStartingWith("play_ending"),
            std::vector<std::string>{"play_ending sound/busy.wav 2"});
  // The first number after the dialled digits is 0 for the user's own call and 1 for both
  // automatic redials.
  EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "),
            (std::vector<std::string>{"Dial 14155551234 0 0", "Dial 14155551234 1 0",
                                      "Dial 14155551234 1 0"}));

  // The budget is refilled: the next call again has two automatic redials.
  EXPECT_EQ(rig.handlers->DialRetriesLeft(), 2);
  rig.screen.log.clear();
  rig.Dial("1", "4155551234");
  FailOnce(rig, 104);
  EXPECT_FALSE(Contains(rig.screen.log, "messages Invalid number.[V9]|"));
  // The list keeps growing across calls, so 3 means that the new call has asked for its first
  // redial.
  EXPECT_EQ(rig.links.redials.size(), 3u);
}

TEST(AutomaticRedial, NoRedialForAConnectedCallOrAnotherCode) {
  CallSessionRig rig(2);
  rig.Dial("1", "4155551234");
  rig.handlers->OnCallStatus(2);
  rig.handlers->OnCallStatus(4);
  // Two redials are still left, so it is the connection that rules them out and not a used-up
  // budget.
  rig.handlers->OnCallError(113);  // V11 would redial, but the call connected
  EXPECT_TRUE(Contains(rig.screen.log, "messages Call ended.[V11]|"));
  rig.handlers->OnCallStatus(5);
  rig.handlers->OnCallStatus(1);
  EXPECT_TRUE(rig.links.redials.empty());

  FailOnce(rig, 103);  // V17 is not a redial code
  EXPECT_TRUE(rig.links.redials.empty());
}

TEST(AutomaticRedial, ServerBusyRedialsAtIdleEvenThoughItsErrorIsShown) {
  CallSessionRig rig(1);
  rig.Dial("1", "4155551234");
  // The redial is requested when the state turns idle, not while the error is handled. That is why
  // the text and the redial both appear.
  FailOnce(rig, 127);  // P4: shown (no redial rule on the error), redialled at idle
  EXPECT_TRUE(Contains(rig.screen.log, "messages Server busy.[P4]|"));
  EXPECT_EQ(rig.links.redials.size(), 1u);
}

TEST(HandsetKeys, HangUpHashAndDigits) {
  CallSessionRig rig;
  // One digit short on purpose: the key 4 completes the number, which the hash key then dials.
  rig.screen.value = DialNumber("011", "1", "415555123");
  rig.handlers->OnHandsetKey('4');
  EXPECT_EQ(rig.screen.value.Number(), "4155551234");
  rig.handlers->OnHandsetKey('#');  // idle: dials
  EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 14155551234 0 0"});

  rig.handlers->OnCallStatus(2);
  // The same key changes its meaning with the call state, so the state event above has to come
  // first.
  rig.handlers->OnHandsetKey('#');  // during a call: typed
  EXPECT_TRUE(rig.screen.Has("append #"));
  rig.screen.log.clear();
  rig.handlers->OnHandsetKey(kHandsetHangUpKey);
  EXPECT_EQ(rig.tarq.calls.back(), "Hangup");
  // The display is reset at once on hanging up, without waiting for the engine to report the end.
  EXPECT_EQ(rig.screen.log, (std::vector<std::string>{"clear", "key dial"}));
}

}  // namespace
}  // namespace qv::testing

namespace qv::testing {
namespace {

// A display that fails must not take the message loop down with it.
struct FailingScreen : RecordingScreen {
  // Throws from the two functions that set message texts. The rest of the screen still records as
  // usual.
  void SetMessages(const std::string&, const std::string&) override {
    throw std::runtime_error("display gone");
  }
  void SetMessageIds(int, int) override { throw std::runtime_error("display gone"); }
};

TEST(Handlers, AFailingDisplayIsContained) {
  CallSessionRig rig;
  FailingScreen failing;
  // Built by hand from the rig's own parts, because the rig's handlers are bound to the recording
  // screen and not to this one.
  CallHandlers handlers(CallParts{rig.engine, rig.profile(), failing, rig.links, rig.prompts,
                                  rig.boxes, *rig.redial, *rig.history, {500, 0}});
  EXPECT_NO_THROW(handlers.OnCallError(104));
  EXPECT_NO_THROW(handlers.OnCallStatus(2));
  EXPECT_NO_THROW(handlers.OnCallStatus(1));
  EXPECT_NO_THROW(handlers.StartCall());
  // The state has moved on although painting it threw, so a broken display does not leave the
  // session stuck in an earlier state.
  EXPECT_EQ(rig.engine.session.callState, 1);
}

}  // namespace
}  // namespace qv::testing
