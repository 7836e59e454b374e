// engine_fault_test.cpp  peers that die, lie or flood: a gateway killed in a call, a SIP
// trunk's proxy with a digest challenge in front of a G.711-only far end, gateways that
// misbehave, and calls from hosts that are not the gateway. Every call ends with its
// error (or none) before states 5 and 1, and the engine takes the next call.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "engine_harness.h"

namespace qv::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kUser = "demo";
constexpr const char* kPassword = "demo1234";

class EngineFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { UseGatewaySound(); }

  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& e : events.Events()) {
      if (e.event == kTarqEventTrace) std::cerr << "trace: " << e.text << "\n";
    }
  }

  void Dial(LoadedEngine& engine, std::uint16_t port) {
    engine->put_networkType(0);
    engine->put_tarqGateKeeper(kLoopback, port);
    engine->put_billingInfo(kUser, kPassword, 100001);
    ASSERT_EQ(engine->Dial("4420123456", 0, 2), 0);
  }

  // The call's statuses end with exactly one 5 and then 1, an error (if any) before them.
  void ExpectSoundEnd(std::uint32_t error) {
    const std::vector<std::uint32_t> statuses = events.Statuses();
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[statuses.size() - 2], 5u);
    EXPECT_EQ(statuses.back(), 1u);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 5u), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 1u), 1);
    EXPECT_EQ(events.FirstError(), error);
    const auto all = events.Events();
    std::size_t errorAt = all.size(), endAt = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].event == kTarqEventCallError && errorAt == all.size()) errorAt = i;
      if (all[i].event == kTarqEventCallStatus && all[i].value1 == 5) endAt = i;
    }
    if (error != 0) {
      EXPECT_LT(errorAt, endAt) << "the error comes before the end";
    }
  }

  bool Reached(std::uint32_t status) {
    for (std::uint32_t s : events.Statuses()) {
      if (s == status) return true;
    }
    return false;
  }

  // The statistics of the call (event 4), empty when none came.
  std::vector<std::uint32_t> Statistics() {
    std::vector<std::uint32_t> statistics;
    for (const auto& e : events.Events()) {
      if (e.event == kTarqEventStatistics) statistics = e.statistics;
    }
    return statistics;
  }

  // A call to the demo gateway connects and ends: the engine is free again.
  void ExpectNextCallWorks(LoadedEngine& engine) {
    events.Clear();
    Dial(engine, GatewayPort("QV_GATEWAY_PORT"));
    ASSERT_TRUE(events.WaitForStatus(4, 10s)) << "the next call did not connect";
    engine->Hangup();
    ASSERT_TRUE(events.WaitForStatus(1, 10s));
  }

  EventRecorder& events = EventRecorder::Instance();
};

// With the engine's own settings (no RTP for media_timeout_s = 7 s, then the 2 s release
// grace for the BYE nobody answers), the call ends well within 15 s.
TEST_F(EngineFaultTest, ACallWhoseGatewayIsKilledEndsWithinFifteenSeconds) {
  LoadedEngine engine;
  SippGateway gateway("far_end.xml", {"-key", "pt", "0", "-key", "codec", "PCMU/8000"});
  Dial(engine, gateway.port());
  ASSERT_TRUE(events.WaitForStatus(4, 10s)) << "the call did not connect";
  std::this_thread::sleep_for(1s);
  gateway.Kill();
  const auto killed = Clock::now();
  ASSERT_TRUE(events.WaitForStatus(1, 15s)) << "the call outlived its gateway";
  std::cout << "ended "
            << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed).count()
            << " ms after the kill\n";
  EXPECT_EQ(events.Statuses(), (std::vector<std::uint32_t>{2, 3, 4, 5, 1}));
  ExpectSoundEnd(4);  // call ended [V5]
  const std::vector<std::uint32_t> statistics = Statistics();
  ASSERT_FALSE(statistics.empty()) << "the call report needs the call's statistics";
  EXPECT_GT(statistics[2], 10u) << "packets received before the kill";
  ExpectNextCallWorks(engine);
}

