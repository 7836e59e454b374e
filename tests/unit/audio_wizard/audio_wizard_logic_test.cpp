// The wizard's logic over a scripted CWaveCtrl and a real profile on temporary files:
// which devices are listed in what order, the device check, the level bar's spans, the
// playback test and the level thread.
#include "dialogs/audio_wizard_logic.h"

#include <gtest/gtest.h>

#include <set>

#include "fixtures/trace_folder.h"
#include "scripted_wave.h"
#include "settings/credential_protection.h"
#include "settings/profile.h"
#include "settings/profile_store.h"

namespace qv {
namespace {

using testing_support::ScriptedWave;
using testing_support::TraceFolder;

// The members are built in the order they are declared: the store takes its paths from the folder,
// and the profile is built from the store and the protection. Moving one above what it depends on
// would use an object before it exists.
class AudioWizardLogic : public ::testing::Test {
 protected:
  TraceFolder folder;
  ProfileStore store{folder.path() + "/machine", folder.path() + "/user"};
  CredentialProtection protection = CredentialProtection::Unavailable();
  Profile profile{store, protection};
  ScriptedWave wave;
};

std::vector<std::uint32_t> Ids(const std::vector<ListedDevice>& devices) {
  std::vector<std::uint32_t> ids;
  for (const ListedDevice& device : devices) ids.push_back(device.id);
  return ids;
}

// The ids that exist and the ids that must be listed. The first is a set, so the order in which a
// case writes them has no effect; the second is a vector, because the order of listing is what is
// tested.
struct ProbeCase {
  const char* name;
  std::set<std::uint32_t> present;
  std::vector<std::uint32_t> listed;
};

// Handset ids 100 and 101 are looked up independently, while server devices from 200 and cards
// from 0 are listed up to the first missing id. Server devices also end at 219, even if 220
// exists.
TEST_F(AudioWizardLogic, ProbesHandsetsThenServerDevicesThenCardsEachUpToTheFirstGap) {
  const ProbeCase cases[] = {
      {"all kinds, in order", {1, 0, 200, 101, 100}, {100, 101, 200, 0, 1}},
      {"101 without 100", {101, 0}, {101, 0}},
      {"3 after a gap at 2", {0, 1, 3}, {0, 1}},
      {"205 after a gap at 204", {200, 201, 202, 203, 205}, {200, 201, 202, 203}},
      {"a card 0 after a gap at 200", {201, 0}, {0}},
      {"the last ids of each range", {200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210,
                                      211, 212, 213, 214, 215, 216, 217, 218, 219, 220},
       {200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216,
        217, 218, 219}},
      {"nothing", {}, {}},
  };
  for (const ProbeCase& c : cases) {
    // Each case gets its own wave, so devices of an earlier case cannot fill a gap in this one.
    ScriptedWave scripted;
    for (std::uint32_t id : c.present) {
      scripted.play[id] = "out " + std::to_string(id);
      scripted.record[id] = "in " + std::to_string(id);
    }
    // Playback and recording have the same ids here, so both directions must give the same list.
    EXPECT_EQ(Ids(ProbeDevices(scripted, true)), c.listed) << c.name;
    EXPECT_EQ(Ids(ProbeDevices(scripted, false)), c.listed) << c.name;
  }
}

TEST_F(AudioWizardLogic, ProbingAsksBothHandsetIdsAndNamesEachDevice) {
  // With 100 missing, 101 must still be asked for. The missing 200 then ends the server range
  // after one question, and the missing 0 does the same for the cards.
  wave.play = {{101, "USB: Handset"}};
  const auto listed = ProbeDevices(wave, true);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "USB: Handset");
  const auto calls = wave.calls();
  // The call log shows the questions themselves, which the resulting list cannot: an id that was
  // skipped and an id that was asked for and not found look the same there.
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
            (std::vector<std::string>{"ask play 100", "ask play 101", "ask play 200",
                                      "ask play 0"}));
}

