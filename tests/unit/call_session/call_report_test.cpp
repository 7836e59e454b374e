// The call report a product request carries after a call, the network type it nudges, and
// the billing texts and running balance of a connected call.
#include <gtest/gtest.h>

#include "base/last_error_code.h"
#include "calling/billing_display.h"
#include "calling/call_report.h"
#include "call_session_fixture.h"

namespace qv::testing {
namespace {

// Good quality: op1 and op4 above 0, no op2/op3 counts, op5 at most 100.
void GoodStatistics(FakeCallEngine& engine, int cs = 0, int op8 = 0) {
  // Each figure meets one of the conditions above: op1 50 and op4 40 are above 0, op2 and op3 are
  // 0, and op5 20 is within 100. A test that wants a bad call sets its own figures with
  // SetStatistics.
  engine.SetStatistics(18, 50, 0, 0, 40, 20, 3, cs, op8, "pcmu", "14155551234");
}

// A call that connects, lasts `seconds` and ends with `error`.
void ConnectedCallEndingWith(CallSessionRig& rig, int error, long long seconds) {
  // The error arrives after the connection (status 4) and before the hang-up (5) and idle (1), so
  // the code is already set when the call winds down. The clock is set to kNow plus `seconds`, not
  // advanced from where it stands, so the duration is right only if the clock still reads kNow
  // when status 4 arrives.
  rig.Dial("1", "4155551234");
  rig.handlers->OnCallStatus(2);
  rig.handlers->OnCallStatus(4);
  CallSessionRig::SetNow(CallSessionRig::kNow + seconds);
  rig.handlers->OnCallError(error);
  rig.handlers->OnCallStatus(5);
  rig.handlers->OnCallStatus(1);
}

// Plain balance fetches use the same product.php path as reports, so the requests are told apart
// by their content: ReportOf gives an empty string for a path without "&ver=", and those are
// dropped.
std::vector<std::string> Reports(const CallSessionRig& rig) {
  std::vector<std::string> reports;
  for (const std::string& path : rig.service->PathsWith("/md/config/product.php")) {
    std::string report = ReportOf(path);
    if (!report.empty()) reports.push_back(report);
  }
  return reports;
}

TEST(CallReport, AGoodV18CallGetsNoRouteSuffix) {
  CallSessionRig rig;
  GoodStatistics(rig.engine);
  ConnectedCallEndingWith(rig, 105, 30);
  std::vector<std::string> reports = Reports(rig);
  ASSERT_EQ(reports.size(), 1u);
  // The connected call lasts 30 seconds, hence dur=30, and its good figures give the G. V18 on
  // route 0 gets no further suffix, while other codes do. With no detected network type set, ofw
  // is -1.
  EXPECT_EQ(reports[0],
            "&ver=500&er=V18-G&number=14155551234&st=270115000000&dur=30&fw=0&op1=50&op2=0"
            "&op3=0&op4=40&op5=20&op6=B&op7=pcmu&ofw=-1&cng=3&cs=0&op8=0&codec=18&proxy=0");
  // The account name travels with each byte escaped, so "demo" has to be searched for as
  // %64%65%6d%6f.
  EXPECT_NE(rig.service->PathsWith("?login=%64%65%6d%6f&ver=").size(), 0u);
  EXPECT_EQ(GoodCallCount(), 1);
  // The statistics are emptied once reported.
  EXPECT_EQ(rig.engine.words[2], 0u);
}

TEST(CallReport, AGoodV11CallOnTheDefaultRouteEndsIn1) {
  CallSessionRig rig;
  GoodStatistics(rig.engine);
  // This is the same call as in the V18 test apart from the error number. Route 0 now adds "-1",
  // which makes V11-G-1.
  ConnectedCallEndingWith(rig, 113, 30);
  ASSERT_EQ(Reports(rig).size(), 1u);
  EXPECT_EQ(ReportField(Reports(rig)[0], "er"), "V11-G-1");
}

TEST(CallReport, AV18CallThatNeverConnectedCarriesItsStage) {
  CallSessionRig rig;
  // Stage 2 with op8 0: the call has no second route to compare, so the stage itself becomes the
  // suffix.
  GoodStatistics(rig.engine, 2);
  rig.Dial("1", "4155551234");
  rig.handlers->OnCallStatus(2);
  rig.handlers->OnCallError(105);
  rig.handlers->OnCallStatus(5);
  rig.handlers->OnCallStatus(1);
  ASSERT_EQ(Reports(rig).size(), 1u);
  EXPECT_EQ(ReportField(Reports(rig)[0], "er"), "V18-2");
  EXPECT_EQ(ReportField(Reports(rig)[0], "dur"), "0");
  // Without status 4 there is no connection time, yet the start field is still filled. The clock
  // never moves here, so it reads kNow.
  EXPECT_EQ(ReportField(Reports(rig)[0], "st"), "270115000000");
}

TEST(CallReport, AV18CallOnAnotherRouteThanRequestedIsV18_5) {
  CallSessionRig rig;
  rig.Configure("<xml><config><usedcm>1</usedcm></config></xml>");
  // The scripted service answers an unmatched path with length 0. This entry gives checkc.php an
  // empty but well-formed document instead.
  rig.service->replies["/md/config/checkc.php"] = "<xml></xml>";
  // The engine reports op8 3 while the call asks for route 1. That mismatch outranks stage 2, so
  // the suffix is 5 and not 2.
  GoodStatistics(rig.engine, 2, 3);
  rig.Dial("1", "4155551234");  // route 1
  rig.handlers->OnCallStatus(2);
  rig.handlers->OnCallError(105);
  rig.handlers->OnCallStatus(1);
  ASSERT_EQ(Reports(rig).size(), 1u);
  EXPECT_EQ(ReportField(Reports(rig)[0], "er"), "V18-5");
  EXPECT_EQ(ReportField(Reports(rig)[0], "op8"), "3");
}

TEST(CallReport, ACallWithoutAnErrorSendsNoReportButRefreshesTheBalance) {
  CallSessionRig rig;
  GoodStatistics(rig.engine);
  rig.Dial("1", "4155551234");
  rig.RunConnectedCall(30);
  // RunConnectedCall raises no error, so no code is waiting when the call goes idle and the two
  // product requests below carry no report.
  EXPECT_TRUE(Reports(rig).empty());
  // The call was placed with product 100005: its balances are fetched again.
  EXPECT_EQ(rig.service->PathsWith("/md/config/product.php").size(), 2u);  // connect + idle
  // Balances are kept in ten-thousandths of a dollar: 120000 / 10000 = $12.00.
  EXPECT_TRUE(rig.screen.Has("balance $12.00"));
}

TEST(CallReport, WithoutACodeTheNamedProductsBalanceIsShown) {
  CallSessionRig rig;
  rig.profile().SetSelectProductMethod(1);
  rig.profile().SetProductName("QuorvinMonthly");
  // With no code waiting, the call only refreshes the balance. The product name is matched against
  // the product list, which gives 100002, and that product's balance is counted in minutes, not
  // money.
  std::string balance = rig.handlers->SendCallReport();
  EXPECT_EQ(rig.engine.session.productNumber, 100002);
  EXPECT_EQ(balance, "300 mins");
  EXPECT_TRUE(Reports(rig).empty());
}

TEST(CallReport, ASignInCodeIsReportedAtWindowOpeningAndAgainAfterASkinChange) {
  CallSessionRig rig;
  // Sending a report leaves this code in place, so the second call repeats it. The clock stands
  // still between the two, which lets the reports be compared as whole strings.
  SetLastErrorCode("A4");
  rig.handlers->SendCallReport();  // the main window opens
  rig.handlers->SendCallReport();  // a skin change
  std::vector<std::string> reports = Reports(rig);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], reports[1]);
  EXPECT_EQ(ReportField(reports[0], "er"), "A4");
  EXPECT_EQ(ReportField(reports[0], "dur"), "0");
  EXPECT_EQ(ReportField(reports[0], "st"), "270115000000");
}

