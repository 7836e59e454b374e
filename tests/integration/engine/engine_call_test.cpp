// engine_call_test.cpp  real calls from the engine library to the sipp gateway on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine_harness.h"
#include "wav_tone.h"

namespace qv::testing {
namespace {

using namespace std::chrono_literals;

// Each test loads its own engine, dials, and judges the call by what the shared recorder
// collected. In these tests status 2 opens a call, 3 is ringing, 4 connected, 5 ending and 1 idle
// again, so waiting for 1 means waiting for the call to be completely over. Where one engine makes
// several calls, events.Clear() separates them; otherwise errors and statuses of an earlier call
// would count for the later one.
class EngineCallTest : public ::testing::Test {
 protected:
  void SetUp() override { UseGatewaySound(); }

  // Points the engine at `port` and dials `number` as `user`.
  void Dial(LoadedEngine& engine, std::uint16_t port, const char* user, const char* password,
            const char* number = "4420123456", std::uint32_t product = 100001) {
    engine->put_networkType(0);
    engine->put_tarqGateKeeper(kLoopback, port);
    engine->put_billingInfo(user, password, product);
    // Gateway, account and product are set before this point because the number is all that Dial
    // itself gets. A failed ASSERT here leaves only this helper: the test body goes on to its next
    // wait.
    ASSERT_EQ(engine->Dial(number, 0, 2), 0);
  }

  // The engine's own account of a failed case.
  void TearDown() override {
    // The engine is a local of the test body and is gone by now, so the trace has to come from the
    // recorder, which is not owned by the engine.
    if (!HasFailure()) return;
    for (const auto& e : events.Events()) {
      if (e.event == kTarqEventTrace) std::cerr << "trace: " << e.text << "\n";
    }
  }

  EventRecorder& events = EventRecorder::Instance();
};

// With the password asked the program names no product; the gateway then bills the
// account's own one, and the billing header says which.
TEST_F(EngineCallTest, ACallThatNamesNoProductIsBilledOnTheAccountsOwnProduct) {
  LoadedEngine engine;
  // The last argument replaces the helper's default product, 100001, with 0, which stands for no
  // product named.
  Dial(engine, GatewayPort("QV_GATEWAY_PORT"), "demo", "demo1234", "442079460000", 0);
  ASSERT_TRUE(events.WaitForStatus(4, 10s)) << "the call did not connect";
  std::uint32_t seconds = 0, product = 0, rate = 0;
  char origination[65] = "", destination[65] = "";
  ASSERT_EQ(engine->get_billingInfo(&seconds, &product, origination, &rate, destination), 0);
  // 100005 is neither the 0 sent here nor the default 100001, so the value can only pass if the
  // engine took it from the gateway's answer.
  EXPECT_EQ(product, 100005u);
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s));
}

