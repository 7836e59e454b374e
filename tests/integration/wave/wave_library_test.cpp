// wave_library_test.cpp  libqvuswav.so.1 loaded as the program loads it, against the
// peers' PulseAudio server: devices and their names, the device check, file playback and
// the live input level.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "calling/wave_ctrl.h"
#include "calling/wave_library.h"
#include "engine_harness.h"
#include "wav_tone.h"

namespace qv::testing {
namespace {

using namespace std::chrono_literals;

// Exercises the wave library through its exported create and destroy functions, resolved once per
// process and shared by the fixture's tests. Each of those tests gets its own CWaveCtrl on the
// peers' sound server, finds device ids by probing names, picks a play and record pair with
// CheckDevice, and only then plays or records. What the library reports is checked against the
// engine's device names and against pactl's view of the server. The last test goes through the
// program's own loader instead.
struct WaveLibrary {
  CreateWaveCtrlFunction create = nullptr;
  DestroyWaveCtrlFunction destroy = nullptr;

  static WaveLibrary& Get() {
    static WaveLibrary library = [] {
      WaveLibrary l;
      const std::string path = std::string(QV_STAGE_DIR) + "/" + kWaveLibraryName;
      // The handle is not closed, so the destroy function stays callable for every wave_ that
      // holds it as its deleter.
      void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      // Both pointers stay null here, and a missing symbol leaves its own pointer null; SetUp
      // asserts on the pair.
      if (!handle) return l;
      l.create = reinterpret_cast<CreateWaveCtrlFunction>(::dlsym(handle, kCreateWaveCtrlSymbol));
      l.destroy =
          reinterpret_cast<DestroyWaveCtrlFunction>(::dlsym(handle, kDestroyWaveCtrlSymbol));
      return l;
    }();
    return library;
  }
};

using WavePointer = std::unique_ptr<CWaveCtrl, DestroyWaveCtrlFunction>;

class WaveLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGatewaySound();
    pulse_ = GatewayEnvironment().at("PULSE_SERVER");
    ASSERT_FALSE(pulse_.empty()) << "the peers were started without sound";
    WaveLibrary& library = WaveLibrary::Get();
    ASSERT_TRUE(library.create && library.destroy) << "libqvuswav.so.1 lacks its exports";
    // The assignment replaces the deleter along with the pointer, so the object is freed by the
    // library that made it.
    wave_ = WavePointer(library.create(nullptr, 1), library.destroy);
    ASSERT_TRUE(wave_);
  }

  // Every device the wizard would list, as "id name" lines, probing as it does.
  std::vector<std::string> Listed(bool play) {
    std::vector<std::string> out;
    auto probe = [&](std::uint32_t id) {
      char name[260] = {};
      const int found = play ? wave_->GetPlayDeviceNameByID(id, name)
                             : wave_->GetRecordDeviceNameByID(id, name);
      if (found) out.push_back(std::to_string(id) + " " + name);
      return found != 0;
    };
    // The order of the probes is the order of the list: 100 and 101 are tried independently, while
    // the runs from 200 and from 0 each stop at the first id without a name, or after 20 ids.
    probe(100);
    probe(101);
    for (std::uint32_t id = 200; id < 220 && probe(id); ++id) {
    }
    for (std::uint32_t id = 0; id < 20 && probe(id); ++id) {
    }
    return out;
  }

  // The record device id whose name contains `part`, or -1.
  long RecordIdNamed(const std::string& part) {
    for (const std::string& line : Listed(false)) {
      // stol stops at the space after the id, so "200 PulseAudio: QvNullSink" gives 200.
      if (line.find(part) != std::string::npos) return std::stol(line);
    }
    return -1;
  }

