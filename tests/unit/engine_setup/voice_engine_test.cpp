// voice_engine_test.cpp  sign-in, gatekeeper choice and switching, network and audio
// settings, and the pass-throughs of the VoiceEngine over a scripted engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/string_table.h"
#include "engine_setup_fixture.h"
#include "service/service_client.h"
#include "settings/profile.h"

namespace qv::testing {
namespace {

// Drives a VoiceEngine through sign-in, gatekeeper choice, settings and calls, and compares the
// exact calls that reach a scripted engine. A test builds an EngineSetup, fills the profile,
// server lists and sets of answering addresses, runs an operation, then reads the recorded calls,
// the trace lines or the profile. Sign-in has to come before the tests that switch gatekeepers,
// because it sets the entry in use from which a switch goes on. Many tests clear the recorded
// calls first, so that set-up calls stay out of the comparison.
std::string Hex(const char* dotted) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", Address(dotted));
  return text;
}

// Builds the line the scripted engine records for a put call: eight hex digits for the address,
// then the port in decimal, as in "put_tarqGateKeeper 00000000 0" for an empty list.
std::string Put(const char* kind, const char* dotted, int port) {
  return std::string("put_") + kind + "GateKeeper " + Hex(dotted) + " " + std::to_string(port);
}

// Counts lines that contain the text, not occurrences: a line holding it twice still adds one.
std::size_t CountLines(const std::vector<std::string>& lines, const std::string& part) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
    return l.find(part) != std::string::npos;
  }));
}

TEST(VoiceEngineLife, CreateInitialisesTheEngineAndDeleteShutsItDown) {
  EngineSetup setup;
  EXPECT_EQ(setup.journal, (std::vector<std::string>{"put_eventCallback", "Initialize"}));
  EXPECT_EQ(setup.engine->GetCallState(), 1);
  // The scripted engine's own list must not be read after this, so the test uses the journal,
  // which belongs to the setup. The library is closed last, after Shutdown.
  setup.engine.reset();
  EXPECT_EQ(setup.journal, (std::vector<std::string>{"put_eventCallback", "Initialize",
                                                     "Shutdown", "stCloseTarq"}));
}

// An engine library that takes its time: its start waits (bounded) until the service part
// of the sign-in has run, which happens only when the start does not hold up the sign-in.
class SlowStartSource : public EngineInstanceSource {
 public:
  CTarqWrapper* Create() override {
    std::unique_lock lock(mutex);
    startedAfterSignIn =
        changed.wait_for(lock, std::chrono::seconds(5), [this] { return signedIn; });
    return nullptr;
  }
  void Close() override {}
  void SignedIn() {
    {
      std::lock_guard lock(mutex);
      signedIn = true;
    }
    changed.notify_all();
  }

  std::mutex mutex;
  std::condition_variable changed;
  bool signedIn = false;
  bool startedAfterSignIn = false;
};

TEST(VoiceEngineLife, TheServiceSignInRunsWhileTheEngineStarts) {
  TempProfile temp;
  RecordedBoxes boxes;
  auto source = std::make_unique<SlowStartSource>();
  SlowStartSource* slow = source.get();
  VoiceEngine::Parts parts;
  parts.profile = &temp.profile;
  parts.boxes = &boxes;
  parts.engineSource = std::move(source);
  parts.serviceSignIn = [slow](ServiceClient&, HostList&, MessageBoxes&, const SignInDetails&) {
    slow->SignedIn();
    return 1;
  };
  parts.hostFilePath = temp.folder + "/no-such-qvhost.cfg";
  VoiceEngine voice(std::move(parts));
  EXPECT_EQ(voice.SignIn(0, "host", "demo", "secret"), 1);
  EXPECT_EQ(voice.engine(), nullptr);  // waits for the start
  std::lock_guard lock(slow->mutex);
  EXPECT_TRUE(slow->startedAfterSignIn);
}

// One sign-in: the lists, the addresses that answer, and the check calls, put calls and failure
// lines expected from them.
struct SelectionCase {
  const char* name;
  int useQvCall;
  std::vector<ServerSpec> reflectors, gatekeepers;
  std::set<std::uint32_t> liveReflectors, liveGatekeepers;
  std::vector<std::string> checks;  // check calls, in order
  // The full put lines. One of each kind is expected even where no entry answers or a list is
  // empty.
  std::string reflectorPut, gatekeeperPut;
  std::size_t rgkFailLines, tgkFailLines;
};

