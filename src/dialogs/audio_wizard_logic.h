// audio_wizard_logic.h  the audio tuning wizard without its widgets: which devices the
// device page lists and in what order, the check before leaving it, the level bar's
// coloured spans, and the two worker threads (playback test, input level).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calling/wave_ctrl.h"

namespace qv {

class Profile;

inline constexpr std::uint32_t kNoDeviceChosen = 0xFFFFFFFFu;
inline constexpr std::size_t kHandsetNameCapacity = 260;

// One run's record, shared by the pages; the Profile sees it only on Finish.
struct AudioWizardData {
  CWaveCtrl* wave = nullptr;
  std::uint32_t playDevice = kNoDeviceChosen;
  std::uint32_t recordDevice = kNoDeviceChosen;
  int useHandset = 0;
  std::string handsetName;
};

// The installed handset packs by name; empty while there is no device pack manager.
using HandsetPackNames = std::function<std::vector<std::string>()>;

struct ListedDevice {
  std::uint32_t id = 0;
  std::string name;
};

// 100 and 101 (each asked), then 200.. and 0.. each up to its first missing id.
std::vector<ListedDevice> ProbeDevices(CWaveCtrl& wave, bool play);

// What the device page shows when it is first built.
struct DevicePageContent {
  std::vector<ListedDevice> play, record;
  int playSelected = -1, recordSelected = -1;  // index into the list, -1 for none
  bool listsEnabled = true;
  int message = 0;  // string number shown in the message area, 0 for none
  bool handsetBoxEnabled = false;
  bool handsetTicked = false;
  bool handsetListEnabled = false;
  std::vector<std::string> handsets;
  int handsetSelected = -1;
};

DevicePageContent FillDevicePage(CWaveCtrl& wave, const Profile& profile,
                                 const HandsetPackNames& packs);

// What the user has chosen on the device page.
struct DeviceChoice {
  std::optional<std::uint32_t> play, record;  // item data of the selections
  bool useHandset = false;
  std::string handsetName;
};

// The Next check: whether the page may be left, and the string for the message area
// (0 when refused silently or allowed). On success `data` holds the choice.
struct DeviceCheck {
  bool allowed = false;
  int message = 0;
};
DeviceCheck CheckDeviceChoice(CWaveCtrl& wave, void* page, const DeviceChoice& choice,
                              AudioWizardData& data);

// Finish: the four values, in this order.
void WriteAudioWizardResult(const Profile& profile, const AudioWizardData& data);

// The level bar: fills in drawing order, each over [from, to) of the bar's width.
enum class LevelColour { Green, Yellow, Red, Black };
struct LevelSpan {
  int from = 0, to = 0;
  LevelColour colour = LevelColour::Black;
  bool operator==(const LevelSpan&) const = default;
};
std::vector<LevelSpan> LevelBarSpans(int width, std::uint32_t level);

// The sound the playback test repeats: the thank-you when "LANGID" begins with a digit.
std::string TestSoundFile(const std::string& languageId);

// Set while a playback test thread runs, process-wide; the thread loops while it is set.
std::atomic<bool>& TestPlayingFlag();

// The playback test: a thread playing the test sound every two seconds until stopped.
class PlaybackTest {
 public:
  static constexpr std::chrono::milliseconds kRepeat{2000};
  static constexpr std::chrono::seconds kStopWait{10};

  PlaybackTest(CWaveCtrl& wave, const Profile& profile) : wave_(wave), profile_(profile) {}
  ~PlaybackTest();
  PlaybackTest(const PlaybackTest&) = delete;
  PlaybackTest& operator=(const PlaybackTest&) = delete;

  void Start();
  // Clears the flag and waits (10 s at most) for the thread; a thread still inside the
  // library then is only joined at destruction, and never plays again.
  void Stop();
  bool running() const { return running_; }

 private:
  void Run(std::string file);

  CWaveCtrl& wave_;
  const Profile& profile_;
  bool running_ = false;
  std::mutex lock_;
  std::condition_variable wake_;
  bool ended_ = true;
  std::thread thread_;
  std::vector<std::thread> late_;  // threads that outlived the stop wait
};

// Recording and its level thread: RecordData in a loop, each level handed to `post`
// (which queues it for the page), the volume to `volume` about once a second.
class LevelMeter {
 public:
  using LevelSink = std::function<void(std::uint32_t level)>;
  using VolumeSink = std::function<void(std::uint16_t volume)>;

  LevelMeter(CWaveCtrl& wave, const void* data) : wave_(wave), data_(data) {}
  ~LevelMeter();
  LevelMeter(const LevelMeter&) = delete;
  LevelMeter& operator=(const LevelMeter&) = delete;

  // RecordStart(0); on success starts the thread. False when recording did not start.
  bool Start(LevelSink post, VolumeSink volume);
  // Clears the flag and stops recording; waits for the thread, which RecordStop releases.
  void Stop();
  bool recording() const { return recording_; }

 private:
  void Run(LevelSink post, VolumeSink volume);

  CWaveCtrl& wave_;
  const void* data_;
  std::atomic<bool> recording_{false};
  std::thread thread_;
};

}  // namespace qv
