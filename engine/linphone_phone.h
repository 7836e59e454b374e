// linphone_phone.h  everything that talks to liblinphone: the core, its calls, sound cards,
// tones and statistics. Runs on the engine thread only; the engine marshals every call.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "billing_header.h"
#include "call_error_map.h"
#include "call_progress.h"
#include "codec_offer.h"
#include "network_plan.h"
#include "sound_device_ids.h"
#include "stun_message.h"

namespace linphone {
class Core;
class Call;
}  // namespace linphone

struct _MSSndCard;

namespace qv::engine {

using MSSndCard = ::_MSSndCard;

// (event, value 1, value 2) towards the program.
using EventSink = std::function<void(std::uint32_t, std::uint32_t, std::uintptr_t)>;

// Tunables read from "engine.rc" ([qvusvscp] section) in the engine folder.
struct PhoneTimings {
  std::chrono::milliseconds answerTimeout{120000};  // INVITE sent, no final answer yet
  std::chrono::milliseconds responseTimeout{15000};  // INVITE sent, no ringing yet
  std::chrono::milliseconds releaseGrace{2000};     // given up, the stack still holds on
  // Connected, no RTP or RTCP arriving: the gateway is taken for gone. The stack notices
  // about 2 s after the time-out; with the release grace after it, a dead gateway's call
  // is over about 11 s after the gateway died.
  int mediaTimeoutSeconds = 7;
};

class CoreEventRelay;
class MixerEvents;

inline constexpr const char* kRingSoundFile = "call.wav";
// PulseAudio's buffer size for every stream of the process, in ms; engine.rc's
// [qvusvscp] sound_latency_ms changes it (0: the stack's 20 ms).
inline constexpr const char* kSoundServerLatencyVariable = "PULSE_LATENCY_MSEC";
inline constexpr int kSoundServerLatencyMs = 80;
inline constexpr const char* kRingbackSoundFile = "ringback.wav";

class LinphonePhone {
 public:
  // `soundFolder` holds the ring (incoming calls) and the ringback (the far end rings).
  LinphonePhone(EventSink sink, std::string engineFolder, std::string soundFolder);
  ~LinphonePhone();
  LinphonePhone(const LinphonePhone&) = delete;
  LinphonePhone& operator=(const LinphonePhone&) = delete;

  bool Start();
  void Stop();
  void Iterate();
  // How long the engine may wait before the next Iterate. Each SIP step of a call costs
  // one iteration, so right after something happened (a dial, an answer, a hang-up, a
  // state change) the core is iterated every 250 us, which brings Dial-to-connected on
  // loopback from about 18 ms (2 ms tick) to under 10; a call still being set up or torn
  // down after that (ringing) every 5 ms; otherwise every 100 ms: media run on their own
  // thread, and a connected call needs the core only for RTCP, statistics and the far
  // end's BYE, none of which is late by 100 ms. Calls into the engine wake it at once.
  std::chrono::microseconds IterationInterval() const;

  void SetNetwork(const NetworkPlan& plan, const Endpoint& gatekeeper, const Endpoint& reflector,
                  const Endpoint& sipVia);
  void SetListening(bool callWaiting, int port);
  void SetAudio(int jitterMs, bool adaptiveJitter, int ptimeMs, bool echoCancellation,
                int bandwidthKbits);

  void SetBilling(const std::string& user, const std::string& password, std::int32_t product);
  // Starts a call to `number` at the gatekeeper; false when the stack refused at once.
  bool Dial(const std::string& number, std::int32_t mode, std::int32_t route);
  void Answer(std::int32_t answer);
  void Hangup();
  void PlayKey(char key);
  void PlayFile(const std::string& path);
  std::int32_t NetQuality();
  BillingInfo Billing() const { return billing_; }