struct TrunkCase {
  const char* name;
  std::int32_t bandwidth;  // the program's "BANDWIDTH"
  const char* payload;     // what the far end answers with
  const char* codec;
  std::uint32_t error;     // 0: the call connects on that payload
};

// A SIP trunk as most are: a proxy that challenges the INVITE with 407 and relays to a far
// end that takes G.711 only.
TEST_F(EngineFaultTest, ATrunksProxyAndItsG711FarEndCarryTheCallAtEverySpeed) {
  const TrunkCase cases[] = {
      {"dial-up modem, PCMU", 0, "0", "PCMU/8000", 0},
      {"default speed, PCMA", 1, "8", "PCMA/8000", 0},
      {"cable, PCMU", 2, "0", "PCMU/8000", 0},
      {"local network, a codec we do not have", 3, "96", "X-QV-NONE/8000", 111},
  };
  LoadedEngine engine;
  for (const TrunkCase& c : cases) {
    SCOPED_TRACE(c.name);
    events.Clear();
    SippGateway farEnd("far_end.xml", {"-key", "pt", c.payload, "-key", "codec", c.codec});
    DigestProxy proxy(farEnd.port(), kUser, kPassword);
    engine->put_networkBandwidth(c.bandwidth, 0, 0);
    Dial(engine, proxy.port());
    if (c.error == 0) {
      ASSERT_TRUE(events.WaitForStatus(4, 10s)) << "not connected; proxy:\n" << proxy.Log();
      std::this_thread::sleep_for(1s);
      engine->Hangup();
      ASSERT_TRUE(events.WaitForStatus(1, 10s));
      ExpectSoundEnd(0);
      const std::vector<std::uint32_t> statistics = Statistics();
      ASSERT_FALSE(statistics.empty());
      EXPECT_EQ(statistics[1], static_cast<std::uint32_t>(std::stoi(c.payload)));
      EXPECT_GT(statistics[2], 10u) << "the far end's echo came back through the call";
    } else {
      ASSERT_TRUE(events.WaitForStatus(1, 10s)) << "proxy:\n" << proxy.Log();
      EXPECT_FALSE(Reached(4)) << "media that cannot be used is no connected call";
      ExpectSoundEnd(c.error);
    }
    const std::string log = proxy.Log();
    EXPECT_NE(log.find("INVITE challenged"), std::string::npos) << log;
    EXPECT_NE(log.find("INVITE authorised"), std::string::npos) << log;
  }
  ExpectNextCallWorks(engine);
}

enum class Then {
  kHangUpWhenRinging,  // the user gives up while it rings
  kWait,               // the gateway's doing ends the call
  kHangUpWhenFlooded,  // the call survives the flood; the user hangs up
};

struct MisbehaviourCase {
  const char* name;
  const char* scenario;
  std::vector<std::string> options;
  Then then;
  int connects;         // 1 yes, 0 no, -1 either (a race the gateway runs)
  std::uint32_t error;  // ~0u: any error but none
};

constexpr std::uint32_t kSomeError = ~0u;