TEST_F(AudioWizardLogic, DevicePageSelectsTheStoredDevicesAndExplainsMissingOnes) {
  wave.play = {{200, "PulseAudio: Sink"}, {0, "ALSA: Card"}, {1, "ALSA: Other"}};
  wave.record = {{0, "ALSA: Card"}};
  // The profile stores device ids, not list positions. Id 1 is the third entry of 200, 0, 1, so
  // the selected index expected below is 2.
  profile.SetWavoutDevId(1);
  profile.SetWavinDevId(0);
  DevicePageContent page = FillDevicePage(wave, profile, {});
  EXPECT_EQ(Ids(page.play), (std::vector<std::uint32_t>{200, 0, 1}));
  EXPECT_EQ(page.playSelected, 2);
  EXPECT_EQ(page.recordSelected, 0);
  EXPECT_TRUE(page.listsEnabled);
  EXPECT_EQ(page.message, 0);
  EXPECT_FALSE(page.handsetBoxEnabled) << "no device pack manager";
  EXPECT_FALSE(page.handsetListEnabled);

  // An id that is not among the listed devices leaves nothing selected, rather than falling back
  // to the first device.
  profile.SetWavoutDevId(7);
  EXPECT_EQ(FillDevicePage(wave, profile, {}).playSelected, -1);

  ScriptedWave noPlayback;
  noPlayback.record = {{0, "ALSA: Card"}};
  page = FillDevicePage(noPlayback, profile, {});
  EXPECT_EQ(page.message, 141);
  EXPECT_FALSE(page.listsEnabled);
  EXPECT_TRUE(page.record.empty()) << "recording is not probed without playback";

  // Playback exists here, so the message is 142 and not 141. The pack source returns a pack, which
  // shows that the handset box is disabled because of the missing recording device.
  ScriptedWave noRecording;
  noRecording.play = {{0, "ALSA: Card"}};
  page = FillDevicePage(noRecording, profile, [] { return std::vector<std::string>{"pack"}; });
  EXPECT_EQ(page.message, 142);
  EXPECT_FALSE(page.listsEnabled);
  EXPECT_FALSE(page.handsetBoxEnabled);
}

