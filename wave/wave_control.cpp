// wave_control.cpp  one mediastreamer factory per object, without plug-ins (the system's
// plug-in folder holds a Qt 5 video plug-in that must stay out of our Qt 6 process).
#include "wave_control.h"

#include <mediastreamer2/allfilters.h>
#include <mediastreamer2/msfactory.h>
#include <mediastreamer2/msfilter.h>
#include <mediastreamer2/msmediaplayer.h>
#include <mediastreamer2/mssndcard.h>
#include <mediastreamer2/msticker.h>
#include <mediastreamer2/msvolume.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "input_level.h"

namespace qv::wave {
namespace {

using engine::SoundDirection;
// Plays test sounds and runs a capture graph that yields an input level and, on request, a voice
// clip. Device ids are resolved to cards through the list taken at construction. RecordStart links
// reader, gain, meter and sink and lets a ticker drive them; RecordData then polls the meter, and
// the RecordFile calls work only while that graph runs. lock_ guards the player, the graph and the
// stored volumes. Methods ending in Locked expect it to be held, and StopPlayback takes it itself.
constexpr int kMeterRate = 16000;
constexpr auto kReadInterval = std::chrono::milliseconds(100);
constexpr unsigned kReadsPerRefresh = 10;  // about once a second

void CopyName(const std::string& text, char* name) {
  if (!name) return;
  // The caller's buffer needs room for 260 bytes: up to 259 of text and the terminating zero.
  const std::size_t length = text.size() < 259 ? text.size() : 259;
  std::memcpy(name, text.data(), length);
  name[length] = 0;
}

MSSndCardMixerElem Mixer(SoundDirection direction) {
  return direction == SoundDirection::Play ? MS_SND_CARD_PLAYBACK : MS_SND_CARD_CAPTURE;
}

}  // namespace

WaveControl::WaveControl() {
  factory_ = ms_factory_new();
  ms_factory_init_voip(factory_);
  MSSndCardManager* manager = ms_factory_get_snd_card_manager(factory_);
  // The list is read once, so a device that appears later is not seen by this object. The pointers
  // are borrowed from the factory's card manager; no reference is taken here.
  for (const bctbx_list_t* it = ms_snd_card_manager_get_list(manager); it; it = it->next) {
    cardObjects_.push_back(static_cast<MSSndCard*>(it->data));
  }
}

WaveControl::~WaveControl() {
  // StopPlayback locks lock_ itself, and a std::mutex cannot be locked twice by one thread, so it
  // stays outside the guarded block. The factory goes last because the player and the filters were
  // made from it.
  StopPlayback();
  {
    std::lock_guard guard(lock_);
    StopRecordingLocked();
  }
  ms_factory_destroy(factory_);
}

std::vector<engine::SoundCardInfo> WaveControl::Cards() const {
  std::vector<engine::SoundCardInfo> cards;
  // One entry per card, in the order of cardObjects_ and with none skipped: Card() uses an index
  // into this list to pick from cardObjects_. A null string from the library becomes an empty one,
  // as std::string must not be built from null.
  for (MSSndCard* card : cardObjects_) {
    engine::SoundCardInfo info;
    info.name = ms_snd_card_get_name(card) ? ms_snd_card_get_name(card) : "";
    info.driver = ms_snd_card_get_driver_type(card) ? ms_snd_card_get_driver_type(card) : "";
    info.id = ms_snd_card_get_string_id(card) ? ms_snd_card_get_string_id(card) : "";
    const unsigned caps = ms_snd_card_get_capabilities(card);
    info.canPlay = (caps & MS_SND_CARD_CAP_PLAYBACK) != 0;
    info.canRecord = (caps & MS_SND_CARD_CAP_CAPTURE) != 0;
    cards.push_back(std::move(info));
  }
  return cards;
}

MSSndCard* WaveControl::Card(SoundDirection direction, std::uint32_t id) const {
  const std::optional<std::size_t> index = engine::CardForDeviceId(Cards(), direction, id);
  return index ? cardObjects_[*index] : nullptr;
}

// The checked device, else the sound system's default one.
MSSndCard* WaveControl::PlayCard() const {
  // A chosen id that no longer matches a card gives null rather than the default card, and the
  // callers then return 0.
  if (playId_) return Card(SoundDirection::Play, *playId_);
  return ms_snd_card_manager_get_default_playback_card(ms_factory_get_snd_card_manager(factory_));
}

MSSndCard* WaveControl::RecordCard() const {
  if (recordId_) return Card(SoundDirection::Record, *recordId_);
  return ms_snd_card_manager_get_default_capture_card(ms_factory_get_snd_card_manager(factory_));
}

int WaveControl::GetPlayDeviceNameByID(std::uint32_t id, char* name) {
  const auto cards = Cards();
  const auto index = engine::CardForDeviceId(cards, SoundDirection::Play, id);
  if (!index) return 0;
  CopyName(engine::DeviceDisplayName(cards[*index]), name);
  return 1;
}

int WaveControl::GetRecordDeviceNameByID(std::uint32_t id, char* name) {
  const auto cards = Cards();
  const auto index = engine::CardForDeviceId(cards, SoundDirection::Record, id);
  if (!index) return 0;
  CopyName(engine::DeviceDisplayName(cards[*index]), name);
  return 1;
}

int WaveControl::CheckDevice(void*, std::uint32_t playId, std::uint32_t recordId,
                             std::uint32_t* result) {
  const bool play = Card(SoundDirection::Play, playId) != nullptr;
  const bool record = Card(SoundDirection::Record, recordId) != nullptr;
  // Bit 1 means the play device was not found, bit 2 the record device: 0 is both found, 3
  // neither. It is written on failure too, so the caller can tell which one is missing.
  if (result) *result = (play ? 0u : 1u) | (record ? 0u : 2u);
  if (!play || !record) return 0;
  // Reached only when both ids are good, so a refused pair leaves the earlier choice and running
  // sound alone. Both directions stop here because the player and the reader were opened on the
  // earlier cards.
  StopPlayback();
  {
    std::lock_guard guard(lock_);
    StopRecordingLocked();
  }
  playId_ = playId;
  recordId_ = recordId;
  return 1;
}

void WaveControl::StopPlayback() {
  std::lock_guard guard(lock_);
  if (!player_) return;
  ms_media_player_stop(player_);
  ms_media_player_close(player_);
  ms_media_player_free(player_);
  player_ = nullptr;
}

int WaveControl::PlayFile(const char* file, int, int, int) {
  if (!file || !*file) return 0;
  // From here on the earlier sound is gone even if the new one cannot be played; only a null or
  // empty name leaves it running. This must come before the guard below, since StopPlayback takes
  // the same lock.
  StopPlayback();
  MSSndCard* card = PlayCard();
  if (!card) return 0;
  std::error_code error;
  const std::string path = std::filesystem::absolute(file, error).string();
  if (error || !std::filesystem::is_regular_file(path, error)) return 0;
  std::lock_guard guard(lock_);
  player_ = ms_media_player_new(factory_, card, nullptr, nullptr);
  if (!player_) return 0;
  // start is tried only when open succeeded. After either failure the player is freed and player_
  // cleared, so that StopPlayback does not touch it again.
  if (!ms_media_player_open(player_, path.c_str()) || !ms_media_player_start(player_)) {
    ms_media_player_close(player_);
    ms_media_player_free(player_);
    player_ = nullptr;
    return 0;
  }
  return 1;
}

int WaveControl::GetPlayVolume(std::uint16_t* volume) {
  if (!volume) return 0;
  MSSndCard* card = PlayCard();
  if (!card) return 0;
  // A negative level means the card has no readable mixer level; the volume last set through this
  // object is then reported, or 65535 before that.
  const int percent = ms_snd_card_get_level(card, Mixer(SoundDirection::Play));
  std::lock_guard guard(lock_);
  *volume = percent >= 0 ? VolumeFromPercent(percent) : softPlayVolume_;
  return 1;
}

int WaveControl::SetPlayVolume(std::uint16_t volume) {
  MSSndCard* card = PlayCard();
  if (!card) return 0;
  if (ms_snd_card_get_level(card, Mixer(SoundDirection::Play)) >= 0) {
    // The mixer works in whole percent, so a volume may not read back exactly: 40000 becomes 61
    // percent, which GetPlayVolume turns into 39976.
    ms_snd_card_set_level(card, Mixer(SoundDirection::Play), PercentFromVolume(volume));
  }
  std::lock_guard guard(lock_);
  softPlayVolume_ = volume;
  return 1;
}

int WaveControl::GetRecordVolume(std::uint16_t* volume) {
  if (!volume) return 0;
  MSSndCard* card = RecordCard();
  if (!card) return 0;
  const int percent = ms_snd_card_get_level(card, Mixer(SoundDirection::Record));
  std::lock_guard guard(lock_);
  *volume = percent >= 0 ? VolumeFromPercent(percent) : softRecordVolume_;
  return 1;
}

int WaveControl::SetRecordVolume(std::uint16_t volume) {
  MSSndCard* card = RecordCard();
  if (!card) return 0;
  const bool mixer = ms_snd_card_get_level(card, Mixer(SoundDirection::Record)) >= 0;
  if (mixer) ms_snd_card_set_level(card, Mixer(SoundDirection::Record), PercentFromVolume(volume));
  std::lock_guard guard(lock_);
  softRecordVolume_ = volume;
  // Without a mixer the meter's own gain stands in for the input volume.
  if (!mixer) ApplyRecordGainLocked();
  return 1;
}

void WaveControl::ApplyRecordGainLocked() {
  // With no graph there is no filter to set; the volume stays in softRecordVolume_, and
  // RecordStart calls this again once gain_ exists.
  if (!gain_) return;
  // The filter takes a linear factor: 65535 gives 1.0 and leaves the signal as it is, 0 gives
  // silence.
  float gain = static_cast<float>(softRecordVolume_) / 65535.0f;
  ms_filter_call_method(gain_, MS_VOLUME_SET_GAIN, &gain);
}

int WaveControl::GetRecordMute() {
  MSSndCard* card = RecordCard();
  if (!card) return 0;
  const int muted = ms_snd_card_get_control(card, MS_SND_CARD_CAPTURE_MUTE);
  if (muted < 0) return 0;
  // Three answers: 1 for muted, 2 for not muted and 0 for unknown, so a caller must not read any
  // nonzero value as muted.
  return muted ? 1 : 2;
}

void WaveControl::SetRecordMute(int on) {
  if (MSSndCard* card = RecordCard()) {
    ms_snd_card_set_control(card, MS_SND_CARD_CAPTURE_MUTE, on ? 1 : 0);
  }
}

int WaveControl::RecordStart(int) {
  MSSndCard* card = RecordCard();
  std::lock_guard guard(lock_);
  StopRecordingLocked();
  if (!card) return 0;
  // All four filters are tried before the check, so some may exist when another is null;
  // StopRecordingLocked tests each pointer and destroys those that do.
  reader_ = ms_snd_card_create_reader(card);
  gain_ = ms_factory_create_filter(factory_, MS_VOLUME_ID);
  meter_ = ms_factory_create_filter(factory_, MS_VOLUME_ID);
  sink_ = clip_.CreateSink(factory_);
  if (!reader_ || !gain_ || !meter_ || !sink_) {
    StopRecordingLocked();
    return 0;
  }
  int rate = kMeterRate, channels = 1;
  ms_filter_call_method(reader_, MS_FILTER_SET_SAMPLE_RATE, &rate);
  ms_filter_call_method(reader_, MS_FILTER_SET_NCHANNELS, &channels);
  // The card may not accept 16000 Hz, so the rate it really uses is read back into the same
  // variable. The gain, the meter and, through recordRate_, the clip's length and WAV header must
  // all follow it; a wrong rate would make the clip play too fast or too slow.
  ms_filter_call_method(reader_, MS_FILTER_GET_SAMPLE_RATE, &rate);
  ms_filter_call_method(gain_, MS_FILTER_SET_SAMPLE_RATE, &rate);
  ms_filter_call_method(meter_, MS_FILTER_SET_SAMPLE_RATE, &rate);
  recordRate_ = rate;
  ms_filter_link(reader_, 0, gain_, 0);
  ms_filter_link(gain_, 0, meter_, 0);
  ms_filter_link(meter_, 0, sink_, 0);
  ApplyRecordGainLocked();
  // The ticker comes last: once attached, its own thread runs the graph, so the links and settings
  // must be in place by then.
  ticker_ = ms_ticker_new();
  ms_ticker_set_name(ticker_, "qvuswav level");
  ms_ticker_attach(ticker_, reader_);
  recording_ = true;
  readsSinceRefresh_ = 0;
  return 1;
}

void WaveControl::StopRecordingLocked() {
  recording_ = false;
  // The clip ends while the ticker still runs, because Stop may wait for late samples that only
  // the ticker's thread can deliver. Then the order is fixed: detach, so that no thread is inside
  // the graph, then unlink, then destroy.
  CloseRecordFileLocked();
  if (ticker_ && reader_) ms_ticker_detach(ticker_, reader_);
  if (reader_ && gain_) ms_filter_unlink(reader_, 0, gain_, 0);
  if (gain_ && meter_) ms_filter_unlink(gain_, 0, meter_, 0);
  if (meter_ && sink_) ms_filter_unlink(meter_, 0, sink_, 0);
  if (ticker_) ms_ticker_destroy(ticker_);
  if (reader_) ms_filter_destroy(reader_);
  if (gain_) ms_filter_destroy(gain_);
  if (meter_) ms_filter_destroy(meter_);
  if (sink_) ms_filter_destroy(sink_);
  ticker_ = nullptr;
  reader_ = gain_ = meter_ = sink_ = nullptr;
  // Wakes a RecordData call that is waiting, so it returns at once instead of sitting out its
  // interval.
  stopped_.notify_all();
}

int WaveControl::RecordData(char* buffer, std::uint32_t size, std::uint32_t* more,
                            std::uint32_t* level) {
  std::unique_lock lock(lock_);
  if (!recording_) return 0;
  // Like waiting for a capture buffer: returns early (with 0) when recording stops.
  if (stopped_.wait_for(lock, kReadInterval, [this] { return !recording_; })) return 0;
  // The meter is read after the wait, not before: waiting releases lock_, and the graph may have
  // been replaced meanwhile. The starting value lies below the silence floor, so the level is 0 if
  // the filter leaves it unchanged.
  float decibels = -120.0f;
  ms_filter_call_method(meter_, MS_VOLUME_GET, &decibels);
  if (level) *level = LevelFromDecibels(decibels);
  // Gives 0 on the 10th, 20th and later tenth reads and 1 in between. The count moves only when
  // more is passed, and RecordStart sets it back to 0.
  if (more) *more = ++readsSinceRefresh_ % kReadsPerRefresh == 0 ? 0 : 1;
  // The buffer carries no captured audio, just zeros; sound leaves this class through clip_ alone.
  if (buffer && size) std::memset(buffer, 0, size);
  return 1;
}

void WaveControl::RecordStop() {
  std::lock_guard guard(lock_);
  StopRecordingLocked();
}

int WaveControl::RecordFileStart(const char* path) {
  std::lock_guard guard(lock_);
  if (!recording_ || !sink_ || !path || !*path) return 0;
  // A clip already running is finished first, while clipPath_ still names its file; Start would
  // otherwise throw its samples away. The probe that follows empties an existing file at the new
  // path.
  CloseRecordFileLocked();
  // The file must be writable before the clip starts.
  std::FILE* probe = std::fopen(path, "wb");
  if (!probe) return 0;
  std::fclose(probe);
  clipPath_ = path;
  clip_.Start(recordRate_);
  return 1;
}

void WaveControl::RecordFileStop() {
  std::lock_guard guard(lock_);
  CloseRecordFileLocked();
}

void WaveControl::CloseRecordFileLocked() {
  // Stop may wait up to kLateInput with the caller holding lock_, so other methods that need it
  // wait as well. The samples still arrive, because the ticker's thread takes only the clip's own
  // lock.
  if (clip_.keeping()) clip_.Stop(clipPath_);
}

}  // namespace qv::wave
