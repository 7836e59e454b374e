// wave_ctrl.h  the wave-audio library as the audio wizard sees it: device names by id,
// a device check, file playback, volumes, mute and a live input level.
//
// The library (libqvuswav.so.1) numbers devices as the voice engine does, so an id chosen
// here means the same card to the engine:
//   100, 101   handsets (USB audio devices), first and second
//   200..219   devices of the sound server (PulseAudio sinks / sources), in its order
//   0..19      every other sound card (ALSA), in the sound system's order
// Playback and recording number their devices separately; ids are dense in each range.
// Names are "driver: card name", the same text the engine gives for that id.
#pragma once

#include <cstdint>

namespace qv {

class CWaveCtrl {
 public:
  virtual ~CWaveCtrl() = default;  // releases the devices

  // Non-zero when the device exists; `name` (260 bytes) then holds its name.
  virtual int GetPlayDeviceNameByID(std::uint32_t id, char* name) = 0;
  virtual int GetRecordDeviceNameByID(std::uint32_t id, char* name) = 0;
  // Non-zero when the pair can be used (and is then the pair the library plays and records
  // with); `result` gets bit 0 for a missing playback, bit 1 for a missing recording device.
  virtual int CheckDevice(void* window, std::uint32_t playId, std::uint32_t recordId,
                          std::uint32_t* result) = 0;
  // Starts playing a WAV file (path relative to the program folder) on the playback device
  // and returns at once; a new call replaces the sound still playing. The three numbers
  // are accepted as the wizard passes them (0, 1, 0) and change nothing.
  virtual int PlayFile(const char* file, int a, int b, int c) = 0;
  // 0..65535; non-zero on success.
  virtual int GetPlayVolume(std::uint16_t* volume) = 0;
  virtual int SetPlayVolume(std::uint16_t volume) = 0;
  virtual int GetRecordVolume(std::uint16_t* volume) = 0;
  virtual int SetRecordVolume(std::uint16_t volume) = 0;
  // 0 the device has no mute control, 1 muted, 2 not muted.
  virtual int GetRecordMute() = 0;
  virtual void SetRecordMute(int on) = 0;
  // Non-zero when recording started.
  virtual int RecordStart(int flags) = 0;
  // Waits for the next piece of input (about 100 ms). 0 when recording has ended or
  // failed; otherwise `level` holds the input level 0..128 and `more` is 0 about once a
  // second (time to re-read the volume). `buffer` is filled with silence: the wizard only
  // shows the level.
  virtual int RecordData(char* buffer, std::uint32_t size, std::uint32_t* more,
                         std::uint32_t* level) = 0;
  virtual void RecordStop() = 0;

  // While recording runs, also keep what comes in (after the input volume) in a WAV file
  // until RecordFileStop, so the wizard can play the user's own voice back. Non-zero when
  // the file was opened.
  virtual int RecordFileStart(const char* /*path*/) { return 0; }
  virtual void RecordFileStop() {}
};

// The library's exports: the constructor (window, int) and the destructor.
using CreateWaveCtrlFunction = CWaveCtrl* (*)(void* window, int flags);
using DestroyWaveCtrlFunction = void (*)(CWaveCtrl* wave);
inline constexpr const char* kCreateWaveCtrlSymbol = "CreateWaveCtrl";
inline constexpr const char* kDestroyWaveCtrlSymbol = "DestroyWaveCtrl";
inline constexpr const char* kWaveLibraryName = "libqvuswav.so.1";

}  // namespace qv
