// voice_clip.cpp  the sink filter and the WAV writer.
#include "voice_clip.h"

#include <mediastreamer2/msfactory.h>
#include <mediastreamer2/msfilter.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace qv::wave {
namespace {

// Collects captured audio in memory while a clip is running and writes it out as a WAV file at the
// end. The ticker's thread calls SinkProcess, which passes the queued blocks to Append; Start and
// Stop come from another thread, and lock_ guards the buffer and flags they share. CreateSink ties
// the filter to its clip. Input that arrives while no clip is running is freed unused.
void SinkProcess(MSFilter* filter) {
  auto* clip = static_cast<VoiceClip*>(filter->data);
  while (mblk_t* message = ms_queue_get(filter->inputs[0])) {
    if (clip) {
      for (mblk_t* part = message; part; part = part->b_cont) {
        clip->Append(part->b_rptr, static_cast<std::size_t>(part->b_wptr - part->b_rptr));
      }
    }
    freemsg(message);
  }
}

// One input, no outputs and just a process callback. With no uninit, nothing here frees the
// filter's data, which points at a VoiceClip that the filter does not own and must not outlive.
MSFilterDesc kSinkDesc = {
    MS_FILTER_PLUGIN_ID, "QvVoiceClipSink", "keeps the input for a voice clip",
    MS_FILTER_OTHER,     nullptr,           1,
    0,                   nullptr,           nullptr,
    SinkProcess,         nullptr,           nullptr,
    nullptr,             0};

// Writes `value` little-endian into `bytes` bytes at `at`.
void Put(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

void PutTag(std::vector<unsigned char>& out, std::size_t at, const char* tag) {
  std::memcpy(out.data() + at, tag, 4);
}

}  // namespace

_MSFilter* VoiceClip::CreateSink(_MSFactory* factory) {
  MSFilter* sink = ms_factory_create_filter_from_desc(factory, &kSinkDesc);
  if (sink) sink->data = this;
  return sink;
}

void VoiceClip::Start(int rate) {
  std::lock_guard guard(lock_);
  samples_.clear();
  rate_ = rate > 0 ? rate : 16000;
  started_ = std::chrono::steady_clock::now();
  keeping_ = true;
}

bool VoiceClip::keeping() const {
  std::lock_guard guard(lock_);
  return keeping_;
}

void VoiceClip::Append(const unsigned char* bytes, std::size_t size) {
  std::lock_guard guard(lock_);
  if (!keeping_) return;
  // samples_ never exceeds kMaxBytes, so the subtraction cannot wrap. The limit of 960000 bytes is
  // 30 seconds at 16000 Hz but 10 at 48000 Hz; what comes after it is dropped.
  const std::size_t room = kMaxBytes - samples_.size();
  const std::size_t taken = size < room ? size : room;
  const std::size_t at = samples_.size();
  samples_.resize(at + taken);
  if (taken) std::memcpy(samples_.data() + at, bytes, taken);
  arrived_.notify_all();
}

int VoiceClip::Stop(const std::string& path) {
  std::vector<unsigned char> bytes;
  {
    std::unique_lock lock(lock_);
    if (!keeping_) return 0;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started_);
    // Turns time into bytes: 1500 ms at 16000 Hz is 24000 samples, so 48000 bytes. Doubling comes
    // last, which keeps the count even and no sample cut in half.
    const std::size_t wanted = std::min<std::size_t>(
        static_cast<std::size_t>(elapsed.count()) * static_cast<std::size_t>(rate_) / 1000 * 2,
        kMaxBytes);
    // The wait releases lock_, so Append can go on filling samples_. keeping_ must stay true until
    // it ends, or the late input would be refused. After a timeout the clip is written with what
    // has come.
    arrived_.wait_for(lock, kLateInput, [&] { return samples_.size() >= wanted; });
    keeping_ = false;
    if (samples_.size() > wanted) samples_.resize(wanted);
    bytes = WavFile(samples_, rate_);
    samples_.clear();
  }
  // The lock is released by now, so a slow disk does not hold up the ticker's thread in Append.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written ? 1 : 0;
}

std::vector<unsigned char> WavFile(const std::vector<unsigned char>& samples, int rate) {
  const std::size_t size = samples.size() & ~std::size_t{1};
  const auto bytes = static_cast<std::uint32_t>(size);
  const auto perSecond = static_cast<std::uint32_t>(rate);
  std::vector<unsigned char> out(44 + size);
  PutTag(out, 0, "RIFF");
  // The RIFF size leaves out the file's first 8 bytes: 32000 bytes of samples give 32036 here and
  // a file of 32044.
  Put(out, 4, 36 + bytes, 4);
  PutTag(out, 8, "WAVE");
  PutTag(out, 12, "fmt ");
  Put(out, 16, 16, 4);
  Put(out, 20, 1, 2);  // PCM
  Put(out, 22, 1, 2);  // mono
  Put(out, 24, perSecond, 4);
  Put(out, 28, perSecond * 2, 4);
  Put(out, 32, 2, 2);
  Put(out, 34, 16, 2);
  PutTag(out, 36, "data");
  Put(out, 40, bytes, 4);
  if (size) std::memcpy(out.data() + 44, samples.data(), size);
  return out;
}

}  // namespace qv::wave
