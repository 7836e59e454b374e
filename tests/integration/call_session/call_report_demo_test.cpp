// Calls placed with a scripted engine, signed in to and reported to the real demo service:
// the report it stores carries every field, and a call without an error reports nothing.
#include <gtest/gtest.h>

#include "base/last_error_code.h"
#include "calling/billing_display.h"
#include "calling/call_errors.h"
#include "calling/call_prompt_plan.h"
#include "calling/call_report.h"
#include "call_session_fixture.h"
#include "demo_service_process.h"
#include "platform/curl/curl_transport.h"
#include "service/guest_mode.h"
#include "service/host_list.h"
#include "service/product_choice.h"
#include "service/sign_in_sequence.h"
#include "service_test_support.h"

namespace qv {
namespace {

using service_testing::DemoServiceProcess;
using service_testing::ScriptedMessageBoxes;
using service_testing::TestProfile;
using service_testing::TraceFolder;

// 1800000000 is 15 January 2027, 08:00:00 UTC. The report's st=270115000000 is that instant as
// year, month, day, hour, minute and second on a clock eight hours behind UTC.
std::time_t FixedClock() { return 1800000000; }

class CallReportDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo.running()) << "the demo service did not start";
    profile.SetServiceHttpPort(demo.httpPort());
    profile.SetServiceHttpsPort(demo.httpsPort());
    profile.SetServiceCaFile(demo.caFile());
    // These settings are global to the process and outlive a fixture, so each test starts by
    // putting them back to a known state.
    SetGuestMode(0);
    SetLastErrorCode("");
    SetGoodCallCount(0);
    SetMinuteCharged(false);
    SetLastCallErrorNumber(0);
    LastCallPromptAnswer() = {};
    ResetProductCountForTesting();

    client = std::make_unique<ServiceClient>(profile, &transport, nullptr);
    // Calls need a signed-in client: the sign-in has to return 1 before the engine and the
    // handlers are given it.
    ASSERT_EQ(RunServiceSignIn(*client, hosts, signInBoxes, {0, "127.0.0.1", "demo", "demo1234"}), 1);
    engine.tarq = &tarq;
    engine.client = client.get();
    redial = std::make_unique<RedialList>(profile, trace.path() + "/redial.dat");
    history = std::make_unique<CallHistory>(profile);
    // The handlers come last because they are built from the parts made above.
    handlers = std::make_unique<CallHandlers>(CallParts{engine, profile, screen, links, prompts,
                                                        boxes, *redial, *history, {500, 0}});
    // A fixed time makes the st field of the report predictable.
    handlers->SetClockForTesting(FixedClock);
    prompts.answer = {"Demo", "demo1234", 100005, true};
  }

  void TearDown() override {
    // Leaves no error code or guest mode behind for tests that run later in this process.
    SetLastErrorCode("");
    SetGuestMode(0);
  }

  TraceFolder trace;
  DemoServiceProcess demo;
  TestProfile settings;
  // Refers into settings, which therefore has to be declared before it.
  const Profile& profile = settings.profile;
  CurlTransport transport;
  HostList hosts;
  ScriptedMessageBoxes signInBoxes;
  std::unique_ptr<ServiceClient> client;

  testing::ScriptedTarq tarq;
  testing::FakeCallEngine engine;
  testing::RecordingScreen screen;
  testing::RecordingLinks links;
  testing::ScriptedPrompts prompts;
  testing::ScriptedBoxes boxes;
  std::unique_ptr<RedialList> redial;
  std::unique_ptr<CallHistory> history;
  // Declared last and so destroyed first, while the parts it was built from still exist.
  std::unique_ptr<CallHandlers> handlers;
};

TEST_F(CallReportDemoTest, AFailedCallIsStoredWithEveryField) {
  screen.value = DialNumber("011", "1", "4155551234");
  handlers->StartCall();
  // The number dialled is country code plus number, 1 and 4155551234; the 011 prefix is left out.
  ASSERT_EQ(tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 14155551234 0 0"});
  // The figures return in the report below: 18 as codec, 50 as op1, 40 and 20 as op4 and op5, 3 as
  // cng, 2 as cs and "pcmu" as op7.
  engine.SetStatistics(18, 50, 0, 0, 40, 20, 3, 2, 0, "pcmu", "14155551234");
  handlers->OnCallStatus(2);
  // The error arrives between status 2 and status 5. Status 4, which a connecting call passes
  // through, is missing here, and the report gives dur=0.
  handlers->OnCallError(105);
  handlers->OnCallStatus(5);
  handlers->OnCallStatus(1);

  std::vector<std::string> reports = demo.Reports("call");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(" demo "), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("ver=500 er=V18-2 number=14155551234 st=270115000000 dur=0 fw=0 "
                            "op1=50 op2=0 op3=0 op4=40 op5=20 op6= op7=pcmu ofw=-1 cng=3 cs=2 "
                            "op8=0 codec=18 proxy=0"),
            std::string::npos)
      << reports[0];
  // The reply refreshed the products: the balance shown is the demo account's.
  EXPECT_FALSE(client->products().products().empty());
  EXPECT_TRUE(screen.Has("balance " + client->products().At(1)->balanceDisplay));
}