TEST(VoiceEngineGatekeepers, SignInChoosesTheFirstAnsweringEntryOfEachList) {
  const SelectionCase cases[] = {
      {"first answers",
       0,
       {{"10.0.0.1", 3478}, {"10.0.0.2", 3478}},
       {{"10.0.1.1", 5060}},
       {Address("10.0.0.1")},
       {Address("10.0.1.1")},
       {"check_reflectorGateKeeper " + Hex("10.0.0.1") + " 3478",
        "check_tarqGateKeeper " + Hex("10.0.1.1") + " 5060"},
       Put("reflector", "10.0.0.1", 3478),
       Put("tarq", "10.0.1.1", 5060),
       0,
       0},
      {"a dead entry is skipped with one line",
       0,
       {{"10.0.0.1", 3478}, {"10.0.0.2", 3479}},
       {{"10.0.1.1", 5060}, {"10.0.1.2", 5070}},
       {Address("10.0.0.2")},
       {Address("10.0.1.2")},
       {"check_reflectorGateKeeper " + Hex("10.0.0.1") + " 3478",
        "check_reflectorGateKeeper " + Hex("10.0.0.2") + " 3479",
        "check_tarqGateKeeper " + Hex("10.0.1.1") + " 5060",
        "check_tarqGateKeeper " + Hex("10.0.1.2") + " 5070"},
       Put("reflector", "10.0.0.2", 3479),
       Put("tarq", "10.0.1.2", 5070),
       1,
       1},
      {"none answers: the last entry, one line each",
       0,
       {{"10.0.0.1", 1}, {"10.0.0.2", 2}, {"10.0.0.3", 3}},
       {{"10.0.1.1", 5060}},
       {},
       {Address("10.0.1.1")},
       {"check_reflectorGateKeeper " + Hex("10.0.0.1") + " 1",
        "check_reflectorGateKeeper " + Hex("10.0.0.2") + " 2",
        "check_reflectorGateKeeper " + Hex("10.0.0.3") + " 3",
        "check_tarqGateKeeper " + Hex("10.0.1.1") + " 5060"},
       Put("reflector", "10.0.0.3", 3),
       Put("tarq", "10.0.1.1", 5060),
       3,
       0},
      {"USE QVCALL skips entries 0 to 2",
       1,
       {{"10.0.0.1", 1}, {"10.0.0.2", 2}, {"10.0.0.3", 3}, {"10.0.0.4", 4}, {"10.0.0.5", 5}},
       {{"10.0.1.1", 1}, {"10.0.1.2", 2}, {"10.0.1.3", 3}, {"10.0.1.4", 4}},
       {Address("10.0.0.1"), Address("10.0.0.5")},
       {Address("10.0.1.1"), Address("10.0.1.4")},
       {"check_reflectorGateKeeper " + Hex("10.0.0.4") + " 4",
        "check_reflectorGateKeeper " + Hex("10.0.0.5") + " 5",
        "check_tarqGateKeeper " + Hex("10.0.1.4") + " 4"},
       Put("reflector", "10.0.0.5", 5),
       Put("tarq", "10.0.1.4", 4),
       1,
       0},
      {"USE QVCALL with short lists: nothing tried, the last entries",
       1,
       {{"10.0.0.1", 1}, {"10.0.0.2", 2}},
       {{"10.0.1.1", 1}, {"10.0.1.2", 2}, {"10.0.1.3", 3}},
       {Address("10.0.0.1")},
       {Address("10.0.1.1")},
       {},
       Put("reflector", "10.0.0.2", 2),
       Put("tarq", "10.0.1.3", 3),
       0,
       0},
      {"empty lists: address 0, port 0", 0, {}, {}, {}, {}, {},
       "put_reflectorGateKeeper 00000000 0", "put_tarqGateKeeper 00000000 0", 0, 0},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new setup for each case, so that the entry in use, the recorded calls and the trace lines
    // start afresh.
    EngineSetup setup;
    setup.temp.profile.SetUseQvCall(c.useQvCall);
    setup.SetServers(c.reflectors, c.gatekeepers);
    setup.scripted->liveReflectors = c.liveReflectors;
    setup.scripted->liveGatekeepers = c.liveGatekeepers;
    // Sign-in succeeds even when no gatekeeper answers or the lists are empty.
    ASSERT_EQ(setup.engine->SignIn(0, "host", "demo", "secret"), 1);
    // The order counts as well: the reflector list is gone through before the gatekeeper list, and
    // checking stops at the first answer.
    EXPECT_EQ(setup.scripted->CallsStartingWith("check_"), c.checks);
    EXPECT_EQ(setup.scripted->CallsStartingWith("put_reflectorGateKeeper"),
              std::vector<std::string>{c.reflectorPut});
    EXPECT_EQ(setup.scripted->CallsStartingWith("put_tarqGateKeeper"),
              std::vector<std::string>{c.gatekeeperPut});
    const auto lines = setup.trace.Lines();
    // One line for each entry that was tried and stayed silent. Entries that were skipped, or that
    // follow the first answer, add none.
    EXPECT_EQ(CountLines(lines, "RGK check fail 0x"), c.rgkFailLines);
    EXPECT_EQ(CountLines(lines, "TGK check fail 0x"), c.tgkFailLines);
  }
}