TEST_F(AudioWizardLogic, HandsetListComesFromTheDevicePacks) {
  wave.play = wave.record = {{0, "ALSA: Card"}};
  const HandsetPackNames packs = [] { return std::vector<std::string>{"Alpha", "Beta"}; };
  // The stored name is matched against the pack names: "Beta" is the second one, hence index 1.
  profile.SetEventDevice("Beta");
  profile.SetUseEventDevice(1);
  DevicePageContent page = FillDevicePage(wave, profile, packs);
  EXPECT_TRUE(page.handsetBoxEnabled);
  EXPECT_TRUE(page.handsetTicked);
  EXPECT_TRUE(page.handsetListEnabled);
  EXPECT_EQ(page.handsets, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(page.handsetSelected, 1);

  // A stored name that is no longer among the packs selects the first pack, unlike a missing sound
  // device, which selects nothing.
  profile.SetEventDevice("Gone");
  profile.SetUseEventDevice(0);
  page = FillDevicePage(wave, profile, packs);
  EXPECT_FALSE(page.handsetTicked);
  EXPECT_FALSE(page.handsetListEnabled);
  EXPECT_EQ(page.handsetSelected, 0);

  page = FillDevicePage(wave, profile, [] { return std::vector<std::string>{}; });
  EXPECT_FALSE(page.handsetBoxEnabled) << "an empty pack list";
}

// An empty optional stands for a list with no selection. The last field tells whether the
// library's own check must have been reached.
struct CheckCase {
  const char* name;
  std::optional<std::uint32_t> play, record;
  int libraryAnswer;
  bool allowed;
  int message;
  bool libraryAsked;
};

// Handset 100 must be used for both directions or for neither, otherwise message 173 appears; 101
// is free of that rule. A missing selection is refused with message 0. In these cases the library
// is not asked; its refusal gives message 136.
TEST_F(AudioWizardLogic, NextChecksTheSelectionsThePairingOfHandsetsAndTheLibrary) {
  const CheckCase cases[] = {
      {"cards 1 and 0, the library agrees", 1, 0, 1, true, 0, true},
      {"cards 1 and 0, the library refuses", 1, 0, 0, false, 136, true},
      {"handset with a card", 100, 0, 1, false, 173, false},
      {"card with a handset", 0, 100, 1, false, 173, false},
      {"the handset both ways", 100, 100, 1, true, 0, true},
      {"second handset with a card", 101, 0, 1, true, 0, true},
      {"no playback chosen", std::nullopt, 0, 1, false, 0, false},
      {"no recording chosen", 0, std::nullopt, 1, false, 0, false},
  };
  for (const CheckCase& c : cases) {
    ScriptedWave scripted;
    // The answer is set to 1 in the refused pairings too, so their refusal cannot come from the
    // library.
    scripted.checkAnswer = c.libraryAnswer;
    AudioWizardData data;
    const DeviceChoice choice{c.play, c.record, true, "Pack"};
    const DeviceCheck check = CheckDeviceChoice(scripted, nullptr, choice, data);
    EXPECT_EQ(check.allowed, c.allowed) << c.name;
    EXPECT_EQ(check.message, c.message) << c.name;
    // CheckDevice is noted in the call log of this new wave, so an empty log means that the choice
    // was turned down before the library was asked.
    EXPECT_EQ(!scripted.calls().empty(), c.libraryAsked) << c.name;
    if (c.allowed) {
      EXPECT_EQ(data.playDevice, *c.play) << c.name;
      EXPECT_EQ(data.recordDevice, *c.record) << c.name;
      EXPECT_EQ(data.useHandset, 1) << c.name;
      EXPECT_EQ(data.handsetName, "Pack") << c.name;
    } else {
      // A refusal must leave the wizard's data as it was, so the device still has its initial
      // value.
      EXPECT_EQ(data.playDevice, kNoDeviceChosen) << c.name;
    }
  }
}

TEST_F(AudioWizardLogic, FinishWritesTheFourValues) {
  AudioWizardData data;
  data.playDevice = 201;
  data.recordDevice = 3;
  data.useHandset = 1;
  data.handsetName = "Beta";
  // The values are read back through the profile's getters, so a mix-up of playback and recording
  // would show as 3 and 201 exchanged.
  WriteAudioWizardResult(profile, data);
  std::string name;
  profile.GetEventDevice(name);
  EXPECT_EQ(profile.GetWavoutDevId(), 201);
  EXPECT_EQ(profile.GetWavinDevId(), 3);
  EXPECT_EQ(profile.GetUseEventDevice(), 1);
  EXPECT_EQ(name, "Beta");
}

// The filled width is width * level / 128 in whole numbers, and black starts there. The last
// coloured span ends one past it, so the two overlap by a pixel. For width 100 and level 96 that
// is 75: green to 51, yellow from 51 to 76, black from 75 to 101. The order of the spans is
// compared too.
TEST_F(AudioWizardLogic, LevelBarSpans) {
  using C = LevelColour;
  struct Case {
    int width;
    std::uint32_t level;
    std::vector<LevelSpan> spans;
  };
  const Case cases[] = {
      {100, 0, {{0, 101, C::Black}}},
      {100, 128, {{76, 101, C::Red}, {51, 76, C::Yellow}, {0, 51, C::Green}, {100, 101, C::Black}}},
      {100, 64, {{0, 51, C::Green}, {50, 101, C::Black}}},
      {100, 96, {{51, 76, C::Yellow}, {0, 51, C::Green}, {75, 101, C::Black}}},
      {100, 1, {{0, 101, C::Black}}},  // 100 / 128 rounds down to nothing
      {200, 1, {{0, 2, C::Green}, {1, 201, C::Black}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelBarSpans(c.width, c.level), c.spans) << c.width << " at " << c.level;
  }
}

TEST_F(AudioWizardLogic, PlaybackTestRepeatsTheLanguagesSoundUntilStopped) {
  struct Case {
    // Language "0409" has its own sound; "en" and an empty language both get call.wav.
    const char* language;
    const char* file;
  } cases[] = {{"0409", "sound/thankyou.wav"}, {"en", "sound/call.wav"}, {"", "sound/call.wav"}};
  for (const Case& c : cases) {
    ScriptedWave scripted;
    profile.SetLangId(c.language);
    PlaybackTest test(scripted, profile);
    test.Start();
    EXPECT_TRUE(test.running());
    EXPECT_TRUE(TestPlayingFlag());
    // The sound is played from the test's own thread, so the check waits for the first play before
    // stopping. Stopping earlier could leave nothing to compare.
    ASSERT_TRUE(scripted.WaitForPlays(1)) << c.language;
    test.Stop();
    EXPECT_FALSE(test.running());
    EXPECT_FALSE(TestPlayingFlag());
    const auto played = scripted.played();
    // Stop has to cut the pause short without starting another round, so the count stays at one.
    EXPECT_EQ(played.size(), 1u) << "stopped during its two-second pause";
    // The digits are the last three arguments of PlayFile, 0, 1 and 0, as the scripted wave writes
    // them.
    EXPECT_EQ(played.front(), std::string(c.file) + " 010") << c.language;
  }
}

TEST_F(AudioWizardLogic, LevelThreadPostsEachLevelAndTheVolumeWhenTold) {
  wave.levels = {0, 64, 128};
  wave.recordVolume = 12345;
  // The callbacks fill the vectors from the level thread, so both lock this mutex.
  std::mutex lock;
  std::vector<std::uint32_t> levels;
  std::vector<std::uint16_t> volumes;
  LevelMeter meter(wave, &wave);
  ASSERT_TRUE(meter.Start(
      [&](std::uint32_t level) {
        std::lock_guard guard(lock);
        levels.push_back(level);
      },
      [&](std::uint16_t volume) {
        std::lock_guard guard(lock);
        volumes.push_back(volume);
      }));
  EXPECT_TRUE(meter.recording());
  // The wave reports drained on the read after the last level, by which time the thread has come
  // back for more. Stopping before that could lose a scripted level.
  ASSERT_TRUE(wave.WaitUntilDrained());
  meter.Stop();
  EXPECT_FALSE(meter.recording());
  // Read without the mutex, which relies on Stop returning only when the level thread no longer
  // calls back.
  EXPECT_EQ(levels, (std::vector<std::uint32_t>{0, 64, 128}));
  // The wave sets more to 1, 0 and 1 on the three reads, so the volume is posted once, after the
  // second.
  EXPECT_EQ(volumes, (std::vector<std::uint16_t>{12345})) << "after the second read (more 0)";
  const auto calls = wave.calls();
  EXPECT_EQ(calls.front(), "record start");
  EXPECT_EQ(calls.back(), "record stop");
}

TEST_F(AudioWizardLogic, LevelThreadEndsWithATraceLineWhenRecordingStopsDelivering) {
  wave.levels = {10};
  // Makes the read after the last level return 0 although nobody called RecordStop, as a device
  // that stops delivering would.
  wave.endWithoutStop = true;
  LevelMeter meter(wave, &wave);
  ASSERT_TRUE(meter.Start([](std::uint32_t) {}, [](std::uint16_t) {}));
  ASSERT_TRUE(wave.WaitUntilDrained());
  // The thread has run out of data by itself here; Stop is still called before the trace is read.
  meter.Stop();
  EXPECT_TRUE(folder.AnyHolds("no record... 0x")) << ::testing::PrintToString(folder.Lines());

  ScriptedWave refusing;
  // With a start answer of 0 the meter must report failure and not count as recording.
  refusing.startAnswer = 0;
  LevelMeter idle(refusing, &refusing);
  EXPECT_FALSE(idle.Start([](std::uint32_t) {}, [](std::uint16_t) {}));
  EXPECT_FALSE(idle.recording());
}

}  // namespace
}  // namespace qv