TEST_F(CallReportDemoTest, ASuccessfulCallIsNotReported) {
  screen.value = DialNumber("011", "1", "4155551234");
  handlers->StartCall();
  // The billing product and rate are in place before the statuses arrive, as the handlers may read
  // them while the call runs.
  tarq.billingProduct = 100005;
  tarq.rate = 500;
  handlers->OnCallStatus(2);
  handlers->OnCallStatus(4);
  handlers->OnCallStatus(5);
  handlers->OnCallStatus(1);
  EXPECT_TRUE(demo.Reports("call").empty());
  EXPECT_EQ(history->Entries().size(), 0u);  // "CALLHISTORY COUNT" 0 keeps nothing
  // The redial list is independent of the call history: it keeps the number although the history
  // keeps nothing.
  ASSERT_EQ(redial->Entries().size(), 1u);
  EXPECT_EQ(redial->Entries()[0].FullNumber(), "14155551234");
}

// One call that the engine reports as failed (error 105: the gateway did not answer).
void FailedCall(CallHandlers& handlers, testing::FakeCallEngine& engine,
                testing::RecordingScreen& screen, const std::string& number) {
  // The same course as in the first test with a number of the caller's choice. The national number
  // is passed in; the 1 in front is added here.
  screen.value = DialNumber("011", "1", number);
  handlers.StartCall();
  engine.SetStatistics(18, 50, 0, 0, 40, 20, 3, 2, 0, "pcmu", "1" + number);
  handlers.OnCallStatus(2);
  handlers.OnCallError(105);
  handlers.OnCallStatus(5);
  handlers.OnCallStatus(1);
}

TEST_F(CallReportDemoTest, TheServiceGoneAfterSignInFailsQuietlyAndIsFoundAgainAtACallEnd) {
  // Fetches the products while the service still runs, so there is a balance to compare with once
  // it is gone.
  client->ClientInfoRequest({});
  const std::string balanceBefore = client->products().At(1)->balanceDisplay;
  demo.Kill();

  // A failed call: its report cannot go, and nobody is bothered with it.
  FailedCall(*handlers, engine, screen, "4155551234");
  // The flag is raised by the report that could not be sent and drops to 0 when a later call end
  // reaches the service again.
  EXPECT_EQ(client->serviceUnreachable(), 1);
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_TRUE(screen.Has("balance " + balanceBefore)) << "the last balance known stays";
  std::vector<char> ad;
  EXPECT_EQ(client->AdRequest("qvin_ad.gif", ad), 0);

  // The next call needs no service: it is dialled, connects and ends.
  tarq.calls.clear();
  // A different number from the failed call's, with the earlier calls cleared, so the check below
  // counts this dial alone.
  screen.value = DialNumber("011", "44", "2079460000");
  handlers->StartCall();
  // The blank after the number keeps a longer number with the same beginning from matching.
  EXPECT_EQ(tarq.CallsStartingWith("Dial 442079460000 ").size(), 1u);
  handlers->OnCallStatus(2);
  handlers->OnCallStatus(4);
  handlers->OnCallStatus(5);
  handlers->OnCallStatus(1);
  // The engine's call has followed the statuses to the last one, 1, so the next call can start
  // from there.
  EXPECT_EQ(engine.call().callState, 1);
  EXPECT_TRUE(boxes.texts.empty());

  // Back on the same ports: the next call's end finds it and sends its own report; the one
  // missed while it was away is lost.
  ASSERT_TRUE(demo.Restart()) << "the demo service did not come back on its ports";
  // The restart alone brings no report, so the single one found after the next call belongs to
  // that call.
  EXPECT_TRUE(demo.Reports("call").empty());
  FailedCall(*handlers, engine, screen, "4155559876");
  EXPECT_EQ(client->serviceUnreachable(), 0);
  const std::vector<std::string> reports = demo.Reports("call");
  // Exactly one: had the missed report been kept and sent late, there would be two.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("number=14155559876"), std::string::npos) << reports[0];
  EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
}  // namespace qv
