// sound_synth.cpp  additive synthesis with decaying partials; windowed-sinc resampling.
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace qv::skingen {
namespace {

// Generates the ring, busy and ringback sounds as float samples and turns WAV speech into the same
// form, keeping no state between calls. EncodeWav converts such samples to 16-bit mono WAV bytes.
// RingTone and PrepareSpeech set the peak first and fade the ends afterwards, while BusyTone and
// RingbackTone shape their edges as they go and need neither step. PrepareSpeech resamples before
// it trims and pads, so its lengths are counted at the output rate.
constexpr double kPi = 3.14159265358979323846;

void Put16(std::string& out, std::uint32_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char((v >> 8) & 0xff));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
// Each byte passes through uint8_t first; a negative char would otherwise be sign-extended and
// overwrite the higher bytes. Reading past the end throws, so a truncated header is reported.
std::uint32_t Get32(const std::string& s, std::size_t at) {
  if (at + 4 > s.size()) throw std::runtime_error("WAV data cut short");
  return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 16 | std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}
std::uint16_t Get16(const std::string& s, std::size_t at) {
  if (at + 2 > s.size()) throw std::runtime_error("WAV data cut short");
  return std::uint16_t(std::uint8_t(s[at]) | std::uint8_t(s[at + 1]) << 8);
}

// One struck bar: the fundamental rings longest, the bright partials die away quickly.
void AddNote(std::vector<float>& out, int rate, double start, double frequency, double gain) {
  const std::size_t first = std::size_t(start * rate);
  const std::size_t length = std::size_t(1.1 * rate);
  // Ratios multiply the note's frequency, and decay is the time in seconds in which a partial
  // falls to about 37 percent.
  const struct {
    double ratio, amplitude, decay;
  } partials[] = {{1.0, 1.0, 0.32}, {3.93, 0.28, 0.07}, {9.2, 0.08, 0.018}};
  // The buffer keeps its length: a note that runs past the end is cut there.
  for (std::size_t i = 0; i < length && first + i < out.size(); ++i) {
    const double t = double(i) / rate;
    // A 4 ms linear rise avoids a click at the start; 2 ms in, the factor is 0.5.
    const double attack = std::min(1.0, t / 0.004);
    double v = 0;
    for (const auto& p : partials)
      v += p.amplitude * std::exp(-t / p.decay) * std::sin(2 * kPi * frequency * p.ratio * t);
    // Adding instead of assigning lets a new note sound over the tails of earlier ones.
    out[first + i] += float(gain * attack * v);
  }
}

void Fade(std::vector<float>& samples, int rate, double seconds) {
  // At most half the samples are faded from each end, so the ramps never overlap in a short
  // buffer. With n at 0 the loop is skipped and nothing is divided by zero.
  const std::size_t n = std::min(samples.size() / 2, std::size_t(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) {
    const float g = float(i) / float(n);
    samples[i] *= g;
    samples[samples.size() - 1 - i] *= g;
  }
}

void Normalise(std::vector<float>& samples, double peak) {
  float high = 0;
  for (float s : samples) high = std::max(high, std::fabs(s));
  // Silence has no peak to scale, and dividing by it would give infinity.
  if (high <= 0) return;
  const float gain = float(peak / high);
  for (float& s : samples) s *= gain;
}

// Each output sample is a weighted sum of up to 32 input samples around its position in the input.
// From 22050 to 16000 Hz, output sample 100 is centred on input position 137.8 and draws on
// samples 122 to 153.
std::vector<float> Resample(const std::vector<float>& in, int from, int to) {
  if (from == to) return in;
  const double ratio = double(to) / from;
  // When the rate goes down, the cutoff goes down with it, removing frequencies the new rate
  // cannot hold before they fold back as false tones. From 48000 to 16000 Hz it is about 0.307.
  const double cutoff = std::min(1.0, ratio) * 0.92;  // of the lower Nyquist frequency
  const int half = 16;                                // taps each side, in input samples
  const std::size_t length = std::size_t(double(in.size()) * ratio);
  std::vector<float> out(length);
  for (std::size_t j = 0; j < length; ++j) {
    const double centre = double(j) / ratio;
    const long lo = long(std::floor(centre)) - half + 1, hi = long(std::floor(centre)) + half;
    double sum = 0;
    // Positions before the first or after the last sample are skipped, which counts them as
    // silence.
    for (long i = std::max(0L, lo); i <= std::min(long(in.size()) - 1, hi); ++i) {
      const double x = double(i) - centre;
      const double sinc = x == 0 ? 1.0 : std::sin(kPi * cutoff * x) / (kPi * cutoff * x);
      // The window reaches zero 16 samples from the centre, so ending the sum there leaves no
      // step.
      const double window = 0.5 * (1 + std::cos(kPi * x / half));  // Hann
      sum += in[std::size_t(i)] * cutoff * sinc * window;
    }
    out[j] = float(sum);
  }
  return out;
}

}  // namespace

std::string EncodeWav(const std::vector<float>& samples, int rate) {
  std::string out = "RIFF";
  const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  // This size counts what follows the field: 36 bytes of headers plus the samples. Two samples
  // make it 40.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, std::uint32_t(rate));
  // Bytes per second, followed by bytes per frame and bits per sample; these must agree with the
  // mono 16-bit format above.
  Put32(out, std::uint32_t(rate * 2));
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float s : samples) {
    // Clamping comes before scaling so that a sample beyond full scale stays at the limit instead
    // of wrapping to the opposite sign.
    const int v = int(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    Put16(out, std::uint32_t(std::uint16_t(std::int16_t(v))));
  }
  return out;
}

std::vector<float> RingTone(int rate) {
  std::vector<float> out(std::size_t(2.3 * rate), 0.f);
  // E5, B5, G#5, B5: a bright major figure, twice, with a breath between.
  const double notes[] = {659.26, 987.77, 830.61, 987.77};
  // The last note starts at 0.02 + 0.95 + 0.42 = 1.39 s and would ring until 2.49 s. The 2.3 s
  // buffer cuts its tail, and the fade below brings that cut to zero.
  for (int phrase = 0; phrase < 2; ++phrase)
    for (int i = 0; i < 4; ++i) AddNote(out, rate, 0.02 + phrase * 0.95 + i * 0.14, notes[i], 0.5);
  Normalise(out, 0.7);
  Fade(out, rate, 0.01);
  return out;
}

std::vector<float> BusyTone(int rate) {
  std::vector<float> out(std::size_t(3.0 * rate), 0.f);
  const double ramp = 0.008;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / rate;
    const double inCycle = std::fmod(t, 1.0);
    if (inCycle >= 0.5) continue;
    // The smallest of the three values wins: the rise, the level 1.0 or the fall, so both edges of
    // each burst take 8 ms.
    const double envelope = std::min({1.0, inCycle / ramp, (0.5 - inCycle) / ramp});
    // Two sines add up to at most 2, so the level stays within 0.6 without normalising.
    out[i] = float(0.3 * envelope * (std::sin(2 * kPi * 480 * t) + std::sin(2 * kPi * 620 * t)));
  }
  return out;
}

std::vector<float> RingbackTone(int rate) {
  std::vector<float> out(std::size_t(4.0 * rate), 0.f);
  const double on = 2.0, ramp = 0.01;
  // Only the first two seconds are written; the rest keeps the zeros from the constructor.
  for (std::size_t i = 0; i < std::size_t(on * rate); ++i) {
    const double t = double(i) / rate;
    const double envelope = std::min({1.0, t / ramp, (on - t) / ramp});
    out[i] = float(0.3 * envelope * (std::sin(2 * kPi * 440 * t) + std::sin(2 * kPi * 480 * t)));
  }
  return out;
}

std::vector<float> PrepareSpeech(const std::string& wav, int rate) {
  if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0)
    throw std::runtime_error("not a WAV file");
  int inRate = 0, channels = 0, bits = 0;
  std::vector<float> samples;
  std::size_t at = 12;
  while (at + 8 <= wav.size()) {
    const std::string id = wav.substr(at, 4);
    std::size_t size = Get32(wav, at + 4);
    const std::size_t body = at + 8;
    size = std::min(size, wav.size() - body);  // a streamed file may leave the size unset
    if (id == "fmt ") {
      if (Get16(wav, body) != 1) throw std::runtime_error("WAV is not PCM");
      channels = Get16(wav, body + 2);
      inRate = int(Get32(wav, body + 4));
      bits = Get16(wav, body + 14);
    } else if (id == "data") {
      // The format chunk has to come before the samples: until it is read, bits is 0 and this
      // check throws.
      if (bits != 16 || channels < 1 || inRate <= 0) throw std::runtime_error("WAV is not 16-bit PCM");
      const std::size_t frameBytes = std::size_t(channels) * 2;
      // Only the first channel of each frame is kept, and an incomplete last frame is dropped.
      for (std::size_t i = body; i + frameBytes <= body + size; i += frameBytes)
        samples.push_back(float(std::int16_t(Get16(wav, i))) / 32768.f);
    }
    // Chunks start at even offsets, so a body of 5 bytes is followed by one padding byte.
    at = body + size + (size & 1);
  }
  if (samples.empty()) throw std::runtime_error("WAV has no samples");
  std::vector<float> out = Resample(samples, inRate, rate);
  const float threshold = 0.01f;
  auto first = std::find_if(out.begin(), out.end(), [&](float s) { return std::fabs(s) > threshold; });
  // Searching backwards finds the last loud sample, and base() of that iterator points just past
  // it, which is the end that insert needs.
  auto last = std::find_if(out.rbegin(), out.rend(), [&](float s) { return std::fabs(s) > threshold; });
  if (first == out.end()) throw std::runtime_error("speech is silent");
  std::vector<float> trimmed(std::size_t(0.06 * rate), 0.f);
  trimmed.insert(trimmed.end(), first, last.base());
  trimmed.resize(trimmed.size() + std::size_t(0.2 * rate), 0.f);
  Normalise(trimmed, 0.79);
  Fade(trimmed, rate, 0.004);
  return trimmed;
}

}  // namespace qv::skingen