TEST_F(EngineCallTest, CallThroughTheDigestChallengeCarriesBillingAudioAndStatistics) {
  LoadedEngine engine;
  Dial(engine, GatewayPort("QV_GATEWAY_PORT"), "demo", "demo1234");
  ASSERT_TRUE(events.WaitForStatus(4, 10s)) << "the call did not connect";

  std::uint32_t seconds = 0, product = 0, rate = 0;
  char origination[65] = "x", destination[65] = "x";
  ASSERT_EQ(engine->get_billingInfo(&seconds, &product, origination, &rate, destination), 0);
  EXPECT_EQ(seconds, 3600u);
  EXPECT_EQ(product, 100001u);
  EXPECT_EQ(rate, 500u);
  EXPECT_STREQ(origination, "Demo Account");
  EXPECT_STREQ(destination, "+4420123456");

  std::this_thread::sleep_for(1500ms);  // audio both ways: ours out, sipp's echo back
  // Starting at -1 makes the check below fail if the engine leaves the value unwritten.
  std::int32_t quality = -1;
  engine->get_netQuality(&quality);
  EXPECT_GT(quality, 0);
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s));

  EXPECT_EQ(events.Statuses(), (std::vector<std::uint32_t>{2, 3, 4, 5, 1}));
  EXPECT_EQ(events.FirstError(), 0u);
  const auto all = events.Events();
  std::vector<std::uint32_t> statistics;
  bool statisticsBeforeEnd = false;
  // The loop stops at the first status 5, so statistics arriving later are not seen and the flag
  // stays false. The ASSERT after it also guards the indexing below, since the vector is still
  // empty in that case.
  for (const auto& e : all) {
    if (e.event == kTarqEventStatistics) statistics = e.statistics, statisticsBeforeEnd = true;
    if (e.event == kTarqEventCallStatus && e.value1 == 5) break;
  }
  ASSERT_TRUE(statisticsBeforeEnd) << "event 4 must come before the call's end";
  EXPECT_GT(statistics[2], 20u) << "packets received (the echo)";
  EXPECT_GT(statistics[5], 20u) << "packets sent";
  // These are the static RTP payload types of G.711: 0 is PCMU and 8 is PCMA.
  EXPECT_TRUE(statistics[1] == 0 || statistics[1] == 8) << "G.711 payload " << statistics[1];
  EXPECT_EQ(statistics[8], 4u) << "stage: media flowing";
  EXPECT_EQ(statistics[9], 2u) << "route reported by the gateway";
  // The block mixes numbers and text. Words 0 to 9 take 10 x 4 = 40 bytes, so the text at byte 40
  // starts right after statistics[9]. The dialled number starts at byte 82, which is not a
  // multiple of 4, hence the byte pointer instead of an index.
  const char* bytes = reinterpret_cast<const char*>(statistics.data());
  EXPECT_STREQ(bytes + 82, "4420123456");
  EXPECT_NE(std::string(bytes + 40).find("udp"), std::string::npos) << bytes + 40;
}

// portName is the key handed to GatewayPort, one per refusing gateway; error is the code expected
// as the first one recorded.
struct RejectionCase {
  const char* portName;
  std::uint32_t error;
};

TEST_F(EngineCallTest, EachRefusalGivesItsErrorBeforeTheEnd) {
  const RejectionCase cases[] = {
      {"QV_GATEWAY_PORT_486", 103},  // busy
      {"QV_GATEWAY_PORT_404", 104},  // invalid number
      {"QV_GATEWAY_PORT_403", 124},  // invalid password
      {"QV_GATEWAY_PORT_402", 125},  // insufficient funds
      {"QV_GATEWAY_PORT_503", 126},  // service unavailable
  };
  // One engine serves all the cases, so each dial after the first also shows that the refusal
  // before it left the engine usable.
  LoadedEngine engine;
  for (const RejectionCase& c : cases) {
    SCOPED_TRACE(c.portName);
    events.Clear();
    Dial(engine, GatewayPort(c.portName), "demo", "demo1234");
    ASSERT_TRUE(events.WaitForStatus(1, 10s));
    EXPECT_EQ(events.FirstError(), c.error);
    EXPECT_EQ(events.Statuses().front(), 2u);
    EXPECT_EQ(events.Statuses().back(), 1u);
    // The error precedes the ending state.
    const auto all = events.Events();
    // all.size() stands for not found. errorAt keeps the first error, endAt the last status 5.
    // With an error at index 3 and the end at 4 the check is 3 < 4; without any error errorAt
    // stays at the size, which is never below endAt, so the check fails.
    std::size_t errorAt = all.size(), endAt = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].event == kTarqEventCallError && errorAt == all.size()) errorAt = i;
      if (all[i].event == kTarqEventCallStatus && all[i].value1 == 5) endAt = i;
    }
    EXPECT_LT(errorAt, endAt);
  }
}

TEST_F(EngineCallTest, AHashInTheNumberTravelsEscapedAndTheCallConnects) {
  LoadedEngine engine;
  // A bare # would begin the fragment part of a URI, so it has to travel as %23, its ASCII code in
  // hex.
  Dial(engine, GatewayPort("QV_GATEWAY_PORT"), "demo", "demo1234", "4420#123456");
  ASSERT_TRUE(events.WaitForStatus(4, 10s)) << "the call did not connect";
  std::uint32_t seconds = 0, product = 0, rate = 0;
  char origination[65] = "", destination[65] = "";
  ASSERT_EQ(engine->get_billingInfo(&seconds, &product, origination, &rate, destination), 0);
  EXPECT_STREQ(destination, "+4420%23123456");  // the gateway's echo of the request URI
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s));
}

