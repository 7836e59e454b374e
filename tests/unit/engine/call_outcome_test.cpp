// call_outcome_test.cpp  the order of status events, the error table and the billing
// header the gateway's 200 OK carries.
#include <gtest/gtest.h>

#include <cstring>

#include "billing_header.h"
#include "call_error_map.h"
#include "call_progress.h"

namespace qv::engine {
namespace {

// Joins the events from Begin with those from each Advance, so a case compares the whole history
// of one call in order. Which step produced an event is not recorded. The tracker comes in by
// reference so that the caller can go on asking it questions after the last step.
std::vector<ProgressEvent> Play(CallProgress& progress,
                                const std::vector<std::pair<CallPhase, std::uint32_t>>& steps,
                               bool incoming = false) {
  std::vector<ProgressEvent> all = progress.Begin(incoming);
  for (const auto& [phase, error] : steps) {
    for (const ProgressEvent& e : progress.Advance(phase, error)) all.push_back(e);
  }
  return all;
}

constexpr std::uint32_t S = 1, E = 2;  // status and error events

// A status is reported once however often its phase repeats, and an error comes before status 5.
// In "refused while ringing" the list is 2, 3, then error 103, then 5 and 1. A call that connects
// without a Progress step still reports 3 before 4, but one that fails before any progress goes
// from 2 to the error without a 3. Incoming calls start at 3 and have no 2.
TEST(CallProgress, EveryKindOfCallReportsItsStatesOnceInOrderWithTheErrorBeforeTheEnd) {
  struct Case {
    const char* name;
    bool incoming;
    std::vector<std::pair<CallPhase, std::uint32_t>> steps;
    std::vector<ProgressEvent> expected;
  };
  const Case cases[] = {
      {"answered and hung up",
       false,
       {{CallPhase::Progress, 0}, {CallPhase::Progress, 0}, {CallPhase::Connected, 0},
        {CallPhase::Connected, 0}, {CallPhase::Ended, 0}, {CallPhase::Released, 0}},
       {{S, 2}, {S, 3}, {S, 4}, {S, 5}, {S, 1}}},
      {"answered at once: 3 is not skipped",
       false,
       {{CallPhase::Connected, 0}, {CallPhase::Ended, 0}, {CallPhase::Released, 0}},
       {{S, 2}, {S, 3}, {S, 4}, {S, 5}, {S, 1}}},
      {"refused while ringing",
       false,
       {{CallPhase::Progress, 0}, {CallPhase::Ended, 103}, {CallPhase::Released, 0}},
       {{S, 2}, {S, 3}, {E, 103}, {S, 5}, {S, 1}}},
      {"refused before any answer, the stack lets go at once",
       false,
       {{CallPhase::Released, 104}},
       {{S, 2}, {E, 104}, {S, 5}, {S, 1}}},
      {"one error only, even when the stack repeats it",
       false,
       {{CallPhase::Ended, 110}, {CallPhase::Ended, 110}, {CallPhase::Released, 110}},
       {{S, 2}, {E, 110}, {S, 5}, {S, 1}}},
      {"an accepted incoming call starts in progress",
       true,
       {{CallPhase::Connected, 0}, {CallPhase::Released, 0}},
       {{S, 3}, {S, 4}, {S, 5}, {S, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallProgress progress;
    EXPECT_EQ(Play(progress, c.steps, c.incoming), c.expected);
    // Each case ends with Released, which is what makes the tracker idle here.
    EXPECT_FALSE(progress.active());
    // After idle nothing more is said about that call.
    EXPECT_TRUE(progress.Advance(CallPhase::Ended, 4).empty());
  }
}

// For a FinalResponse the SIP status picks the number, while the other kinds have a row of their
// own. Single statuses win over their range: 500 gives 127 and 503 gives 126, but 502 and 599 give
// 109. The same holds for 600, which gives 103, while 699 gives 118. A normal end and status 487
// both give 0, the value that causes no error event in the progress cases above.
TEST(CallErrorMap, GatewayAnswersAndFailuresGiveTheProgramsErrorNumbers) {
  struct Case {
    CallEnd end;
    std::uint32_t error;
  };
  const Case cases[] = {
      {{CallEndKind::Normal, 0}, 0},
      {{CallEndKind::FinalResponse, 486}, 103},  // busy
      {{CallEndKind::FinalResponse, 600}, 103},
      {{CallEndKind::FinalResponse, 404}, 104},  // invalid number
      {{CallEndKind::FinalResponse, 484}, 104},
      {{CallEndKind::FinalResponse, 410}, 102},  // account not active
      {{CallEndKind::FinalResponse, 403}, 124},  // invalid password
      {{CallEndKind::AuthRejected, 401}, 124},
      {{CallEndKind::FinalResponse, 402}, 125},  // insufficient funds
      {{CallEndKind::FinalResponse, 503}, 126},  // service unavailable
      {{CallEndKind::FinalResponse, 500}, 127},  // server busy
      {{CallEndKind::FinalResponse, 408}, 110},  // time-out
      {{CallEndKind::AnswerTimeout, 0}, 110},
      {{CallEndKind::FinalResponse, 502}, 109},  // connection failed
      {{CallEndKind::FinalResponse, 599}, 109},
      {{CallEndKind::FinalResponse, 487}, 0},    // our own CANCEL
      {{CallEndKind::FinalResponse, 488}, 111},  // no common codec
      {{CallEndKind::FinalResponse, 499}, 101},  // any other refusal
      {{CallEndKind::FinalResponse, 699}, 118},
      {{CallEndKind::NoResponse, 0}, 8},         // both move to the next gatekeeper
      {{CallEndKind::TransportError, 0}, 1},
      {{CallEndKind::MediaLost, 0}, 4},
      {{CallEndKind::MediaRefused, 0}, 111},
  };
  for (const Case& c : cases) {
    // The kind is cast because a scoped enum has no stream output of its own. Kind and status
    // together identify the failing row.
    EXPECT_EQ(CallErrorNumber(c.end), c.error)
        << static_cast<int>(c.end.kind) << " " << c.end.sipStatus;
  }
}

// The raw string hands the backslashes to the parser unchanged. A semicolon inside quotes belongs
// to the text and does not end the field, and an escaped quote comes back as a plain one.
TEST(BillingHeader, TheGatewaysHeaderIsReadFieldByField) {
  const auto info = ParseBillingHeader(
      R"(left=3600;product=100001;rate=500;route=2;orig="Demo; Account";dest="+44 \"20\"")");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->secondsLeft, 3600u);
  EXPECT_EQ(info->product, 100001u);
  EXPECT_EQ(info->rate, 500u);
  EXPECT_EQ(info->route, 2u);
  EXPECT_EQ(info->origination, "Demo; Account");
  EXPECT_EQ(info->destination, "+44 \"20\"");
}

// A bad value costs only its own field. 99999999999 is above 4294967295 and becomes 0, and 12x
// becomes 0 instead of 12. A word without an equals sign is passed over, blanks around names and
// values are dropped, and the blank inside "plain text" stays.
TEST(BillingHeader, OddValuesGiveZeroOrEmptyAndNonsenseGivesNothing) {
  const auto info = ParseBillingHeader(" left = 99999999999 ; rate=12x; flag; dest=plain text ");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->secondsLeft, 0u) << "too large for 32 bits";
  EXPECT_EQ(info->rate, 0u);
  EXPECT_EQ(info->destination, "plain text");
  // With no name=value pair at all the result is an empty optional, not a header full of zeros.
  EXPECT_FALSE(ParseBillingHeader(""));
  EXPECT_FALSE(ParseBillingHeader("just words"));
}

// The size given to CopyText includes the terminator, so 8 bytes hold seven characters and the
// closing zero.
TEST(BillingHeader, CopiedTextsAreCutAndTerminated) {
  char out[8];
  // Filling the buffer with a visible character first means that a missing terminator cannot be
  // hidden by zeros already there.
  std::memset(out, 'x', sizeof out);
  CopyText("abcdefghijk", out, sizeof out);
  EXPECT_STREQ(out, "abcdefg");
  CopyText("", out, sizeof out);
  EXPECT_STREQ(out, "");
}

}  // namespace
}  // namespace qv::engine