  // Lines of `pactl list short <what>` on the peers' server.
  std::string Pactl(const std::string& what) {
    const std::string command = "PULSE_SERVER='" + pulse_ + "' pactl list short " + what;
    std::string text;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
      char line[512];
      while (std::fgets(line, sizeof line, pipe)) text += line;
      ::pclose(pipe);
    }
    return text;
  }

  // Mean input level over the reads after the first three: 15 reads average 12 values. A refused
  // read ends the loop early, and with nothing counted the result is 0. Recording must have been
  // started.
  std::uint32_t AverageLevel(int reads) {
    std::uint32_t total = 0;
    int counted = 0;
    char buffer[8192];
    for (int i = 0; i < reads; ++i) {
      std::uint32_t more = 1, level = 999;
      if (!wave_->RecordData(buffer, sizeof buffer, &more, &level)) break;
      EXPECT_LE(level, 128u);
      if (i >= 3) total += level, ++counted;  // the first reads may predate the stream
    }
    return counted ? total / counted : 0;
  }

  std::string pulse_;
  WavePointer wave_{nullptr, nullptr};
};

TEST_F(WaveLibraryTest, DevicesOfTheSoundServerAreNumberedFrom200AndNamedAsTheEngineNamesThem) {
  const auto play = Listed(true);
  const auto record = Listed(false);
  ASSERT_FALSE(play.empty());
  // Being first in the list also shows that play ids 100 and 101 gave no name, as those are probed
  // before 200.
  EXPECT_EQ(play[0], "200 PulseAudio: QvNullSink");
  EXPECT_NE(RecordIdNamed("QvNullSource"), -1) << ::testing::PrintToString(record);
  EXPECT_NE(RecordIdNamed("Sine source"), -1) << ::testing::PrintToString(record);

  LoadedEngine engine;
  for (const auto& [list, isPlay] : {std::pair{play, true}, std::pair{record, false}}) {
    for (const std::string& line : list) {
      const std::uint32_t id = static_cast<std::uint32_t>(std::stoul(line));
      char name[260] = {};
      // The engine's calls return 0 on success, the opposite of the wave library's, where nonzero
      // means a name was found.
      ASSERT_EQ(isPlay ? engine->get_playDeviceName(id, name) : engine->get_recordDeviceName(id, name),
                0) << line;
      EXPECT_EQ(std::to_string(id) + " " + name, line) << "the engine names id " << id;
    }
  }
}

TEST_F(WaveLibraryTest, CheckDeviceAcceptsExistingPairsOnly) {
  const long source = RecordIdNamed("QvNullSource");
  ASSERT_NE(source, -1);
  std::uint32_t result = 99;
  // The return value is nonzero for a usable pair, and result tells which side failed: 0 none, 1
  // the play device (219), 2 the record device (19).
  EXPECT_NE(wave_->CheckDevice(nullptr, 200, static_cast<std::uint32_t>(source), &result), 0);
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(wave_->CheckDevice(nullptr, 219, static_cast<std::uint32_t>(source), &result), 0);
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(wave_->CheckDevice(nullptr, 200, 19, &result), 0);
  EXPECT_EQ(result, 2u);
}

TEST_F(WaveLibraryTest, PlayFilePlaysOnTheChosenSinkAndRefusesMissingFiles) {
  // The process id keeps test runs that share the temporary folder from using each other's file.
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("qv-wave-" + std::to_string(::getpid()) + ".wav")).string();
  ASSERT_TRUE(engine::WriteToneWav(file, 600, 3000, 8000));
  ASSERT_NE(wave_->CheckDevice(nullptr, 200, static_cast<std::uint32_t>(RecordIdNamed("QvNullSource")),
                               nullptr),
            0);
  EXPECT_EQ(Pactl("sink-inputs"), "") << "nothing plays before the test";
  EXPECT_NE(wave_->PlayFile(file.c_str(), 0, 1, 0), 0);
  bool playing = false;
  // The stream may appear on the server some time after PlayFile returns, so poll up to 30 times
  // with 100 ms between tries, about 3 s plus the time pactl takes.
  for (int i = 0; i < 30 && !playing; ++i) {
    playing = !Pactl("sink-inputs").empty();
    if (!playing) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(playing) << "no stream reached the null sink";
  EXPECT_EQ(wave_->PlayFile("sound/no-such-file.wav", 0, 1, 0), 0);
  wave_.reset();  // releases the device: the stream goes
  for (int i = 0; i < 30 && !Pactl("sink-inputs").empty(); ++i) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(Pactl("sink-inputs"), "");
  std::filesystem::remove(file);
}