TEST_F(EngineCallTest, ADialThatStartsNoCallStillEndsWithAnError) {
  LoadedEngine engine;
  engine->put_tarqGateKeeper(kLoopback, GatewayPort("QV_GATEWAY_PORT"));
  // Called directly, not through the fixture's helper, which insists on a return of 0. A refused
  // dial must still report its error and end through the events, because the waits below rely on
  // them.
  EXPECT_NE(engine->Dial("", 0, 2), 0);
  ASSERT_TRUE(events.WaitForStatus(1, 5s));
  EXPECT_EQ(events.FirstError(), 115u);  // invalid number [V13]
  // There is no 2 in front: the call never began, yet the ending pair 5 and 1 still comes.
  EXPECT_EQ(events.Statuses(), (std::vector<std::uint32_t>{5, 1}));
  // The engine takes the next call.
  events.Clear();
  Dial(engine, GatewayPort("QV_GATEWAY_PORT"), "demo", "demo1234");
  ASSERT_TRUE(events.WaitForStatus(4, 10s));
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s));
}

TEST_F(EngineCallTest, WrongPasswordIsRefusedAsInvalidPassword) {
  LoadedEngine engine;
  // The same gateway accepts demo1234 in the other tests, so the password is the only difference.
  // The error is the one a 403 gives in the refusal table.
  Dial(engine, GatewayPort("QV_GATEWAY_PORT"), "demo", "not-the-password");
  ASSERT_TRUE(events.WaitForStatus(1, 10s));
  EXPECT_EQ(events.FirstError(), 124u);
  for (std::uint32_t status : events.Statuses()) EXPECT_NE(status, 4u);
}

TEST_F(EngineCallTest, GatewayThatNeverAnswersTimesOut) {
  LoadedEngine engine("[qvusvscp]\nanswer_timeout_ms=2000\n");
  Dial(engine, GatewayPort("QV_GATEWAY_PORT_NOANSWER"), "demo", "demo1234");
  ASSERT_TRUE(events.WaitForStatus(1, 15s));
  EXPECT_EQ(events.FirstError(), 110u);
  // The 3 shows that the gateway did ring; what ran out was the wait for an answer, not the wait
  // for a first response.
  EXPECT_EQ(events.Statuses(), (std::vector<std::uint32_t>{2, 3, 5, 1}));
}

TEST_F(EngineCallTest, GatekeeperWithoutServerFailsTheConnection) {
  LoadedEngine engine("[qvusvscp]\nresponse_timeout_ms=2000\n");
  Dial(engine, UnusedUdpPort(), "demo", "demo1234");
  // Given up after the response time-out, without waiting for the stack's 32 s.
  ASSERT_TRUE(events.WaitForStatus(1, 10s));
  const std::uint32_t error = events.FirstError();
  // Both mark the engine gatekeeper failed: refused (1) or silent (8).
  EXPECT_TRUE(error == 1 || error == 8) << error;
}

TEST_F(EngineCallTest, HangingUpWhileTheGatekeeperIsSilentEndsTheCallSoon) {
  LoadedEngine engine;
  Dial(engine, UnusedUdpPort(), "demo", "demo1234");
  std::this_thread::sleep_for(300ms);
  engine->Hangup();
  // SIP gives up an unanswered INVITE after 64 x 500 ms = 32 s. The 6 s limit therefore passes
  // only if the hang-up ends the call without waiting for that timer.
  ASSERT_TRUE(events.WaitForStatus(1, 6s)) << "not after the INVITE's 32 s";
  EXPECT_EQ(events.FirstError(), 0u) << "the user hung up: no error";
  EXPECT_EQ(events.Statuses(), (std::vector<std::uint32_t>{2, 5, 1}));
  // The engine takes the next call.
  events.Clear();
  Dial(engine, GatewayPort("QV_GATEWAY_PORT"), "demo", "demo1234");
  ASSERT_TRUE(events.WaitForStatus(4, 10s));
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s));
}