  bool GetVolume(SoundDirection direction, std::uint16_t& volume);
  void SetVolume(SoundDirection direction, std::uint16_t volume);
  bool DeviceName(SoundDirection direction, std::uint32_t id, std::string& name);
  // Bit 0: playback device missing, bit 1: recording device missing. Selects the pair.
  std::uint32_t CheckDevices(std::uint32_t playId, std::uint32_t recordId);
  void StartRecording();
  void StopRecording();
  void PauseDeviceWatch(bool pause) { watchPaused_ = pause; }
  // Reports a volume changed behind our back (event 7); called about twice a second.
  void WatchVolumes();

  // From the core's listener.
  void OnCallState(const std::shared_ptr<linphone::Call>& call, int state,
                   const std::string& message);
  void OnLog(int level, const std::string& message);

 private:
  struct CallRecord;
  std::vector<SoundCardInfo> Cards() const;
  void Emit(std::uint32_t event, std::uint32_t value1, std::uintptr_t value2 = 0);
  void Trace(int severity, const std::string& text);
  void EmitProgress(const std::vector<ProgressEvent>& events);
  void CheckTimeouts();
  void SampleStatistics();
  void SendStatistics();
  void AcceptIncoming();
  CallEnd ClassifyEnd(const std::shared_ptr<linphone::Call>& call, int state);
  void ApplyTransports();
  // Orders and enables the codecs for a speed limit (kbit/s, 0 none); G.711 always goes.
  void ApplyCodecOffer(int limitKbits);
  std::string NewRecordingPath() const;
  void ReadTimings();
  void UseSoundServerLatency(int milliseconds);
  void UseRingSounds();
  // The sound card in use for direction `index` (0 play, 1 record) when it has a level
  // control of its own, else null (the stream's gain is the volume then).
  MSSndCard* LevelCard(int index);

  EventSink sink_;
  std::string folder_;
  std::string soundFolder_;
  std::string recordingsFolder_;
  std::shared_ptr<linphone::Core> core_;
  std::shared_ptr<CoreEventRelay> relay_;
  PhoneTimings timings_;
  bool headless_ = false;

  NetworkPlan plan_;
  Endpoint gatekeeper_;
  Endpoint reflector_;
  Endpoint sipVia_;  // where SIP really goes (a local relay for SOCKS), else the gatekeeper
  bool callWaiting_ = false;
  int listenPort_ = -1;
  int listenPortInstead_ = 0;  // engine.rc's listen_port, 0 for none

  std::string user_;
  std::string password_;
  std::int32_t product_ = 0;
  BillingInfo billing_;

  std::unique_ptr<CallRecord> current_;
  std::shared_ptr<linphone::Call> incoming_;
  bool acceptWhenFree_ = false;
  std::chrono::steady_clock::time_point busyUntil_{};  // iterate fast until then
  void MarkBusy();  // Answer (1) came during a call: take it after the end
  // Freed heap goes back to the system a moment after a call (or the start), at rest.
  static constexpr std::chrono::seconds kHeapTrimDelay{3};
  void ScheduleHeapTrim();
  void TrimHeapWhenQuiet();
  std::optional<std::chrono::steady_clock::time_point> trimAt_;  // none: nothing to give back
  // The current call is over: the program hears so, and a call that waited may be taken.
  void ReleaseCurrentCall();
  CallProgress progress_;

  bool watchPaused_ = false;
  std::uint16_t volumes_[2] = {65535, 65535};
  int seenLevels_[2] = {-1, -1};
  std::map<std::string, bool> levelControls_;  // card id and direction: has a real control
  // Card id: the card's mixer events, or none where the card cannot be watched so.
  std::map<std::string, std::unique_ptr<MixerEvents>> mixerEvents_;
  MixerEvents* MixerEventsOf(MSSndCard* card);
  std::vector<CodecFacts> codecDefaults_;  // the stack's codecs before any offer
  std::vector<std::string> codecKeys_;      // theirs: mime type / clock rate / channels
};

}  // namespace qv::engine