TEST(CallReport, NoServiceClientNoReport) {
  CallSessionRig rig;
  rig.engine.client = nullptr;
  // A waiting code would normally cause a report, so the missing client is the only reason that
  // nothing is sent.
  SetLastErrorCode("V9");
  EXPECT_EQ(rig.handlers->SendCallReport(), "");
  EXPECT_TRUE(rig.service->paths.empty());
}

TEST(CallReport, VersionCountsAVersion2GatekeeperOfTheRightKind) {
  CallSessionRig rig;
  rig.Configure(
      "<xml><tgk><ip>10.0.0.1</ip><port>1</port><ver>2</ver></tgk>"
      "<rgk><ip>10.0.0.2</ip><port>2</port><ver>1</ver></rgk></xml>");
  std::string address;
  int port = 0;
  // Entry 0 of each kind is requested before reporting; the address and port themselves are not
  // checked.
  rig.client->config().Gatekeeper(0, address, port);
  rig.client->config().Reflector(0, address, port);
  SetLastErrorCode("V9");
  rig.handlers->SendCallReport();
  SetLastErrorCode("R1");
  rig.handlers->SendCallReport();
  std::vector<std::string> reports = Reports(rig);
  ASSERT_EQ(reports.size(), 2u);
  // The V9 report goes with the tgk entry, whose version 2 lifts the field to 1500. R1 goes with
  // the rgk entry of version 1 and stays at 500, so one kind's version doesn't leak into the
  // other's report.
  EXPECT_EQ(ReportField(reports[0], "ver"), "1500");
  EXPECT_EQ(ReportField(reports[1], "ver"), "500");
}