TEST_F(EngineCallTest, WithoutSoundTheFileDeviceStillCarriesTheCall) {
  ::setenv("PULSE_SERVER", "unix:/nonexistent/qv-no-sound", 1);
  // Loaded only after PULSE_SERVER names a socket that does not exist, so the engine meets the
  // missing sound server from the start. The trace line is expected before any call is dialled.
  LoadedEngine engine;
  EXPECT_TRUE(events.TraceContains("no sound card")) << "the trace must say so";
  Dial(engine, GatewayPort("QV_GATEWAY_PORT"), "demo", "demo1234");
  ASSERT_TRUE(events.WaitForStatus(4, 10s));
  std::this_thread::sleep_for(1000ms);
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s)) << "hang-up must not hang without a sound card";
  std::vector<std::uint32_t> statistics;
  for (const auto& e : events.Events()) {
    if (e.event == kTarqEventStatistics) statistics = e.statistics;
  }
  ASSERT_FALSE(statistics.empty());
  EXPECT_GT(statistics[5], 10u) << "the file device sends RTP";
}

TEST_F(EngineCallTest, RecordingWritesTheCallToAWaveFileInTheFolderItIsTold) {
  namespace fs = std::filesystem;
  // The process id keeps parallel runs apart, and the space in the last name checks that such a
  // path survives. Both levels are removed first and not created here.
  const fs::path told = fs::temp_directory_path() /
                        ("qv-recordings-" + std::to_string(::getpid())) / "My Recordings";
  fs::remove_all(told.parent_path());
  // Without a folder told: "recordings" in the engine's own folder.
  for (const std::string& folder : {std::string(), told.string()}) {
    // The variable is settled before the engine is loaded. The first pass removes it, because a
    // value inherited from the shell would hide the default folder.
    if (folder.empty()) ::unsetenv(kRecordingsFolderVariable);
    else ::setenv(kRecordingsFolderVariable, folder.c_str(), 1);
    LoadedEngine engine;
    const fs::path expected = folder.empty() ? fs::path(engine.folder()) / "recordings" : told;
    Dial(engine, GatewayPort("QV_GATEWAY_PORT"), "demo", "demo1234");
    ASSERT_TRUE(events.WaitForStatus(4, 10s));
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(engine->RecordStart(), 0);
    // One second is 8000 samples of 2 bytes, 16000 bytes, so the size limit of 8000 below leaves
    // half of it as margin for a slow start.
    std::this_thread::sleep_for(1000ms);
    ASSERT_EQ(engine->RecordStop(), 0);
    engine->Hangup();
    ASSERT_TRUE(events.WaitForStatus(1, 10s));
    ::unsetenv(kRecordingsFolderVariable);
    std::vector<fs::path> recordings;
    // A missing folder makes the iterator throw, which also fails the test.
    for (const auto& entry : fs::directory_iterator(expected)) {
      if (entry.path().extension() == ".wav") recordings.push_back(entry.path());
    }
    ASSERT_EQ(recordings.size(), 1u) << expected;
    std::ifstream file(recordings[0], std::ios::binary);
    char riff[4] = {};
    file.read(riff, 4);
    EXPECT_EQ(std::string(riff, 4), "RIFF");
    // A second of 8 kHz 16-bit audio, both sides mixed: well over 8 KB.
    EXPECT_GT(fs::file_size(recordings[0]), 8000u);
  }
  fs::remove_all(told.parent_path());
}

TEST_F(EngineCallTest, NetworkTypesThatAvoidUdpCarrySipOverTcp) {
  const std::uint16_t tcpGateway = GatewayPort("QV_GATEWAY_PORT_TCP");
  const std::uint16_t udpGateway = GatewayPort("QV_GATEWAY_PORT");
  for (std::int32_t type : {2, 3}) {
    SCOPED_TRACE("network type " + std::to_string(type));
    LoadedEngine engine;
    // The settings are made one by one here because the fixture's Dial would put the network type
    // back to 0.
    engine->put_networkType(type);
    // The gatekeeper check goes the way calls will.
    EXPECT_EQ(engine->check_tarqGateKeeper(kLoopback, tcpGateway), 0);
    EXPECT_NE(engine->check_tarqGateKeeper(kLoopback, udpGateway), 0) << "no SIP over TCP there";
    engine->put_tarqGateKeeper(kLoopback, tcpGateway);
    engine->put_billingInfo("demo", "demo1234", 100001);
    ASSERT_EQ(engine->Dial("4420123456", 0, 2), 0);
    ASSERT_TRUE(events.WaitForStatus(4, 10s)) << "the call over TCP did not connect";
    std::this_thread::sleep_for(1000ms);
    engine->Hangup();
    ASSERT_TRUE(events.WaitForStatus(1, 10s));
    std::vector<std::uint32_t> statistics;
    for (const auto& e : events.Events()) {
      if (e.event == kTarqEventStatistics) statistics = e.statistics;
    }
    ASSERT_FALSE(statistics.empty());
    const char* bytes = reinterpret_cast<const char*>(statistics.data());
    EXPECT_NE(std::string(bytes + 40).find("tcp"), std::string::npos) << bytes + 40;
    EXPECT_GT(statistics[2], 10u) << "the media still flow over UDP";
    events.Clear();
  }
}

