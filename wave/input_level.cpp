// input_level.cpp  meter and volume scales.
#include "input_level.h"

#include <cmath>

namespace qv::wave {

// Converts between dB, percent and 16-bit volume, clamping inputs beyond the ends of a scale. The
// dB scale is a straight line up from the floor, so -21.8 dB, halfway, gives 64.
std::uint32_t LevelFromDecibels(float decibels) {
  if (!(decibels > kSilenceDecibels)) return 0;  // also NaN and -inf
  if (decibels >= 0.0f) return 128;
  return static_cast<std::uint32_t>(
      std::lround((decibels - kSilenceDecibels) * 128.0f / -kSilenceDecibels));
}

std::uint16_t VolumeFromPercent(int percent) {
  if (percent <= 0) return 0;
  if (percent >= 100) return 65535;
  return static_cast<std::uint16_t>(percent * 65535 / 100);
}

int PercentFromVolume(std::uint16_t volume) {
  // Adding half the divisor rounds to the nearest percent, so a percent survives the round trip:
  // 50 becomes 32767 and comes back as 50, where plain division would give 49.
  return static_cast<int>((static_cast<unsigned>(volume) * 100 + 32767) / 65535);
}

}  // namespace qv::wave
