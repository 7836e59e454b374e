// input_level.h  the live input level the wizard's meter shows, from the signal's energy.
#pragma once

#include <cstdint>

namespace qv::wave {

// The meter filter's energy in dB (0 at full scale) to 0..128, linear in dB. Its floor,
// about -43.6 dB, is what it reports for pure silence: that and below is 0.
inline constexpr float kSilenceDecibels = -43.6f;
std::uint32_t LevelFromDecibels(float decibels);

// The mixer's percent and the program's 16-bit volume.
std::uint16_t VolumeFromPercent(int percent);
int PercentFromVolume(std::uint16_t volume);

}  // namespace qv::wave
