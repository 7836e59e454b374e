// sound_device_ids.h  the device identifiers the program stores ("WAVOUT DEV ID",
// "WAVIN DEV ID"), shared by the engine and the wave-audio library.
//
//   100, 101   handsets: USB audio devices (a card whose name says "USB"), first and second
//   200..219   devices of the sound server (PulseAudio sinks and sources), in its order
//   0..19      every other sound card (ALSA devices), in the sound system's order
//
// Playback and recording number their devices separately: an id counts only the cards
// that can play (or record). Ids are dense inside each range, so probing stops at a gap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::engine {

struct SoundCardInfo {
  std::string name;    // shown to the user
  std::string driver;  // "ALSA", "PulseAudio", ...
  std::string id;      // the sound system's own identifier
  bool canPlay = false;
  bool canRecord = false;
};

enum class SoundDirection { Play, Record };

struct AssignedDevice {
  std::uint32_t id;
  std::size_t card;  // index into the card list
};

// Every device of one direction with its identifier, in the order above.
std::vector<AssignedDevice> AssignDeviceIds(const std::vector<SoundCardInfo>& cards,
                                            SoundDirection direction);

// The name shown for a card, the same from the engine and the wave-audio library:
// "driver: name", for example "PulseAudio: QvNullSink".
std::string DeviceDisplayName(const SoundCardInfo& card);

// The card that `id` stands for, if any.
std::optional<std::size_t> CardForDeviceId(const std::vector<SoundCardInfo>& cards,
                                           SoundDirection direction, std::uint32_t id);

}  // namespace qv::engine
