// wav_tone.cpp  RIFF header plus samples.
#include "wav_tone.h"

#include <cmath>
#include <fstream>

namespace qv::engine {
namespace {
// Builds a complete WAV file in memory, the 44-byte header first and then the sine samples, and
// can write it to disk. Numbers go through Put, lowest byte first as RIFF requires: 0x1234 in two
// bytes becomes 0x34, 0x12. WriteToneWav builds all the bytes before it opens the path.
void Put(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
// The tag must have four characters; its terminating zero is not copied.
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

std::vector<unsigned char> ToneWav(int frequencyHz, int milliseconds, int sampleRate, int amplitude) {
  // Multiplied before dividing, so the 32-bit product must stay below 2^32: 8000 Hz for 250 ms
  // gives 2000000 / 1000 = 2000 samples.
  const std::uint32_t samples = static_cast<std::uint32_t>(sampleRate) *
                                static_cast<std::uint32_t>(milliseconds) / 1000;
  const std::uint32_t dataBytes = samples * 2;
  std::vector<unsigned char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
  Put(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, 1, 2);  // mono
  Put(out, static_cast<std::uint32_t>(sampleRate), 4);
  Put(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);
  Put(out, 2, 2);
  Put(out, 16, 2);
  PutTag(out, "data");
  Put(out, dataBytes, 4);
  const double step = 2.0 * M_PI * frequencyHz / sampleRate;
  for (std::uint32_t i = 0; i < samples; ++i) {
    // The amplitude must stay within 32767 to fit the 16-bit sample.
    const auto sample = static_cast<std::int16_t>(std::lround(amplitude * std::sin(step * i)));
    Put(out, static_cast<std::uint16_t>(sample), 2);
  }
  return out;
}

bool WriteToneWav(const std::string& path, int frequencyHz, int milliseconds, int sampleRate,
                  int amplitude) {
  const std::vector<unsigned char> bytes = ToneWav(frequencyHz, milliseconds, sampleRate, amplitude);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace qv::engine