TEST(CallReport, ProxyFieldOnlyForNetworkType5) {
  struct Case { int nt; int useProxy; int useSocks; const char* proxy; };
  // Type 5 gives 1 for a proxy, 2 when socks is on as well, and 0 for neither. The last case turns
  // both on under type 3 and still expects 0.
  for (Case c : {Case{5, 1, 0, "1"}, Case{5, 1, 1, "2"}, Case{5, 0, 0, "0"}, Case{3, 1, 1, "0"}}) {
    // A new rig for each case empties the request list and clears the error code, so exactly one
    // report is found each time.
    CallSessionRig rig;
    rig.profile().SetNetworkType(c.nt);
    rig.profile().SetUseProxy(c.useProxy);
    rig.profile().SetUseQvSocks(c.useSocks);
    SetLastErrorCode("A1");
    rig.handlers->SendCallReport();
    ASSERT_EQ(Reports(rig).size(), 1u);
    EXPECT_EQ(ReportField(Reports(rig)[0], "proxy"), c.proxy) << c.nt << c.useProxy << c.useSocks;
    EXPECT_EQ(ReportField(Reports(rig)[0], "fw"), std::to_string(c.nt));
  }
}

TEST(CallReport, EngineTextsCannotChangeTheQuerysShape) {
  CallSessionRig rig;
  rig.engine.SetStatistics(0, 0, 0, 0, 0, 0, 0, 0, 0, "a&b=c d", "*67#123");
  SetLastErrorCode("A1");
  rig.handlers->SendCallReport();
  ASSERT_EQ(Reports(rig).size(), 1u);
  // ReportField stops at the next "&", so an unescaped text would come back here as just "a". The
  // escapes use lower-case hex, and "*" is left as it is in the number while "#" becomes %23.
  EXPECT_EQ(ReportField(Reports(rig)[0], "op7"), "a%26b%3dc%20d");
  EXPECT_EQ(ReportField(Reports(rig)[0], "number"), "*67%23123");
}