TEST(VoiceEngineGatekeepers, FailLineNamesAddressAndPortInHex) {
  EngineSetup setup;
  setup.SetServers({{"10.1.2.3", 3478}}, {{"10.0.1.1", 5060}});
  setup.scripted->liveGatekeepers = {Address("10.0.1.1")};
  setup.engine->SignIn(0, "host", "demo", "secret");
  EXPECT_EQ(CountLines(setup.trace.Lines(), "RGK check fail 0xa010203 0xd96"), 1u);
}

// The type and proxy flag before the sign-in, and the type stored afterwards. `engineTold3` says
// whether the engine must hear of type 3 too.
struct NetworkTypeCase {
  const char* name;
  int networkType, useProxy;
  bool reflectorAnswers;
  int typeAfter;
  bool engineTold3;
};

TEST(VoiceEngineGatekeepers, ClosedNetworkBecomesUdpBlockedWhenBothKindsAnswer) {
  const NetworkTypeCase cases[] = {
      {"type 5 without proxy, both answer", 5, 0, true, 3, true},
      {"type 5 with a proxy stays", 5, 1, true, 5, false},
      {"type 5, the reflector is silent", 5, 0, false, 5, false},
      {"type 4 is left alone", 4, 0, true, 4, false},
  };
  for (const NetworkTypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineSetup setup;
    setup.temp.profile.SetNetworkType(c.networkType);
    setup.temp.profile.SetUseProxy(c.useProxy);
    setup.SetServers({{"10.0.0.1", 3478}}, {{"10.0.1.1", 5060}});
    if (c.reflectorAnswers) setup.scripted->liveReflectors = {Address("10.0.0.1")};
    // The gatekeeper answers in all the cases, so what varies is the type, the proxy flag and the
    // reflector.
    setup.scripted->liveGatekeepers = {Address("10.0.1.1")};
    setup.engine->SignIn(0, "host", "demo", "secret");
    EXPECT_EQ(setup.temp.profile.GetNetworkType(), c.typeAfter);
    // The stored type and the engine's must change together, so the put is counted besides the
    // profile check above.
    EXPECT_EQ(setup.scripted->CallsStartingWith("put_networkType 3").size(),
              c.engineTold3 ? 1u : 0u);
  }
}

// One sign-in with a gatekeeper that is silent over TCP, and the type the calls should end up
// with.
struct UdpFallbackCase {
  const char* name;
  int networkType, useProxy;
  bool reflectorAnswers, gatekeeperAnswersOverUdp;
  int typeAfter;                     // "NETWORK TYPE" after the sign-in
  std::vector<std::string> typePuts;  // put_networkType calls, in order
  std::size_t tgkFailLines;
};

