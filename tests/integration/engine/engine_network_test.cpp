// engine_network_test.cpp  gatekeeper and reflector checks, NAT detection against stund,
// and calls into the engine from a sipp client.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine_harness.h"

namespace qv::testing {
namespace {

using namespace std::chrono_literals;

TEST(EngineNetworkTest, GatekeeperAndReflectorChecksAnswerOnlyForLivePeers) {
  LoadedEngine engine;
  const std::uint16_t dead = UnusedUdpPort();
  EXPECT_EQ(engine->check_tarqGateKeeper(kLoopback, GatewayPort("QV_GATEWAY_PORT")), 0);
  EXPECT_NE(engine->check_tarqGateKeeper(kLoopback, dead), 0);
  EXPECT_EQ(engine->check_reflectorGateKeeper(kLoopback, GatewayPort("QV_STUN_PORT")), 0);
  EXPECT_NE(engine->check_reflectorGateKeeper(kLoopback, dead), 0);
  // A SIP server is no STUN server and the other way round.
  EXPECT_NE(engine->check_reflectorGateKeeper(kLoopback, GatewayPort("QV_GATEWAY_PORT")), 0);
}

// Polls as the program does: non-zero while the detection runs.
std::int32_t Detect(LoadedEngine& engine, std::uint16_t port) {
  EXPECT_EQ(engine->check_networkType(kLoopback, kLoopback2, port), 0);
  std::int32_t type = -1;
  for (int i = 0; i < 200 && engine->get_networkType(&type) != 0; ++i) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(engine->get_networkType(&type), 0) << "the detection did not end";
  return type;
}

TEST(EngineNetworkTest, DetectionAgainstStundOnLoopbackFindsAnOpenNetwork) {
  LoadedEngine engine;
  EXPECT_EQ(Detect(engine, GatewayPort("QV_STUN_PORT")), 0);
}

TEST(EngineNetworkTest, DetectionWithoutStunButWithTcpFindsUdpBlocked) {
  LoadedEngine engine;
  // Nothing answers STUN there, while TCP to that port is refused (an answer).
  EXPECT_EQ(Detect(engine, UnusedUdpPort()), 3);
}

// Runs sipp's incoming-call scenario against the engine; returns sipp's exit status.
class SippCaller {
 public:
  explicit SippCaller(std::uint16_t enginePort) {
    const std::string scenario = GatewayEnvironment().count("QV_GATEWAY_DIR")
                                     ? GatewayEnvironment().at("QV_GATEWAY_DIR")
                                     : std::string(QV_GATEWAY_SOURCE_DIR);
    const std::string target = "127.0.0.1:" + std::to_string(enginePort);
    const std::string local = std::to_string(UnusedUdpPort());
    const std::string media = std::to_string(UnusedUdpPort());
    pid_ = ::fork();
    if (pid_ == 0) {
      // sipp repaints its screen on stdout.
      if (std::FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
      ::execlp("sipp", "sipp", "-sf", (scenario + "/incoming_uac.xml").c_str(), target.c_str(),
               "-i", "127.0.0.1", "-p", local.c_str(), "-mp", media.c_str(), "-m", "1", "-nostdin",
               "-timeout", "30", "-timeout_error", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_;
};

TEST(EngineNetworkTest, IncomingCallIsOfferedAndAnswerConnectsOrRejects) {
  UseGatewaySound();
  LoadedEngine engine;
  EventRecorder& events = EventRecorder::Instance();
  const std::uint16_t port = UnusedUdpPort();
  engine->put_CallWait(1, 0, port);

  // Answer (1): connected, then the caller hangs up.
  {
    SippCaller caller(port);
    ASSERT_TRUE(events.WaitFor(
        [](const auto& all) {
          for (const auto& e : all) {
            if (e.event == kTarqEventIncomingCall && e.value1 == 1) return true;
          }
          return false;
        },
        10s));
    engine->Answer(1);
    ASSERT_TRUE(events.WaitForStatus(4, 10s));
    ASSERT_TRUE(events.WaitForStatus(1, 15s));
    EXPECT_EQ(events.FirstError(), 0u);
    EXPECT_EQ(caller.Wait(), 0) << "sipp saw the call go wrong";
  }

  // Answer (2): refused, never connected.
  events.Clear();
  {
    SippCaller caller(port);
    ASSERT_TRUE(events.WaitFor(
        [](const auto& all) {
          for (const auto& e : all) {
            if (e.event == kTarqEventIncomingCall && e.value1 == 1) return true;
          }
          return false;
        },
        10s));
    engine->Answer(2);
    EXPECT_EQ(caller.Wait(), 0) << "sipp saw the call go wrong";
    for (std::uint32_t status : events.Statuses()) EXPECT_NE(status, 4u);
  }
}

TEST(EngineNetworkTest, AnsweringAWaitingCallEndsTheCurrentOneAndTakesTheNew) {
  UseGatewaySound();
  LoadedEngine engine;
  EventRecorder& events = EventRecorder::Instance();
  const std::uint16_t port = UnusedUdpPort();
  engine->put_CallWait(1, 0, port);
  engine->put_networkType(0);
  engine->put_tarqGateKeeper(kLoopback, GatewayPort("QV_GATEWAY_PORT"));
  engine->put_billingInfo("demo", "demo1234", 100001);
  ASSERT_EQ(engine->Dial("4420123456", 0, 1), 0);
  ASSERT_TRUE(events.WaitForStatus(4, 10s));

  SippCaller caller(port);
  ASSERT_TRUE(events.WaitFor(
      [](const auto& all) {
        for (const auto& e : all) {
          if (e.event == kTarqEventIncomingCall && e.value1 == 1) return true;
        }
        return false;
      },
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