TEST(NetworkAdaptation, ABadCallGoesBackToTheDetectedType) {
  CallSessionRig rig;
  rig.profile().SetNetworkType(3);
  rig.profile().SetOrgNetworkType(1);
  rig.engine.SetStatistics(18, 50, 4, 0, 40, 20, 3, 0, 0, "", "");  // op2 counts: bad
  ConnectedCallEndingWith(rig, 113, 30);
  // The four op2 counts make the call bad, and a detected type of 1 is on record, so the type
  // returns from 3 to 1 instead of stepping onwards.
  EXPECT_EQ(rig.profile().GetNetworkType(), 1);
  EXPECT_EQ(rig.tarq.CallsStartingWith("put_networkType"),
            std::vector<std::string>{"put_networkType 1"});
  ASSERT_EQ(Reports(rig).size(), 1u);
  EXPECT_EQ(ReportField(Reports(rig)[0], "er"), "V11-B-1");
  // The report describes the call that was made, so fw holds the type used during it, 3, although
  // the profile has already moved to 1.
  EXPECT_EQ(ReportField(Reports(rig)[0], "fw"), "3");
  EXPECT_EQ(ReportField(Reports(rig)[0], "ofw"), "1");
}

TEST(NetworkAdaptation, ASilentCallStepsToTheNextType) {
  CallSessionRig rig;
  rig.profile().SetNetworkType(1);
  // An op4 of 0 is enough to make the call bad. No detected type is set, so there is nothing to go
  // back to and 1 steps to 2.
  rig.engine.SetStatistics(18, 50, 0, 0, 0, 20, 3, 0, 0, "", "");  // op4 0
  ConnectedCallEndingWith(rig, 116, 30);
  EXPECT_EQ(rig.profile().GetNetworkType(), 2);
  EXPECT_EQ(ReportField(Reports(rig)[0], "er"), "V15-B-1");
}

TEST(NetworkAdaptation, GoodCallsSinceTheLastChangeKeepTheType) {
  CallSessionRig rig;
  rig.profile().SetNetworkType(1);
  // The silent call is the same as in the test before; only this count of 2 differs, and it is
  // what holds the type at 1.
  SetGoodCallCount(2);
  rig.engine.SetStatistics(18, 50, 0, 0, 0, 20, 3, 0, 0, "", "");
  ConnectedCallEndingWith(rig, 116, 30);
  EXPECT_EQ(rig.profile().GetNetworkType(), 1);
  EXPECT_TRUE(rig.tarq.CallsStartingWith("put_networkType").empty());
}

// One row of input and outcome for DecorateReportCode. `op8` goes in and `op8After` is the value
// left behind, since the function may fill it in.
struct DecorationCase {
  const char* code;
  long long duration;
  int cs;
  int op8;
  int route;
  bool good;
  const char* decorated;
  int op8After;
};

// For unconnected V18, stages 1, 2 and 4 become the suffix and stage 5 adds none; op8 7 against
// route 9 gives 5, but against route 0 it is no mismatch. V9 gives 0 without op8, 3 for op8 4 on
// route 1, 2 on route 6 and nothing when they agree. An op8 of 0 takes the route's value for V18
// and V9, while R1 leaves it at 0.
const DecorationCase kDecorations[] = {
    {"V18", 0, 1, 0, 0, true, "V18-1", 0},
    {"V18", 0, 4, 0, 7, true, "V18-4", 7},
    {"V18", 0, 5, 0, 0, true, "V18", 0},
    {"V18", 0, 2, 7, 7, true, "V18-2", 7},
    {"V18", 0, 2, 7, 0, true, "V18-2", 7},
    {"V18", 0, 2, 7, 9, true, "V18-5", 7},
    {"V21", 40, 0, 0, 0, true, "V21-G-1", 0},
    {"V15", 40, 0, 0, 1, false, "V15-B-1", 0},
    {"V18", 40, 0, 0, 0, false, "V18-B", 0},
    {"V9", 0, 0, 0, 6, true, "V9-0", 6},
    {"V9", 0, 0, 4, 1, true, "V9-3", 4},
    {"V9", 0, 0, 4, 6, true, "V9-2", 4},
    {"V9", 0, 0, 4, 4, true, "V9", 4},
    {"V11", 0, 0, 0, 0, true, "V11-1", 0},
    {"R1", 0, 0, 0, 6, true, "R1", 0},
    {"A4", 0, 0, 0, 0, true, "A4", 0},
};