TEST(VoiceEngineGatekeepers, AGatekeeperSilentOverTcpButAnsweringOverUdpMovesCallsToUdp) {
  // Type 3 with an answering reflector: the check under type 3 fails and writes one line, type 1
  // is put, the second check answers and 1 is stored. Without a reflector the type tried is 0, and
  // from type 2 it is 0 even though the reflector answers. If the second check fails as well,
  // there are two lines and type 3 is put back.
  const UdpFallbackCase cases[] = {
      {"type 3, reflector answers: NAT (STUN)", 3, 0, true, true, 1,
       {"put_networkType 3", "put_networkType 1"}, 1},
      {"type 3, no reflector: open (no STUN)", 3, 0, false, true, 0,
       {"put_networkType 3", "put_networkType 0"}, 1},
      {"type 2 never gets STUN", 2, 0, true, true, 0,
       {"put_networkType 2", "put_networkType 0"}, 1},
      {"type 4", 4, 0, true, true, 1, {"put_networkType 4", "put_networkType 1"}, 1},
      {"type 5 without a proxy", 5, 0, true, true, 1,
       {"put_networkType 5", "put_networkType 1"}, 1},
      {"type 5 with a proxy stays", 5, 1, true, true, 5, {"put_networkType 5"}, 1},
      {"silent both ways: the type stays", 3, 0, true, false, 3,
       {"put_networkType 3", "put_networkType 1", "put_networkType 3"}, 2},
      {"type 1 is UDP already", 1, 0, true, false, 1, {"put_networkType 1"}, 1},
  };
  for (const UdpFallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineSetup setup;
    setup.temp.profile.SetNetworkType(c.networkType);
    // Stored beside the current type, to show that the fallback changes one and leaves the other.
    setup.temp.profile.SetOrgNetworkType(c.networkType);
    setup.temp.profile.SetUseProxy(c.useProxy);
    setup.SetServers({{"10.0.0.1", 3478}}, {{"10.0.1.1", 5060}});
    if (c.reflectorAnswers) setup.scripted->liveReflectors = {Address("10.0.0.1")};
    // Otherwise the address is in neither set, so the gatekeeper is silent under every type.
    if (c.gatekeeperAnswersOverUdp) setup.scripted->udpOnlyGatekeepers = {Address("10.0.1.1")};
    ASSERT_EQ(setup.engine->SignIn(0, "host", "demo", "secret"), 1);
    EXPECT_EQ(setup.temp.profile.GetNetworkType(), c.typeAfter);
    EXPECT_EQ(setup.temp.profile.GetOrgNetworkType(), c.networkType) << "the detected type stays";
    EXPECT_EQ(setup.scripted->CallsStartingWith("put_networkType"), c.typePuts);
    EXPECT_EQ(setup.scripted->networkType, c.typeAfter) << "the engine keeps the stored type";
    // Handed over once, whether it was checked once or twice, and also when it never answered.
    EXPECT_EQ(setup.scripted->CallsStartingWith("put_tarqGateKeeper"),
              std::vector<std::string>{Put("tarq", "10.0.1.1", 5060)});
    EXPECT_EQ(CountLines(setup.trace.Lines(), "TGK check fail 0x"), c.tgkFailLines);
    // The trace mentions the fallback just when it changed the stored type. A trial that was
    // undone leaves no such line.
    EXPECT_EQ(CountLines(setup.trace.Lines(), "gatekeeper answers over UDP only"),
              c.typeAfter != c.networkType ? 1u : 0u);
  }
}

TEST(VoiceEngineGatekeepers, ASwitchBeforeADialFallsBackToUdpToo) {
  EngineSetup setup;
  setup.SetServers({{"10.0.0.1", 3478}}, {{"10.0.1.1", 5060}, {"10.0.1.2", 5060}});
  setup.scripted->liveReflectors = {Address("10.0.0.1")};
  setup.scripted->liveGatekeepers = {Address("10.0.1.1")};
  setup.scripted->udpOnlyGatekeepers = {Address("10.0.1.2")};
  // Entry 0 answers here, so the sign-in needs no fallback and entry 1 is left for the switch.
  setup.engine->SignIn(0, "host", "demo", "secret");
  // A bad call moved the type to TCP; the gatekeeper that failed is left for the next.
  setup.temp.profile.SetNetworkType(3);
  setup.engine->MarkGatekeeperFailed(GatekeeperKind::kEngine);
  setup.scripted->calls.clear();
  setup.engine->SwitchGatekeeper(GatekeeperKind::kEngine, true);
  // The switch checks no reflector, as the calls below show. That type 1 was chosen and not 0
  // rests on the reflector's answer at sign-in.
  EXPECT_EQ(setup.temp.profile.GetNetworkType(), 1);
  // The stored type goes to the engine before the first check, so that the check runs under the
  // type the call would use. After the change to 1 the same entry is asked again, not the next
  // one.
  EXPECT_EQ(setup.scripted->calls,
            (std::vector<std::string>{"put_networkType 3",
                                      "check_tarqGateKeeper " + Hex("10.0.1.2") + " 5060",
                                      "put_networkType 1",
                                      "check_tarqGateKeeper " + Hex("10.0.1.2") + " 5060",
                                      Put("tarq", "10.0.1.2", 5060)}));
}

