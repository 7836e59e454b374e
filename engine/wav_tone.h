// wav_tone.h  a small PCM WAV file made in code (a quiet sine tone), for the file audio
// device of machines without a sound card and for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::engine {

// 16-bit mono PCM bytes of a complete WAV file.
std::vector<unsigned char> ToneWav(int frequencyHz, int milliseconds, int sampleRate,
                                   int amplitude = 3000);
// Writes ToneWav to `path`; false when the file cannot be written.
bool WriteToneWav(const std::string& path, int frequencyHz, int milliseconds, int sampleRate,
                  int amplitude = 3000);

}  // namespace qv::engine
