// engine_incoming_test.cpp  calls into the engine from a sipp caller: the offer and its
// caller, answering, refusing with 486 and calling out right after, a waiting call, and the
// ring on the sound server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_harness.h"

namespace qv::testing {
namespace {

using namespace std::chrono_literals;

// Points the engine at the demo gateway for calls out.
void UseGateway(LoadedEngine& engine) {
  engine->put_networkType(0);
  engine->put_tarqGateKeeper(kLoopback, GatewayPort("QV_GATEWAY_PORT"));
  engine->put_billingInfo("demo", "demo1234", 100001);
}

std::string OfferedCaller(EventRecorder& events) {
  for (const auto& e : events.Events()) {
    if (e.event == kTarqEventIncomingCall && e.value1 == 1) return e.text;
  }
  return "<no offer>";
}

TEST(EngineIncomingTest, AnAnsweredCallConnectsUntilTheCallerHangsUp) {
  UseGatewaySound();
  LoadedEngine engine;
  EventRecorder& events = EventRecorder::Instance();
  const std::uint16_t port = UnusedUdpPort();
  engine->put_CallWait(1, 0, port);
  SippCaller caller(port);
  ASSERT_TRUE(events.WaitFor(CallOffered, 10s));
  engine->Answer(1);
  ASSERT_TRUE(events.WaitForStatus(4, 10s));
  ASSERT_TRUE(events.WaitForStatus(1, 15s));
  EXPECT_EQ(events.Statuses(), (std::vector<std::uint32_t>{3, 4, 5, 1}));
  EXPECT_EQ(events.FirstError(), 0u);
  EXPECT_EQ(caller.Wait(), 0) << "sipp saw the call go wrong";
  // Its billing is its own: nothing of an earlier call, the caller as origination.
  std::uint32_t seconds = 1, product = 1, rate = 1;
  char origination[65] = "x", destination[65] = "x";
  engine->get_billingInfo(&seconds, &product, origination, &rate, destination);
  EXPECT_EQ(product, 0u);
  EXPECT_STREQ(origination, "15550001111");
  EXPECT_STREQ(destination, "");
}

TEST(EngineIncomingTest, TheOfferCarriesTheCallerAndTheRingReachesTheSoundServer) {
  UseGatewaySound();
  LoadedEngine engine;
  EventRecorder& events = EventRecorder::Instance();
  const std::uint16_t port = UnusedUdpPort();
  engine->put_CallWait(1, 0, port);
  engine->put_networkBandwidth(1, 0, 0);  // the program's default "BANDWIDTH"
  ASSERT_EQ(PlayingStreams(), "") << "nothing plays before";
  SippCaller caller(port);
  ASSERT_TRUE(events.WaitFor(CallOffered, 10s));
  EXPECT_EQ(OfferedCaller(events), "15550001111");
  EXPECT_TRUE(SomethingPlays(3s)) << "the ring reached no sink";
  EXPECT_FALSE(events.TraceContains("missing sound")) << "the bundled ring is used";
  engine->Answer(2);
  EXPECT_EQ(caller.Wait(), 0) << "sipp saw the call go wrong";
}

TEST(EngineIncomingTest, ACallerGivingUpWithdrawsTheOffer) {
  UseGatewaySound();
  // engine.rc moves the program's fixed port to one of this test's own.
  const std::uint16_t port = UnusedUdpPort();
  LoadedEngine engine("[qvusvscp]\nlisten_port=" + std::to_string(port) + "\n");
  EventRecorder& events = EventRecorder::Instance();
  engine->put_CallWait(1, 0, 8182);
  EXPECT_TRUE(events.TraceContains("incoming calls on UDP port " + std::to_string(port)));
  SippCaller caller(port, "incoming_cancel_uac.xml");
  ASSERT_TRUE(events.WaitFor(CallOffered, 10s));
  EXPECT_EQ(OfferedCaller(events), "15550002222");
  ASSERT_TRUE(events.WaitFor(OfferWithdrawn, 10s)) << "the program is never told";
  EXPECT_EQ(caller.Wait(), 0) << "sipp saw the call go wrong";
  // A late answer finds nothing to take.
  engine->Answer(1);
  EXPECT_TRUE(events.Statuses().empty());
}

TEST(EngineIncomingTest, ARefusedCallGetsBusyHereAndACallOutRightAfterConnects) {
  UseGatewaySound();
  LoadedEngine engine;
  EventRecorder& events = EventRecorder::Instance();
  const std::uint16_t port = UnusedUdpPort();
  engine->put_CallWait(1, 0, port);
  UseGateway(engine);
  {
    SippCaller caller(port);
    ASSERT_TRUE(events.WaitFor(CallOffered, 10s));
    engine->Answer(2);
    // incoming_uac.xml takes no other refusal than 486.
    EXPECT_EQ(caller.Wait(), 0) << "the refusal was not 486 Busy Here";
  }
  events.Clear();
  ASSERT_EQ(engine->Dial("4420123456", 0, 1), 0);
  ASSERT_TRUE(events.WaitForStatus(4, 10s)) << "the call out did not connect";
  EXPECT_EQ(events.FirstError(), 0u);
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s));
}

TEST(EngineIncomingTest, AnsweringAWaitingCallEndsTheCurrentOneAndTakesTheNew) {
  UseGatewaySound();
  LoadedEngine engine;
  EventRecorder& events = EventRecorder::Instance();
  const std::uint16_t port = UnusedUdpPort();
  engine->put_CallWait(1, 0, port);
  UseGateway(engine);
  ASSERT_EQ(engine->Dial("4420123456", 0, 1), 0);
  ASSERT_TRUE(events.WaitForStatus(4, 10s));

  SippCaller caller(port);
  ASSERT_TRUE(events.WaitFor(
      CallOffered,
      10s))
      << "a call waiting is offered during the call";
  events.Clear();
  engine->Answer(1);
  // The first call ends (5, 1), then the waiting one connects (4) and its caller hangs up.
  ASSERT_TRUE(events.WaitFor(
      [](const auto& all) {
        std::vector<std::uint32_t> statuses;
        for (const auto& e : all) {
          if (e.event == kTarqEventCallStatus) statuses.push_back(e.value1);
        }
        return statuses.size() >= 3 && statuses[0] == 5 && statuses[1] == 1 &&
               std::find(statuses.begin() + 2, statuses.end(), 4u) != statuses.end();
      },
      10s))
      << ::testing::PrintToString(events.Statuses());
  EXPECT_EQ(caller.Wait(), 0) << "the waiting caller was answered and talked";
}

}  // namespace
}  // namespace qv::testing