TEST(VoiceEngineGatekeepers, SwitchMovesOnAndFallsBackToTheFirstEntry) {
  EngineSetup setup;
  setup.SetServers({{"10.0.0.1", 1}}, {{"10.0.1.1", 1}, {"10.0.1.2", 2}, {"10.0.1.3", 3}});
  setup.scripted->liveReflectors = {Address("10.0.0.1")};
  setup.scripted->liveGatekeepers = {Address("10.0.1.1"), Address("10.0.1.3")};
  setup.engine->SignIn(0, "host", "demo", "secret");
  // Sign-in stopped at entry 0, so the switch below has to start at entry 1.
  ASSERT_EQ(setup.engine->gatekeeperIndex(GatekeeperKind::kEngine), 0);

  setup.engine->MarkGatekeeperFailed(GatekeeperKind::kEngine);
  ASSERT_TRUE(setup.engine->GatekeeperFailed(GatekeeperKind::kEngine));
  setup.scripted->calls.clear();
  setup.engine->SwitchGatekeeper(GatekeeperKind::kEngine, true);
  // The switch clears the failure mark, so a later call does not take the new entry for a failed
  // one.
  EXPECT_FALSE(setup.engine->GatekeeperFailed(GatekeeperKind::kEngine));
  EXPECT_EQ(setup.scripted->calls,
            (std::vector<std::string>{"put_networkType 0",
                                      "check_tarqGateKeeper " + Hex("10.0.1.2") + " 2",
                                      "check_tarqGateKeeper " + Hex("10.0.1.3") + " 3",
                                      Put("tarq", "10.0.1.3", 3)}));
  EXPECT_EQ(setup.engine->gatekeeperIndex(GatekeeperKind::kEngine), 2);

  // Past the end nothing answers: entry 0 is handed over unchecked.
  setup.scripted->calls.clear();
  // Entry 2 is the last of three, so "next" points past the end and there is nothing to check.
  setup.engine->SwitchGatekeeper(GatekeeperKind::kEngine, true);
  EXPECT_EQ(setup.scripted->calls,
            (std::vector<std::string>{"put_networkType 0", Put("tarq", "10.0.1.1", 1)}));
  EXPECT_EQ(setup.engine->gatekeeperIndex(GatekeeperKind::kEngine), 0);

  // Without "next" the entry in use is tried again first.
  setup.scripted->calls.clear();
  setup.engine->SwitchGatekeeper(GatekeeperKind::kReflector, false);
  // A reflector switch does not put the network type again, unlike the engine switches above.
  EXPECT_EQ(setup.scripted->calls,
            (std::vector<std::string>{"check_reflectorGateKeeper " + Hex("10.0.0.1") + " 1",
                                      Put("reflector", "10.0.0.1", 1)}));
}

TEST(VoiceEngineSignIn, ServicePartRunsOnceAndAFailureTouchesNoEngine) {
  EngineSetup setup;
  setup.SetServers({{"10.0.0.1", 1}}, {{"10.0.1.1", 1}});
  setup.serviceResult = 0;
  EXPECT_EQ(setup.engine->SignIn(0, "host", "demo", "secret"), 0);
  EXPECT_FALSE(setup.engine->signedIn());
  // Neither the gatekeeper checks nor the call waiting call may happen after a refused sign-in.
  EXPECT_TRUE(setup.scripted->CallsStartingWith("check_").empty());
  EXPECT_TRUE(setup.scripted->CallsStartingWith("put_CallWait").empty());

  setup.serviceResult = 1;
  setup.temp.profile.SetCallWait(1);
  EXPECT_EQ(setup.engine->SignIn(0, "host", "demo", "secret"), 1);
  EXPECT_TRUE(setup.engine->signedIn());
  EXPECT_EQ(setup.engine->AccountPassword(), "secret");
  // Call waiting goes over with port 8182 when it is on. When it is off, as at the end of this
  // test, all three numbers are 0.
  EXPECT_EQ(setup.scripted->CallsStartingWith("put_CallWait"),
            std::vector<std::string>{"put_CallWait 1 0 8182"});

  // Signed in: a second pass skips the service but chooses gatekeepers again.
  setup.temp.profile.SetCallWait(0);
  EXPECT_EQ(setup.engine->SignIn(0, "host", "demo", "secret"), 1);
  // Two service calls for three sign-ins: the refused one and the one that succeeded. The third
  // found the account already signed in.
  EXPECT_EQ(setup.serviceSignIns, 2);
  EXPECT_EQ(setup.scripted->CallsStartingWith("put_CallWait").back(), "put_CallWait 0 0 0");
}

