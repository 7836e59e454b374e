// voice_clip.h  the end of the capture graph: a sink that drops the input, or keeps it
// while a clip is being taken, and writes the clip as a WAV file.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

struct _MSFactory;
struct _MSFilter;

namespace qv::wave {

class VoiceClip {
 public:
  // At most this much is kept (16-bit mono), however long the clip runs.
  static constexpr std::size_t kMaxBytes = 30 * 16000 * 2;

  // The sink filter feeding this clip; destroyed by the graph's owner.
  _MSFilter* CreateSink(_MSFactory* factory);

  // The sound server may hand the input over in bursts, so a clip is measured by the time
  // between Start and Stop, not by what has arrived when Stop is called: Stop waits up
  // to this long for the rest.
  static constexpr std::chrono::milliseconds kLateInput{2500};

  void Start(int rate);
  // Ends the clip; 1 when it was written to `path`.
  int Stop(const std::string& path);
  void Append(const unsigned char* bytes, std::size_t size);
  bool keeping() const;

 private:
  mutable std::mutex lock_;
  std::condition_variable arrived_;
  std::chrono::steady_clock::time_point started_;
  bool keeping_ = false;
  int rate_ = 16000;
  std::vector<unsigned char> samples_;
};

// A 16-bit mono PCM WAV file: header and samples.
std::vector<unsigned char> WavFile(const std::vector<unsigned char>& samples, int rate);

}  // namespace qv::wave