TEST_F(WaveLibraryTest, LiveLevelFollowsTheInputAndEndsWithTheRecording) {
  const long sine = RecordIdNamed("Sine source");
  const long silent = RecordIdNamed("QvNullSource");
  ASSERT_NE(sine, -1);
  ASSERT_NE(silent, -1);

  ASSERT_NE(wave_->CheckDevice(nullptr, 200, static_cast<std::uint32_t>(sine), nullptr), 0);
  ASSERT_NE(wave_->RecordStart(0), 0);
  const std::uint32_t tone = AverageLevel(15);
  // Levels go up to 128, so the tone has to average above half of the scale.
  EXPECT_GT(tone, 64u) << "a sine at full scale";
  wave_->RecordStop();
  std::uint32_t more = 0, level = 0;
  char buffer[8192];
  // This zero return is the same one that makes AverageLevel stop reading.
  EXPECT_EQ(wave_->RecordData(buffer, sizeof buffer, &more, &level), 0) << "stopped";

  // The same object is moved to another source once its recording has stopped, so a level left
  // over from the sine would show up in the next average.
  ASSERT_NE(wave_->CheckDevice(nullptr, 200, static_cast<std::uint32_t>(silent), nullptr), 0);
  ASSERT_NE(wave_->RecordStart(0), 0);
  EXPECT_LT(AverageLevel(10), 10u) << "silence";
  wave_->RecordStop();
}

TEST_F(WaveLibraryTest, MoreIsZeroAboutOnceASecond) {
  ASSERT_NE(wave_->CheckDevice(nullptr, 200, static_cast<std::uint32_t>(RecordIdNamed("Sine source")),
                               nullptr),
            0);
  ASSERT_NE(wave_->RecordStart(0), 0);
  int refreshes = 0;
  char buffer[8192];
  for (int i = 0; i < 20; ++i) {
    // Preset to 1 before each read, so only a zero written by RecordData counts as a refresh.
    std::uint32_t more = 1, level = 0;
    ASSERT_NE(wave_->RecordData(buffer, sizeof buffer, &more, &level), 0);
    if (more == 0) ++refreshes;
  }
  // Two in twenty reads, that is one refresh for every ten.
  EXPECT_EQ(refreshes, 2);
  wave_->RecordStop();
}

TEST_F(WaveLibraryTest, VolumesAreKeptWhereTheServerHasNoMixerAndMuteIsReported) {
  ASSERT_NE(wave_->CheckDevice(nullptr, 200, static_cast<std::uint32_t>(RecordIdNamed("Sine source")),
                               nullptr),
            0);
  EXPECT_NE(wave_->SetPlayVolume(30000), 0);
  std::uint16_t volume = 0;
  EXPECT_NE(wave_->GetPlayVolume(&volume), 0);
  EXPECT_EQ(volume, 30000);
  EXPECT_NE(wave_->SetRecordVolume(0), 0);
  // volume still holds 30000 from the play side, so reading 0 below proves that the call wrote it.
  EXPECT_NE(wave_->GetRecordVolume(&volume), 0);
  EXPECT_EQ(volume, 0);
  // A zero input volume silences the meter.
  ASSERT_NE(wave_->RecordStart(0), 0);
  EXPECT_LT(AverageLevel(10), 10u);
  wave_->RecordStop();
  // The mute state depends on the server, so the test accepts any of the three values instead of
  // expecting one.
  const int mute = wave_->GetRecordMute();
  EXPECT_TRUE(mute == 0 || mute == 1 || mute == 2) << mute;
}

// Not a fixture test, so it has to select the gateway's sound server itself before the library is
// loaded.
TEST(WaveLibraryLoading, TheProgramsLoaderFindsTheLibraryBesideIt) {
  UseGatewaySound();
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(QV_STAGE_DIR);  // the program runs in its install folder
  WaveCtrlPointer wave = CreateWaveCtrl(nullptr, 1);
  // Restored before the first assertion, so a failed load does not leave later tests in the stage
  // folder.
  std::filesystem::current_path(previous);
  ASSERT_TRUE(wave);
  char name[260] = {};
  EXPECT_NE(wave->GetPlayDeviceNameByID(200, name), 0);
  EXPECT_STREQ(name, "PulseAudio: QvNullSink");
}

}  // namespace
}  // namespace qv::testing