TEST(VoiceEngineWithoutEngine, EveryOperationIsANoOpAndSignInStillSucceeds) {
  EngineSetup setup(false);
  EXPECT_EQ(setup.engine->engine(), nullptr);
  EXPECT_EQ(setup.engine->SignIn(0, "host", "demo", "secret"), 1);
  setup.engine->SetPlayVolume(777);
  // With no engine to ask, the volume that was set is what comes back, while the record volume,
  // never set, reads 0.
  EXPECT_EQ(setup.engine->GetPlayVolume(), 777);
  EXPECT_EQ(setup.engine->GetRecordVolume(), 0);
  // Filled beforehand, so that any write to the buffer shows.
  char name[260] = "unchanged";
  setup.engine->PlayDeviceName(0, name);
  EXPECT_STREQ(name, "unchanged");
  setup.engine->ApplyNetworkSettings();
  // Asks for the device check too. Without an engine it must not end in a warning box.
  setup.engine->ApplyAudioSettings(nullptr, 1);
  setup.engine->SelectGatekeepers();
  setup.engine->SwitchGatekeeper(GatekeeperKind::kEngine, true);
  setup.engine->PlayKeyTone('5');
  setup.engine->HangUp();
  EXPECT_TRUE(setup.boxes.shown.empty());
}

TEST(VoiceEngineSettings, NetworkSettingsGoToTheEngineInOrder) {
  EngineSetup setup;
  setup.temp.profile.SetNetworkType(2);
  setup.temp.profile.SetRtpPort(40000);
  // Drops the calls made while the engine was created, which would otherwise head the list.
  setup.scripted->calls.clear();
  setup.engine->ApplyNetworkSettings();
  EXPECT_EQ(setup.scripted->calls,
            (std::vector<std::string>{"put_networkType 2", "put_predefinedRTPPort 40000",
                                      "put_proxyInfo"}));
  EXPECT_EQ(setup.scripted->proxyRecord.size(), 284u);
}

TEST(VoiceEngineSettings, AudioQualityChoosesBandwidthOrExplicitParameters) {
  EngineSetup setup;
  Profile& p = setup.temp.profile;
  p.SetBandwidth(2), p.SetEchoSuppression(1), p.SetDynamicAudioDelay(1);
  p.SetAudioDelay(3), p.SetSilenceSuppression(0), p.SetAudioMfactor(2);
  p.SetAudioQualityAuto(1);
  setup.scripted->calls.clear();
  setup.engine->ApplyAudioSettings(nullptr, 0);
  // The automatic setting sends the bandwidth (2) with two switches and leaves out the explicit
  // delay and factor. With it off, the call below carries delay 3, silence suppression 0 and
  // factor 2 instead.
  EXPECT_EQ(setup.scripted->calls, std::vector<std::string>{"put_networkBandwidth 2 1 1"});
  p.SetAudioQualityAuto(0);
  setup.scripted->calls.clear();
  setup.engine->ApplyAudioSettings(nullptr, 0);
  EXPECT_EQ(setup.scripted->calls, std::vector<std::string>{"put_audioParams 3 0 2 1 1"});
}