TEST(ReportCode, DecorationsByDurationStageAndRoute) {
  for (const DecorationCase& c : kDecorations) {
    // The count is shared by the whole process, so it is reset to keep one row from affecting the
    // next.
    SetGoodCallCount(0);
    CallReportStatistics s;
    s.cs = c.cs;
    s.op8 = c.op8;
    s.op1 = 10;
    // Quality is steered through op4 alone: 10 passes, 0 makes the call bad.
    s.op4 = c.good ? 10 : 0;
    std::int32_t op8 = c.op8;
    bool adapt = false;
    EXPECT_EQ(DecorateReportCode(c.code, c.duration, s, c.route, op8, adapt), c.decorated)
        << c.code << " " << c.duration << " cs " << c.cs << " op8 " << c.op8 << " route " << c.route;
    EXPECT_EQ(op8, c.op8After) << c.decorated;
  }
}

TEST(ReportStartTime, IsTheServicesZone) {
  EXPECT_EQ(FormatReportStartTime(1800000000), "270115000000");
  // Kept eight hours behind UTC: 08:00:00 becomes midnight, and going back another 8 hours and 1
  // second lands on 15:59:59 the day before.
  EXPECT_EQ(FormatReportStartTime(1800000000 - 8 * 3600 - 1), "270114155959");
}

// Billing during a connected call.
TEST(RunningBalance, TwoMinutesTenSecondsAtRate500CostsThreeMinutes) {
  CallSessionRig rig;
  CallSession& call = rig.engine.session;
  call.productNumber = 100005;
  call.runningBalance = 120000;
  call.rate = 500;
  std::string text;
  // Called once for every second, as a running display would, to show that a minute is charged
  // once however often the text is asked for. Charges fall in the minutes starting at 0, 60 and
  // 120, so 120000 - 3 * 500 = 118500.
  for (int elapsed = 0; elapsed <= 130; ++elapsed) {
    text = RunningBalanceText(rig.engine, elapsed);
    if (elapsed == 5) {
      EXPECT_EQ(text, "$11.95");
    } else if (elapsed == 61) {
      EXPECT_EQ(text, "$11.90");
    }
  }
  EXPECT_EQ(call.runningBalance, 118500);
  EXPECT_EQ(text, "$11.85");
}

TEST(RunningBalance, MonthlyMinutesAndUnknownProducts) {
  CallSessionRig rig;
  CallSession& call = rig.engine.session;
  call.productNumber = kMonthlyProductCode;
  call.runningBalance = 300;
  call.rate = 500;
  // A monthly product loses one minute per minute, 300 to 299, and the rate of 500 plays no part.
  EXPECT_EQ(RunningBalanceText(rig.engine, 0), "299 mins");
  // The first minute counts as charged after the call above, so the mark is cleared to let second
  // 0 charge again. The unknown product is then treated as money: 25000 - 500 = 24500, or $2.45.
  SetMinuteCharged(false);
  call.productNumber = 999;
  call.runningBalance = 25000;
  EXPECT_EQ(RunningBalanceText(rig.engine, 0), "$2.45");
}