TEST_F(EngineFaultTest, AMisbehavingGatewayLeavesTheEngineIdleAndReadyForTheNextCall) {
  const MisbehaviourCase cases[] = {
      {"180 and then nothing", "ring_then_silence.xml", {}, Then::kHangUpWhenRinging, 0, 0},
      {"200 OK without SDP", "answer_without_sdp.xml", {}, Then::kWait, 0, kSomeError},
      {"200 OK with only a codec we do not offer", "far_end.xml",
       {"-key", "pt", "97", "-key", "codec", "X-QV-NONE/8000"}, Then::kWait, 0, 111},
      {"malformed final response", "malformed_final.xml", {}, Then::kWait, 0, kSomeError},
      {"BYE before the ACK", "bye_before_ack.xml", {}, Then::kWait, -1, 0},
      {"a flood of re-INVITEs", "reinvite_flood.xml", {"-set", "floods", "25"},
       Then::kHangUpWhenFlooded, 1, 0},
  };
  // A gateway that says nothing readable is given up after 3 s here (15 s by default).
  LoadedEngine engine("[qvusvscp]\nresponse_timeout_ms=3000\n");
  for (const MisbehaviourCase& c : cases) {
    SCOPED_TRACE(c.name);
    events.Clear();
    SippGateway gateway(c.scenario, c.options);
    Dial(engine, gateway.port());
    switch (c.then) {
      case Then::kHangUpWhenRinging:
        ASSERT_TRUE(events.WaitForStatus(3, 10s)) << "it did not ring";
        engine->Hangup();
        ASSERT_TRUE(events.WaitForStatus(1, 6s)) << "the hang-up did not end the call";
        break;
      case Then::kWait:
        ASSERT_TRUE(events.WaitForStatus(1, 12s)) << "the call did not end";
        break;
      case Then::kHangUpWhenFlooded:
        ASSERT_TRUE(events.WaitForStatus(4, 10s));
        // On loopback the flood is over in well under a second; sipp then waits for the
        // BYE, and the call must still stand.
        std::this_thread::sleep_for(3s);
        EXPECT_FALSE(Reached(5)) << "the flood ended the call";
        engine->Hangup();
        ASSERT_TRUE(events.WaitForStatus(1, 10s));
        EXPECT_EQ(gateway.Wait(), 0) << "sipp saw a re-INVITE go unanswered";
        break;
    }
    if (c.connects >= 0) {
      EXPECT_EQ(Reached(4), c.connects == 1);
    }
    if (c.error == kSomeError) {
      EXPECT_NE(events.FirstError(), 0u) << "the user is told why";
      ExpectSoundEnd(events.FirstError());
    } else {
      ExpectSoundEnd(c.error);
    }
  }
  ExpectNextCallWorks(engine);
}

// Calls come in only from the gateway: another host's INVITE gets 403 and no ring, while
// idle and during a call, and the gateway's own still rings.
TEST_F(EngineFaultTest, ACallFromAHostThatIsNotTheGatewayIsRefusedWithoutARing) {
  LoadedEngine engine;
  const std::uint16_t port = UnusedUdpPort();
  engine->put_CallWait(1, 0, port);
  engine->put_networkType(0);
  engine->put_tarqGateKeeper(kLoopback, GatewayPort("QV_GATEWAY_PORT"));
  engine->put_billingInfo(kUser, kPassword, 100001);

  EXPECT_EQ(StartSippCaller("stranger_uac.xml", port, "127.0.0.2")->Wait(), 0)
      << "the stranger's INVITE was not refused with 403";
  EXPECT_FALSE(CallOffered(events.Events())) << "rang for a stranger while idle";
  EXPECT_TRUE(events.TraceContains("refused: not the gateway"));

  ASSERT_EQ(engine->Dial("4420123456", 0, 2), 0);
  ASSERT_TRUE(events.WaitForStatus(4, 10s));
  EXPECT_EQ(StartSippCaller("stranger_uac.xml", port, "127.0.0.2")->Wait(), 0)
      << "the stranger's INVITE during a call was not refused with 403";
  EXPECT_FALSE(CallOffered(events.Events())) << "rang for a stranger during a call";
  EXPECT_FALSE(Reached(5)) << "the stranger ended the call";
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s));

  events.Clear();
  SippCaller gateway(port);
  ASSERT_TRUE(events.WaitFor(CallOffered, 10s)) << "the gateway's own call must still ring";
  engine->Answer(2);
  EXPECT_EQ(gateway.Wait(), 0);
}

}  // namespace
}  // namespace qv::testing