// What the speaker and microphone sliders show is what is in force on every device, with
// or without a mixer control of its own (a sound server's ALSA device has none).
TEST_F(EngineCallTest, VolumesReadBackAsTheyAreInForceOnEveryDevice) {
  LoadedEngine engine;
  char name[260] = {};
  int devices = 0;
  // Device ids are tried from 0 until a name is refused; the limit of 16 ends the loop should that
  // never happen.
  for (std::uint32_t id = 0; id < 16 && engine->get_playDeviceName(id, name) == 0; ++id) {
    ++devices;
    std::uint32_t problems = 0;
    engine->get_checkAudioDevice(nullptr, id, id, &problems);
    std::uint16_t play = 0, record = 0;
    ASSERT_EQ(engine->get_playVolume(&play), 0);
    ASSERT_EQ(engine->get_recordVolume(&record), 0);
    const std::uint16_t before[2] = {play, record};
    for (const std::uint16_t volume : {std::uint16_t{20000}, std::uint16_t{65535}}) {
      engine->put_playVolume(volume);
      engine->put_recordVolume(volume);
      // One percent of 65535 is 655.35, and rounding down on the way in and out loses less than
      // twice that, 1310.7, hence the tolerance of 1311. For example 20000 is 30.5 percent, kept
      // as 30, and reads back as about 19660.
      engine->get_playVolume(&play);
      engine->get_recordVolume(&record);
      // A mixer control keeps whole percents, each way rounded down.
      EXPECT_NEAR(play, volume, 1311) << name;
      // A device whose problems include the bit 2 is excused from the recording check; playback is
      // checked on every device.
      if ((problems & 2) == 0) {
        EXPECT_NEAR(record, volume, 1311) << name;
      }
    }
    // Puts back the volumes found at the start, so the test does not leave the machine's devices
    // at full volume.
    engine->put_playVolume(before[0]);
    engine->put_recordVolume(before[1]);
  }
  // Without any device the loop would check nothing and the test would pass empty.
  EXPECT_GT(devices, 0);
}

TEST_F(EngineCallTest, EndingSoundsAndKeyTonesPlayOnTheSoundServer) {
  namespace fs = std::filesystem;
  LoadedEngine engine;
  // A stream left over from elsewhere would satisfy the search for a playing sound below.
  EXPECT_EQ(PlayingStreams(), "") << "nothing plays before";
  const fs::path previous = fs::current_path();
  fs::current_path(engine.folder());  // the program's relative "sound/..." paths
  fs::create_directories("sound");
  ASSERT_TRUE(engine::WriteToneWav("sound/busy.wav", 480, 1500, 8000));
  // The result is kept and checked only after the working directory, which belongs to the whole
  // process, has been restored.
  const std::int32_t played = engine->play_ending("sound/busy.wav", 2);
  fs::current_path(previous);
  EXPECT_EQ(played, 0);
  bool playing = false;
  // The sound may reach the server a while after play_ending returns, so it is looked for up to 20
  // times, 100 ms apart, about 2 s in all.
  for (int i = 0; i < 20 && !playing; ++i) {
    playing = !PlayingStreams().empty();
    if (!playing) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(playing) << "the ending sound reached no sink";
  EXPECT_NE(engine->play_ending("", 1), 0) << "no file, no sound";
  EXPECT_EQ(engine->play_dialSound("5"), 0);
  EXPECT_NE(engine->play_dialSound(""), 0);
}

TEST_F(EngineCallTest, TheFarEndsRingingIsHeardOnTheSoundServer) {
  LoadedEngine engine;
  EXPECT_EQ(PlayingStreams(), "") << "nothing plays before";
  Dial(engine, GatewayPort("QV_GATEWAY_PORT_NOANSWER"), "demo", "demo1234");
  // Waits for 3 and not 4, since this gateway rings but does not answer.
  ASSERT_TRUE(events.WaitForStatus(3, 10s)) << "the gateway did not ring";
  EXPECT_TRUE(SomethingPlays(3s)) << "the ringback reached no sink";
  EXPECT_FALSE(events.TraceContains("missing sound")) << "the bundled ringback is used";
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s));
}

