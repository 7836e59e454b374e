// sound_synth.h  the program's sounds: a ring, a ringback, a busy tone, and speech tidied for playback.
#pragma once

#include <string>
#include <vector>

namespace qv::skingen {

inline constexpr int kSoundRate = 16000;

// 16-bit mono PCM WAV bytes of samples in -1 … 1.
std::string EncodeWav(const std::vector<float>& samples, int rate);

// A soft marimba-like ring: a four-note figure played twice, about two seconds.
std::vector<float> RingTone(int rate);
// What the caller hears while the far end rings: 440 Hz and 480 Hz together for two
// seconds, then two seconds of quiet (the player adds two more between repeats).
std::vector<float> RingbackTone(int rate);
// The busy signal: 480 Hz and 620 Hz together, half a second on and off, three times.
std::vector<float> BusyTone(int rate);

// A 16-bit PCM WAV (as espeak-ng writes it) resampled to `rate`, its silence trimmed to a
// short lead-in and tail, and its peak brought to -2 dBFS. Throws for other formats.
std::vector<float> PrepareSpeech(const std::string& wav, int rate);

}  // namespace qv::skingen