TEST(RunningBalance, ANewCallIsChargedItsFirstMinute) {
  CallSessionRig rig;
  rig.tarq.billingProduct = 100005;
  rig.tarq.rate = 500;
  rig.Dial("1", "4155551234");
  rig.handlers->OnCallStatus(2);
  rig.handlers->OnCallStatus(4);
  RunningBalanceText(rig.engine, 62);  // the last call ended two seconds into a minute
  rig.handlers->OnCallStatus(5);
  rig.handlers->OnCallStatus(1);
  rig.Dial("1", "4155551234");
  rig.handlers->OnCallStatus(2);
  rig.handlers->OnCallStatus(4);
  // The new call starts from the fetched 120000 and pays 500 at once. A charged mark left over
  // from the first call would show $12.00, and a balance carried over would show less than $11.95.
  EXPECT_EQ(RunningBalanceText(rig.engine, 0), "$11.95");
}

// `callProduct` is the session's product and `engineProduct` the one the engine bills; they differ
// in one row to show which of them each text depends on.
struct BillingCase {
  const char* name;
  std::int32_t callProduct;
  std::uint32_t engineProduct;
  std::uint32_t secondsLeft;
  std::uint32_t rate;
  const char* plan;
  const char* timeAvailable;
};

// Prepaid time is balance over rate, 120000 / 500 = 240, not the engine's 3600 / 60; a zero rate
// leaves the balance undivided. Product 777 has no balance, so the engine's seconds are used: 6000
// / 60 = 100. The plan name follows the engine's product.
const BillingCase kBilling[] = {
    {"prepaid from the balance and rate", 100005, 100005, 3600, 500, "QuorvinPrepaid",
     "240 mins ($0.050/min)"},
    {"prepaid without a rate", 100005, 100005, 3600, 0, "QuorvinPrepaid", "120000 mins ($0.000/min)"},
    {"monthly minutes from the balance", 100002, 100002, 60000, 0, "QuorvinMonthly", "300 mins"},
    {"monthly minutes from the engine", 777, 100002, 6000, 0, "QuorvinMonthly", "100 mins"},
    {"unknown product", 777, 777, 600, 500, "Unknown", "10 mins ($0.050/min)"},
};

TEST(RefreshBillingInfo, TimeAvailableAndCallingPlan) {
  for (const BillingCase& c : kBilling) {
    CallSessionRig rig;
    rig.engine.session.productNumber = c.callProduct;
    rig.tarq.billingProduct = c.engineProduct;
    rig.tarq.secondsLeft = c.secondsLeft;
    rig.tarq.rate = c.rate;
    rig.tarq.origination = "Here";
    rig.tarq.destination = "There";
    AccountRecord record;
    RefreshBillingInfo(rig.engine, record, true);
    EXPECT_EQ(record.texts.callingPlan, c.plan) << c.name;
    EXPECT_EQ(record.texts.timeAvailable, c.timeAvailable) << c.name;
    EXPECT_EQ(record.texts.userName, "demo") << c.name;
    EXPECT_EQ(record.texts.destination, "There") << c.name;
    EXPECT_EQ(rig.engine.session.billingText, "There") << c.name;
    EXPECT_EQ(rig.engine.session.rate, c.rate) << c.name;
  }
}

TEST(RefreshBillingInfo, WithoutRefreshTheRunningBalanceStays) {
  CallSessionRig rig;
  rig.engine.session.productNumber = 100005;
  rig.engine.session.runningBalance = 50000;
  rig.tarq.billingProduct = 100005;
  rig.tarq.rate = 500;
  AccountRecord record;
  RefreshBillingInfo(rig.engine, record, false);
  // The rig empties the request list when it is built, so an empty list proves that no balance was
  // fetched. The time then comes from the session's own 50000 / 500 = 100 minutes, not from the
  // service's 120000.
  EXPECT_TRUE(rig.service->paths.empty());
  EXPECT_EQ(record.texts.timeAvailable, "100 mins ($0.050/min)");
}

}  // namespace
}  // namespace qv::testing