// The largest "Buffer Latency" among the streams playing on the peers' sound server, in
// microseconds; 0 when nothing plays.
long LargestPlaybackBufferMicroseconds() {
  // The assignment in front of the command applies to pactl alone and leaves this process's own
  // environment as it is.
  const std::string command = "PULSE_SERVER='" + GatewayEnvironment().at("PULSE_SERVER") +
                              "' pactl list sink-inputs";
  long largest = 0;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
      if (const char* at = std::strstr(line, "Buffer Latency:")) {
        // "Buffer Latency:" is 15 characters long. strtol skips the blanks after it and stops at
        // the unit, so "Buffer Latency: 80000 usec" gives 80000.
        largest = std::max(largest, std::strtol(at + 15, nullptr, 10));
      }
    }
    ::pclose(pipe);
  }
  return largest;
}

// The stack's own 20 ms buffers would wake the sound client hundreds of times a second.
TEST_F(EngineCallTest, AConnectedCallPlaysThroughSoundServerBuffersOfEightyMs) {
  LoadedEngine engine;
  Dial(engine, GatewayPort("QV_GATEWAY_PORT"), "demo", "demo1234");
  ASSERT_TRUE(events.WaitForStatus(4, 10s)) << "the call did not connect";
  // The buffer fills up over the first part of a second; its largest fill is the size.
  std::this_thread::sleep_for(1500ms);
  long buffered = 0;
  // A single look may catch the buffer partly drained, so the largest of five is taken.
  for (int i = 0; i < 5; ++i) {
    buffered = std::max(buffered, LargestPlaybackBufferMicroseconds());
    std::this_thread::sleep_for(100ms);
  }
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s));
  // 50000 us lies between the stack's own 20 ms and the wanted 80 ms: it rules out the small
  // buffers without asking for a completely full large one.
  EXPECT_GE(buffered, 50000) << "the call's playback stream buffers " << buffered << " us";
  EXPECT_TRUE(events.TraceContains("sound server buffers of 80 ms"));
}

TEST_F(EngineCallTest, TheEngineKeepsNoCallLogAndItsFilesStayInItsFolder) {
  namespace fs = std::filesystem;
  LoadedEngine engine;
  Dial(engine, GatewayPort("QV_GATEWAY_PORT"), "demo", "demo1234");
  ASSERT_TRUE(events.WaitForStatus(4, 10s));
  engine->Hangup();
  ASSERT_TRUE(events.WaitForStatus(1, 10s));
  const fs::path folder = engine.folder();
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    EXPECT_NE(entry.path().extension(), ".db") << "a database of the stack: " << entry.path();
  }
  // A folder name run together with a file name lands beside the folder.
  const std::string prefix = folder.filename().string();
  for (const auto& entry : fs::directory_iterator(folder.parent_path())) {
    const std::string name = entry.path().filename().string();
    // rfind from position 0 tests for a common beginning. With a folder named "eng", a lost slash
    // would turn "eng/log" into "englog" beside it, which is caught; the folder itself is exempt.
    EXPECT_FALSE(name != prefix && name.rfind(prefix, 0) == 0) << "beside the folder: " << name;
  }
}

TEST_F(EngineCallTest, NoQt5LibraryIsMappedIntoTheProcess) {
  LoadedEngine engine;
  // Read while the engine is still in scope, so the libraries loaded along with it are in the
  // list.
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  EXPECT_EQ(text.str().find("libQt5"), std::string::npos);
}

}  // namespace
}  // namespace qv::testing