TEST(VoiceEngineSettings, DeviceCheckWhenIdleStoresNamesAndWarnsOnAProblem) {
  EngineSetup setup;
  Profile& p = setup.temp.profile;
  p.SetWavoutDevId(201), p.SetWavinDevId(200);
  setup.scripted->deviceProblem = 1;
  setup.engine->ApplyAudioSettings(nullptr, 1);
  // The play device comes first, then the record device. Swapped ids would read "200 201".
  EXPECT_EQ(setup.scripted->CallsStartingWith("get_checkAudioDevice"),
            std::vector<std::string>{"get_checkAudioDevice 201 200"});
  std::string name;
  p.GetWavoutDevName(name);
  EXPECT_EQ(name, "Speaker");
  p.GetWavinDevName(name);
  EXPECT_EQ(name, "Microphone");
  EXPECT_EQ(PlayDeviceName(), "Speaker");
  EXPECT_EQ(AudioDeviceCheckResult(), 3u);
  ASSERT_EQ(setup.boxes.shown.size(), 1u);
  // The box is recorded as caption, bar, text: string 3 is the caption and string 135 the warning.
  EXPECT_EQ(setup.boxes.shown[0], LoadString(3) + "|" + LoadString(135));

  // In a call (or without the flag) the devices are left alone.
  setup.engine->SetCallState(4);
  // The flag is set but the call state is 4, so no check runs. Two lines on the state is back at 1
  // but the flag is 0, with the same result.
  setup.engine->ApplyAudioSettings(nullptr, 1);
  setup.engine->SetCallState(1);
  setup.engine->ApplyAudioSettings(nullptr, 0);
  EXPECT_EQ(setup.scripted->CallsStartingWith("get_checkAudioDevice").size(), 1u);
  EXPECT_EQ(setup.boxes.shown.size(), 1u);
}

TEST(VoiceEngineCalls, ThinOperationsPassThrough) {
  EngineSetup setup;
  std::vector<int> devicePack;
  setup.engine->SetDevicePackNotifier([&](int status) { devicePack.push_back(status); });
  setup.scripted->calls.clear();
  setup.engine->PlayKeyTone('#');
  setup.engine->PlayEnding(true);
  setup.engine->PlayEnding(false);
  setup.engine->AnswerCall(2);
  setup.engine->PauseCheckPhoneState(1);
  setup.engine->StartRecording();
  setup.engine->StopRecording();
  setup.engine->SetRecordVolume(100);
  // Must come before the comparison: the read goes to the engine and is the last entry expected
  // there.
  EXPECT_EQ(setup.engine->GetPlayVolume(), 1234);
  // A true argument plays the busy sound with kind 2, a false one the thank-you sound with kind 1.
  EXPECT_EQ(setup.scripted->calls,
            (std::vector<std::string>{"play_dialSound #", "play_ending sound/busy.wav 2",
                                      "play_ending sound/thankyou.wav 1", "Answer 2",
                                      "PauseCheckPhoneState 1", "RecordStart", "RecordStop",
                                      "put_recordVolume 100", "get_playVolume"}));
  setup.engine->SetCallState(0);
  setup.engine->SetCallState(4);
  setup.engine->SetCallState(1);
  // The notifier gets a status of its own, not the call state: states 0, 4 and 1 arrive as 2, 1
  // and 1.
  EXPECT_EQ(devicePack, (std::vector<int>{2, 1, 1}));
}

// The host in use and the one that should follow it.
struct NextHostCase {
  const char* given;
  const char* expected;
};

TEST(VoiceEngineHosts, NextHostWrapsAndStartsOverForAnUnknownHost) {
  EngineSetup setup;
  std::string host = "a.example";
  // The list is still empty here, so this has to run before SetHosts.
  EXPECT_FALSE(setup.engine->NextHost(host)) << "an empty list has no next host";
  setup.SetHosts({"a.example", "b.example", "c.example"});
  const NextHostCase cases[] = {{"a.example", "b.example"},
                                {"c.example", "a.example"},
                                {"elsewhere.example", "a.example"},
                                {"", "a.example"}};
  for (const NextHostCase& c : cases) {
    // NextHost writes the new host into its argument, so each case works on a copy.
    std::string text = c.given;
    ASSERT_TRUE(setup.engine->NextHost(text)) << c.given;
    EXPECT_EQ(text, c.expected) << c.given;
    // The host list's current text moves along with the returned host.
    EXPECT_EQ(setup.engine->hosts().currentText(), c.expected) << c.given;
  }
}

}  // namespace
}  // namespace qv::testing
