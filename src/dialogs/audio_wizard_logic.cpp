// audio_wizard_logic.cpp  device probing, the device check, the level bar and the threads.
#include "dialogs/audio_wizard_logic.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>

#include "base/trace_log.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Decides which devices the wizard lists and accepts, stores the accepted choice, computes the
// level bar and runs two background loops. FillDevicePage probes the devices, CheckDeviceChoice
// puts an approved choice into the run's record, and WriteAudioWizardResult copies that record to
// the Profile. The playback loop ends through a process-wide flag and a condition variable, the
// recording loop through an atomic and RecordStop. Start and Stop touch the thread objects without
// a lock, so one thread must make those calls.
constexpr std::uint32_t kFirstHandset = 100;
constexpr std::uint32_t kSecondHandset = 101;
constexpr std::uint32_t kFirstServerDevice = 200;
// Exclusive, like kCardEnd: ids 200 to 219 and 0 to 19 are the most that get asked.
constexpr std::uint32_t kServerDeviceEnd = 220;
constexpr std::uint32_t kFirstCard = 0;
constexpr std::uint32_t kCardEnd = 20;
constexpr std::uint32_t kRecordBufferSize = 8192;

int SelectedIndex(const std::vector<ListedDevice>& devices, std::uint32_t stored) {
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (devices[i].id == stored) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::vector<ListedDevice> ProbeDevices(CWaveCtrl& wave, bool play) {
  std::vector<ListedDevice> found;
  auto probe = [&](std::uint32_t id) {
    // The spare last byte is zeroed again after the call, so the name ends even if all 260
    // characters were filled.
    char name[kHandsetNameCapacity + 1] = {};
    const int exists =
        play ? wave.GetPlayDeviceNameByID(id, name) : wave.GetRecordDeviceNameByID(id, name);
    name[kHandsetNameCapacity] = 0;
    if (exists) found.push_back({id, name});
    return exists != 0;
  };
  probe(kFirstHandset);
  probe(kSecondHandset);
  // The probe sits in the loop condition: with 200 and 201 present and 202 missing, 203 is not
  // asked.
  for (std::uint32_t id = kFirstServerDevice; id < kServerDeviceEnd && probe(id); ++id) {
  }
  for (std::uint32_t id = kFirstCard; id < kCardEnd && probe(id); ++id) {
  }
  return found;
}

DevicePageContent FillDevicePage(CWaveCtrl& wave, const Profile& profile,
                                 const HandsetPackNames& packs) {
  DevicePageContent page;
  page.play = ProbeDevices(wave, true);
  // A stored -1 becomes 0xFFFFFFFF in the cast, which matches no probed id, so nothing is
  // selected.
  page.playSelected =
      SelectedIndex(page.play, static_cast<std::uint32_t>(profile.GetWavoutDevId()));
  if (page.play.empty()) {
    page.listsEnabled = false;
    page.message = 141;
    return page;
  }
  page.record = ProbeDevices(wave, false);
  page.recordSelected =
      SelectedIndex(page.record, static_cast<std::uint32_t>(profile.GetWavinDevId()));
  if (page.record.empty()) {
    page.listsEnabled = false;
    page.message = 142;
    return page;
  }
  const std::vector<std::string> names = packs ? packs() : std::vector<std::string>{};
  if (names.empty()) return page;
  page.handsetBoxEnabled = true;
  std::string chosen;
  profile.GetEventDevice(chosen, kHandsetNameCapacity + 1);
  page.handsetTicked = profile.GetUseEventDevice() == 1;
  page.handsetListEnabled = page.handsetTicked;
  page.handsets = names;
  const auto match = std::find(names.begin(), names.end(), chosen);
  // A stored pack that is no longer installed selects the first entry, not none.
  page.handsetSelected = match == names.end() ? 0 : static_cast<int>(match - names.begin());
  return page;
}

DeviceCheck CheckDeviceChoice(CWaveCtrl& wave, void* page, const DeviceChoice& choice,
                              AudioWizardData& data) {
  if (!choice.play || !choice.record) return {false, 0};
  const std::uint32_t play = *choice.play, record = *choice.record;
  // Device 100 must serve both directions or neither: play 100 with record 0 is refused here, 100
  // with 100 goes on to CheckDevice.
  if (play != record && (play == kFirstHandset || record == kFirstHandset)) return {false, 173};
  std::uint32_t result = 0;
  if (wave.CheckDevice(page, play, record, &result) == 0) return {false, 136};
  // Reached only after every check has passed, so a refused choice leaves the record as it was.
  data.useHandset = choice.useHandset ? 1 : 0;
  data.handsetName = choice.handsetName.substr(0, kHandsetNameCapacity);
  data.playDevice = play;
  data.recordDevice = record;
  return {true, 0};
}

void WriteAudioWizardResult(const Profile& profile, const AudioWizardData& data) {
  profile.SetWavoutDevId(static_cast<int>(data.playDevice));
  profile.SetWavinDevId(static_cast<int>(data.recordDevice));
  profile.SetUseEventDevice(data.useHandset);
  profile.SetEventDevice(data.handsetName);
}

std::vector<LevelSpan> LevelBarSpans(int width, std::uint32_t level) {
  std::vector<LevelSpan> spans;
  if (width <= 0) return spans;
  // Level 128 is full width; the 64-bit product cannot overflow. For width 200 and level 100, x is
  // 156: red [151,157), yellow [101,151), green [0,101), then black [156,201), which paints over
  // column 156.
  const int x = static_cast<int>((static_cast<std::int64_t>(width) * level) >> 7);
  const int half = width / 2, threeQuarters = 3 * width / 4;
  if (x > threeQuarters) spans.push_back({threeQuarters + 1, x + 1, LevelColour::Red});
  if (x > half) {
    spans.push_back({half + 1, std::min(x, threeQuarters) + 1, LevelColour::Yellow});
  }
  if (x > 0) spans.push_back({0, std::min(x, half) + 1, LevelColour::Green});
  spans.push_back({x, width + 1, LevelColour::Black});
  return spans;
}

std::string TestSoundFile(const std::string& languageId) {
  // The cast matters because isdigit is undefined for negative char values.
  const bool digit = !languageId.empty() && std::isdigit(static_cast<unsigned char>(languageId[0]));
  return digit ? "sound/thankyou.wav" : "sound/call.wav";
}

std::atomic<bool>& TestPlayingFlag() {
  static std::atomic<bool> playing{false};
  return playing;
}

PlaybackTest::~PlaybackTest() {
  Stop();
  if (thread_.joinable()) thread_.join();
  for (std::thread& late : late_) late.join();
}

void PlaybackTest::Start() {
  if (running_) return;
  std::string language;
  profile_.GetLangId(language);
  // Assigning to a std::thread that is still joinable would terminate the program.
  if (thread_.joinable()) thread_.join();
  {
    std::lock_guard guard(lock_);
    ended_ = false;
  }
  // Set before the thread exists, or Run could find it clear and end without playing.
  TestPlayingFlag() = true;
  running_ = true;
  thread_ = std::thread(&PlaybackTest::Run, this, TestSoundFile(language));
}

void PlaybackTest::Run(std::string file) {
  std::unique_lock lock(lock_);
  while (TestPlayingFlag()) {
    // PlayFile runs unlocked, so Stop can take the lock and time its wait while the library is
    // busy.
    lock.unlock();
    wave_.PlayFile(file.c_str(), 0, 1, 0);
    lock.lock();
    wake_.wait_for(lock, kRepeat, [] { return !TestPlayingFlag(); });
  }
  ended_ = true;
  wake_.notify_all();
}

void PlaybackTest::Stop() {
  if (!TestPlayingFlag() && !running_) return;
  TestPlayingFlag() = false;
  running_ = false;
  if (!thread_.joinable()) return;
  bool ended;
  {
    // The flag was cleared before this lock is taken, so the notify cannot slip between Run's test
    // of the flag and its sleep.
    std::unique_lock lock(lock_);
    wake_.notify_all();
    ended = wake_.wait_for(lock, kStopWait, [this] { return ended_; });
  }
  if (ended) {
    thread_.join();
  } else {
    TraceLog(kTraceError, "playback test did not end within %d s",
             static_cast<int>(kStopWait.count()));
    // Moving the thread out leaves thread_ empty for the next Start; the destructor joins it,
    // however long that takes.
    late_.push_back(std::move(thread_));
  }
}

LevelMeter::~LevelMeter() { Stop(); }

bool LevelMeter::Start(LevelSink post, VolumeSink volume) {
  Stop();
  // On failure recording_ stays false, so a later Stop does not call RecordStop.
  if (wave_.RecordStart(0) == 0) return false;
  recording_ = true;
  thread_ = std::thread(&LevelMeter::Run, this, std::move(post), std::move(volume));
  return true;
}

void LevelMeter::Run(LevelSink post, VolumeSink volume) {
  std::vector<char> buffer(kRecordBufferSize);
  while (recording_) {
    std::uint32_t more = 1, level = 0;
    if (wave_.RecordData(buffer.data(), kRecordBufferSize, &more, &level) == 0) {
      TraceLog(kTraceError, "no record... 0x%" PRIxPTR " , %d ",
               reinterpret_cast<std::uintptr_t>(data_), recording_ ? 1 : 0);
      // recording_ stays set here, so the next Stop still calls RecordStop and joins this thread.
      return;
    }
    // Both sinks run on this thread, not on the one that called Start.
    post(level);
    std::uint16_t current = 0;
    if (more == 0 && wave_.GetRecordVolume(&current)) volume(current);
  }
}

void LevelMeter::Stop() {
  // The exchange lets one Stop per recording call RecordStop. It comes before the join because the
  // thread may be waiting inside RecordData.
  const bool was = recording_.exchange(false);
  if (was) wave_.RecordStop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace qv
