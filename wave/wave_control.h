// wave_control.h  CWaveCtrl over mediastreamer2: the card list of the sound system, a
// media player for test sounds and a capture graph whose volume filter gives the level.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "calling/wave_ctrl.h"
#include "sound_device_ids.h"
#include "voice_clip.h"

struct _MSFactory;
struct _MSSndCard;
struct _MSFilter;
struct _MSTicker;
struct _MSMediaPlayer;

namespace qv::wave {

class WaveControl final : public CWaveCtrl {
 public:
  WaveControl();
  ~WaveControl() override;
  WaveControl(const WaveControl&) = delete;
  WaveControl& operator=(const WaveControl&) = delete;

  int GetPlayDeviceNameByID(std::uint32_t id, char* name) override;
  int GetRecordDeviceNameByID(std::uint32_t id, char* name) override;
  int CheckDevice(void* window, std::uint32_t playId, std::uint32_t recordId,
                  std::uint32_t* result) override;
  int PlayFile(const char* file, int a, int b, int c) override;
  int GetPlayVolume(std::uint16_t* volume) override;
  int SetPlayVolume(std::uint16_t volume) override;
  int GetRecordVolume(std::uint16_t* volume) override;
  int SetRecordVolume(std::uint16_t volume) override;
  int GetRecordMute() override;
  void SetRecordMute(int on) override;
  int RecordStart(int flags) override;
  int RecordData(char* buffer, std::uint32_t size, std::uint32_t* more,
                 std::uint32_t* level) override;
  void RecordStop() override;
  int RecordFileStart(const char* path) override;
  void RecordFileStop() override;

 private:
  std::vector<engine::SoundCardInfo> Cards() const;
  _MSSndCard* Card(engine::SoundDirection direction, std::uint32_t id) const;
  _MSSndCard* PlayCard() const;
  _MSSndCard* RecordCard() const;
  void StopPlayback();
  void StopRecordingLocked();
  void ApplyRecordGainLocked();
  void CloseRecordFileLocked();

  _MSFactory* factory_ = nullptr;
  std::vector<_MSSndCard*> cardObjects_;  // parallel to Cards()
  std::optional<std::uint32_t> playId_, recordId_;  // from CheckDevice

  std::mutex lock_;
  std::condition_variable stopped_;
  _MSMediaPlayer* player_ = nullptr;
  // Volumes of devices without a mixer control (a sound server's streams).
  std::uint16_t softPlayVolume_ = 65535;
  std::uint16_t softRecordVolume_ = 65535;

  _MSTicker* ticker_ = nullptr;
  _MSFilter* reader_ = nullptr;
  _MSFilter* gain_ = nullptr;   // the input volume where the device has no mixer
  _MSFilter* meter_ = nullptr;  // measures what comes out of gain_
  _MSFilter* sink_ = nullptr;  // feeds clip_
  VoiceClip clip_;
  std::string clipPath_;
  bool recording_ = false;
  int recordRate_ = 16000;
  unsigned readsSinceRefresh_ = 0;
};

}  // namespace qv::wave
