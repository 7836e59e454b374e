// linphone_phone.cpp  the liblinphone core behind the engine: one call at a time, its
// events turned into the program's status, error and statistics events.
#include "linphone_phone.h"

#include <linphone/core.h>
#include <malloc.h>
#include <mediastreamer2/msfactory.h>
#include <mediastreamer2/mssndcard.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <list>
#include <linphone++/linphone.hh>
#include <mutex>
#include <optional>

#include "calling/ctarq_wrapper.h"
#include "call_statistics_record.h"
#include "codec_offer.h"
#include "mixer_events.h"
#include "sip_options.h"
#include "wav_tone.h"

namespace qv::engine {
namespace {

using Clock = std::chrono::steady_clock;
using State = linphone::Call::State;

// liblinphone's log service is process-wide; its errors go to the phone that runs.
std::mutex g_logLock;
LinphonePhone* g_logPhone = nullptr;

class LogRelay : public linphone::LoggingServiceListener {
 public:
  void onLogMessageWritten(const std::shared_ptr<linphone::LoggingService>&, const std::string&,
                           linphone::LogLevel level, const std::string& message) override {
    std::lock_guard guard(g_logLock);
    if (g_logPhone) g_logPhone->OnLog(static_cast<int>(level), message);
  }
};

void InstallLogRelayOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto service = linphone::LoggingService::get();
    service->setLogLevelMask(static_cast<unsigned>(linphone::LogLevel::Error) |
                             static_cast<unsigned>(linphone::LogLevel::Fatal));
    service->addListener(std::make_shared<LogRelay>());
  });
}

std::string TransportName(SipTransport transport) {
  switch (transport) {
    case SipTransport::Tcp: return "tcp";
    case SipTransport::Tls: return "tls";
    case SipTransport::Udp: break;
  }
  return "udp";
}

std::uint16_t PercentToVolume(int percent) {
  return static_cast<std::uint16_t>(std::clamp(percent, 0, 100) * 65535 / 100);
}

float VolumeToGainDb(std::uint16_t volume) {
  if (volume == 0) return -60.0f;
  return std::max(-60.0f, 20.0f * std::log10(static_cast<float>(volume) / 65535.0f));
}

bool MachineHasSoundHardware() {
  std::ifstream cards("/proc/asound/cards");
  std::string line;
  if (!cards || !std::getline(cards, line)) return false;
  return line.find("no soundcards") == std::string::npos;
}

// The stack's special transport ports: a port the system picks, and no socket at all.
constexpr int kAnyPort = -1;
constexpr int kDontBind = -2;

// Errors of a dial that started no call: unknown error [V16], invalid number [V13].
constexpr std::uint32_t kNoCallStartedError = 101;
constexpr std::uint32_t kUnusableNumberError = 115;

// The number as the user part of a SIP URI (RFC 3261): "#" and anything else outside the
// user characters travel escaped, so "44#123" is dialled as "44%23123".
std::string SipUserPart(const std::string& number) {
  static const char kUserCharacters[] = "-_.!~*'()&=+$,;?/";
  std::string user;
  for (unsigned char c : number) {
    if (std::isalnum(c) || std::strchr(kUserCharacters, c)) {
      user.push_back(static_cast<char>(c));
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      user += escaped;
    }
  }
  return user;
}

// The caller's number (the user part of the From address), else the whole address.
std::string CallerOf(const std::shared_ptr<linphone::Call>& call) {
  auto remote = call ? call->getRemoteAddress() : nullptr;
  if (!remote) return "";
  const std::string user = remote->getUsername();
  return user.empty() ? remote->asStringUriOnly() : user;
}

// The host an incoming INVITE came from: the top Via's "received" (the stack adds it when
// the packet came from elsewhere than the Via says), else the Via's own host.
std::string SourceHost(const std::shared_ptr<linphone::Call>& call) {
  auto remote = call ? call->getRemoteParams() : nullptr;
  std::string via = remote ? remote->getCustomHeader("Via") : "";
  const std::size_t comma = via.find(',');
  if (comma != std::string::npos) via.resize(comma);
  const std::size_t received = via.find(";received=");
  if (received != std::string::npos) {
    const std::size_t start = received + std::strlen(";received=");
    return via.substr(start, via.find_first_of(";, ", start) - start);
  }
  // "SIP/2.0/UDP host:port;params"
  const std::size_t space = via.find(' ');
  if (space == std::string::npos) return "";
  const std::size_t start = via.find_first_not_of(' ', space);
  if (start == std::string::npos) return "";
  return via.substr(start, via.find_first_of(":; ", start) - start);
}

}  // namespace

// Forwards the core's callbacks; it holds no reference to the core (that would leak it).
class CoreEventRelay : public linphone::CoreListener {
 public:
  explicit CoreEventRelay(LinphonePhone* phone) : phone_(phone) {}
  void onCallStateChanged(const std::shared_ptr<linphone::Core>&,
                          const std::shared_ptr<linphone::Call>& call, linphone::Call::State state,
                          const std::string& message) override {
    phone_->OnCallState(call, static_cast<int>(state), message);
  }

 private:
  LinphonePhone* phone_;
};

struct LinphonePhone::CallRecord {
  std::shared_ptr<linphone::Call> call;
  bool incoming = false;
  std::string number;
  std::int32_t route = 0;
  Clock::time_point started = Clock::now();
  Clock::time_point connectedAt{};
  Clock::time_point lastSample{};
  bool ringing = false;
  bool connected = false;
  bool hungUpByUs = false;
  bool statisticsSent = false;
  bool answered = false;  // the gateway rang or answered
  bool accepted = false;  // a 200 OK came; connected only once the media run
  bool ended = false;     // the stack reported the end; its release is awaited
  Clock::time_point endedAt{};
  std::optional<CallEnd> forcedEnd;
  Clock::time_point forcedAt{};
  CallStatisticsValues statistics;
};

LinphonePhone::LinphonePhone(EventSink sink, std::string engineFolder, std::string soundFolder)
    : sink_(std::move(sink)), folder_(std::move(engineFolder)),
      soundFolder_(std::move(soundFolder)) {}

LinphonePhone::~LinphonePhone() { Stop(); }

void LinphonePhone::Emit(std::uint32_t event, std::uint32_t value1, std::uintptr_t value2) {
  if (sink_) sink_(event, value1, value2);
}

void LinphonePhone::Trace(int severity, const std::string& text) {
  Emit(3, static_cast<std::uint32_t>(severity), reinterpret_cast<std::uintptr_t>(text.c_str()));
}

void LinphonePhone::OnLog(int level, const std::string& message) {
  (void)level;
  Trace(0, "linphone: " + message);
}

void LinphonePhone::ReadTimings() {
  if (!core_) return;
  auto config = core_->getConfig();
  const int answerMs = config->getInt("qvusvscp", "answer_timeout_ms", 120000);
  const int mediaS = config->getInt("qvusvscp", "media_timeout_s", 7);
  if (answerMs >= 100) timings_.answerTimeout = std::chrono::milliseconds(answerMs);
  const int responseMs = config->getInt("qvusvscp", "response_timeout_ms", 15000);
  if (responseMs >= 100) timings_.responseTimeout = std::chrono::milliseconds(responseMs);
  if (mediaS >= 1) timings_.mediaTimeoutSeconds = mediaS;
  // Where calls come in when the program asks for its fixed port (another copy of the
  // program, or a test, on the same machine needs a port of its own).
  const int listenPort = config->getInt("qvusvscp", "listen_port", 0);
  if (listenPort > 0 && listenPort < 65536) listenPortInstead_ = listenPort;
  UseSoundServerLatency(config->getInt("qvusvscp", "sound_latency_ms", kSoundServerLatencyMs));
}

void LinphonePhone::UseSoundServerLatency(int milliseconds) {
  // The stack asks PulseAudio for 20 ms buffers, which wakes its client thread some 400
  // times a second, the largest part of a call's CPU time (80 ms: about 120); PulseAudio's
  // client library takes another size only from its environment. A value the user set is
  // kept; 0 leaves the stack's own. Set before any stream opens (with calls and tones).
  if (milliseconds <= 0 || milliseconds > 500) return;
  if (::setenv(kSoundServerLatencyVariable, std::to_string(milliseconds).c_str(), 0) == 0) {
    const char* used = std::getenv(kSoundServerLatencyVariable);
    Trace(2, std::string("sound server buffers of ") + (used ? used : "?") + " ms");
  }
}

bool LinphonePhone::Start() {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(folder_ + "/plugins", error);
  fs::create_directories(folder_ + "/recordings", error);
  const char* recordings = std::getenv(kRecordingsFolderVariable);
  recordingsFolder_ = recordings && *recordings ? recordings : folder_ + "/recordings";
  InstallLogRelayOnce();
  {
    std::lock_guard guard(g_logLock);
    g_logPhone = this;
  }
  auto factory = linphone::Factory::get();
  // The stack puts its file names straight after these folders: they end with a separator.
  factory->setDataDir(folder_ + "/");
  factory->setConfigDir(folder_ + "/");
  // The default plug-in folder holds a Qt 5 video plug-in; an empty one keeps it out.
  factory->setMspluginsDir(folder_ + "/plugins");
  auto config = factory->createConfig(folder_ + "/engine.rc");
  if (!config) return false;
  // On a loopback-only host the network monitor would call the network unreachable.
  config->setInt("sip", "use_ipv6", 0);
  config->setInt("sip", "ipv6_migration_done", 1);
  config->setInt("sip", "auto_net_state_mon", 0);
  // One call, one waiting, and room for calls given up on that the stack still holds.
  config->setInt("misc", "max_calls", 4);
  config->setInt("video", "capture", 0);
  config->setInt("video", "display", 0);
  config->setInt("video", "automatically_initiate", 0);
  // Media go back to where the gateway's come from (NATs, and the symmetric type 2).
  config->setInt("rtp", "symmetric", 1);
  // Every SIP port is chosen by ApplyTransports from the network plan. Until then nothing
  // is bound: with no transport at all (every port 0) the stack would take UDP 5060, where
  // another SIP program on the machine may already listen.
  config->setInt("sip", "sip_port", kDontBind);
  config->setInt("sip", "sip_tcp_port", 0);
  config->setInt("sip", "sip_tls_port", 0);
  // The program keeps the only call history (for this run only); the stack keeps no call
  // log, no message store and no ZRTP cache of its own.
  config->setString("storage", "call_logs_db_uri", "null");
  config->setString("storage", "uri", "null");
  config->setString("storage", "zrtp_secrets_db_uri", "null");
  core_ = factory->createCoreWithConfig(config, nullptr);
  if (!core_) return false;
  relay_ = std::make_shared<CoreEventRelay>(this);
  core_->addListener(relay_);
  core_->setUserAgent("QuorvinKestivane", "4.0");
  core_->enableVideoCapture(false);
  core_->enableVideoDisplay(false);
  core_->setUseRfc2833ForDtmf(true);
  core_->enableEchoCancellation(false);
  if (core_->start() != 0) return false;
  core_->setNetworkReachable(true);
  ReadTimings();
  core_->setNortpTimeout(timings_.mediaTimeoutSeconds);
  core_->setIncTimeout(60);
  UseRingSounds();

  const std::vector<SoundCardInfo> cards = Cards();
  const bool soundServer = std::any_of(cards.begin(), cards.end(), [](const SoundCardInfo& c) {
    return c.driver == "PulseAudio";
  });
  if (!soundServer && !MachineHasSoundHardware()) {
    // ALSA's null device lets a call start but hangs its end; a file device never hangs.
    // Without a play file the file device sends no RTP, so it plays a quiet tone.
    headless_ = true;
    const std::string tone = folder_ + "/no-sound-card.wav";
    WriteToneWav(tone, 400, 2000, 8000);
    core_->setUseFiles(true);
    core_->setPlayFile(tone);
    core_->setRecordFile(folder_ + "/recordings/no-sound-card-received.wav");
    Trace(2, "no sound card: calls use the file audio device " + tone);
  } else {
    Trace(2, "sound cards: " + std::to_string(cards.size()));
  }
  ApplyTransports();
  ScheduleHeapTrim();
  return true;
}

void LinphonePhone::UseRingSounds() {
  // The stack's own defaults name files a Debian install does not have.
  const std::string ring = soundFolder_ + "/" + kRingSoundFile;
  const std::string ringback = soundFolder_ + "/" + kRingbackSoundFile;
  std::error_code error;
  for (const std::string& path : {ring, ringback}) {
    if (!std::filesystem::is_regular_file(path, error)) Trace(0, "missing sound " + path);
  }
  core_->setRing(ring);
  core_->setRingback(ringback);
}

void LinphonePhone::Stop() {
  {
    std::lock_guard guard(g_logLock);
    if (g_logPhone == this) g_logPhone = nullptr;
  }
  if (!core_) return;
  core_->terminateAllCalls();
  for (int i = 0; i < 50 && core_->getCallsNb() > 0; ++i) core_->iterate();
  core_->removeListener(relay_);
  core_->stop();
  current_.reset();
  incoming_.reset();
  core_.reset();
  relay_.reset();
}

void LinphonePhone::Iterate() {
  if (!core_) return;
  core_->iterate();
  CheckTimeouts();
  TrimHeapWhenQuiet();
  if (current_ && current_->connected && Clock::now() - current_->lastSample > std::chrono::seconds(1)) {
    SampleStatistics();
  }
}

std::chrono::microseconds LinphonePhone::IterationInterval() const {
  using std::chrono::microseconds;
  if (Clock::now() < busyUntil_) return microseconds(250);
  if (acceptWhenFree_ || (current_ && (!current_->connected || current_->hungUpByUs))) {
    return microseconds(5000);
  }
  return microseconds(100000);
}

void LinphonePhone::MarkBusy() { busyUntil_ = Clock::now() + std::chrono::seconds(1); }

void LinphonePhone::ReleaseCurrentCall() {
  EmitProgress(progress_.Advance(CallPhase::Released));
  current_.reset();
  ScheduleHeapTrim();
  if (acceptWhenFree_) AcceptIncoming();
}

void LinphonePhone::ScheduleHeapTrim() { trimAt_ = Clock::now() + kHeapTrimDelay; }

void LinphonePhone::TrimHeapWhenQuiet() {
  // A call's streams, buffers and transactions are freed in the heap's middle, where the
  // allocator keeps the pages: they go back to the system once the phone is at rest.
  if (!trimAt_ || current_ || incoming_ || Clock::now() < *trimAt_) return;
  trimAt_.reset();
  malloc_trim(0);
}

std::vector<SoundCardInfo> LinphonePhone::Cards() const {
  std::vector<SoundCardInfo> cards;
  if (!core_) return cards;
  MSFactory* factory = linphone_core_get_ms_factory(core_->cPtr());
  if (!factory) return cards;
  MSSndCardManager* manager = ms_factory_get_snd_card_manager(factory);
  for (const bctbx_list_t* it = ms_snd_card_manager_get_list(manager); it; it = it->next) {
    auto* card = static_cast<MSSndCard*>(it->data);
    SoundCardInfo info;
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

void LinphonePhone::SetNetwork(const NetworkPlan& plan, const Endpoint& gatekeeper,
                               const Endpoint& reflector, const Endpoint& sipVia) {
  plan_ = plan;
  gatekeeper_ = gatekeeper;
  reflector_ = reflector;
  sipVia_ = sipVia;
  if (plan.limitation) Trace(2, plan.limitation);
  ApplyTransports();
}

void LinphonePhone::SetListening(bool callWaiting, int port) {
  callWaiting_ = callWaiting;
  listenPort_ = port > 0 && port < 65536 ? (listenPortInstead_ ? listenPortInstead_ : port) : -1;
  ApplyTransports();
  if (core_) {
    Trace(2, "incoming calls on UDP port " +
                 std::to_string(core_->getTransportsUsed()->getUdpPort()) +
                 (callWaiting ? ", call waiting on" : ""));
  }
}

void LinphonePhone::ApplyTransports() {
  if (!core_) return;
  auto transports = core_->getTransports();
  // UDP always (incoming calls arrive there); TCP and TLS only when the plan sends SIP so.
  transports->setUdpPort(listenPort_);
  transports->setTcpPort(plan_.transport == SipTransport::Tcp ? kAnyPort : 0);
  transports->setTlsPort(plan_.transport == SipTransport::Tls ? kAnyPort : 0);
  core_->setTransports(transports);
  if (plan_.rtpPort != 0) {
    core_->setAudioPort(plan_.rtpPort);
  } else {
    core_->setAudioPortRange(1024, 65535);
  }
  auto nat = core_->createNatPolicy();
  if (plan_.useStun && reflector_.address != 0) {
    nat->setStunServer(AddressText(reflector_.address) + ":" + std::to_string(reflector_.port));
    nat->enableStun(true);
  } else {
    nat->enableStun(false);
  }
  core_->setNatPolicy(nat);
}

void LinphonePhone::SetAudio(int jitterMs, bool adaptiveJitter, int ptimeMs, bool echoCancellation,
                             int bandwidthKbits) {
  if (!core_) return;
  core_->setAudioJittcomp(jitterMs);
  core_->enableAudioAdaptiveJittcomp(adaptiveJitter);
  core_->setUploadPtime(ptimeMs);
  core_->enableEchoCancellation(echoCancellation);
  ApplyCodecOffer(bandwidthKbits);
}

void LinphonePhone::ApplyCodecOffer(int limitKbits) {
  const auto key = [](const std::shared_ptr<linphone::PayloadType>& type) {
    return type->getMimeType() + "/" + std::to_string(type->getClockRate()) + "/" +
           std::to_string(type->getChannels());
  };
  std::list<std::shared_ptr<linphone::PayloadType>> types = core_->getAudioPayloadTypes();
  if (codecKeys_.size() != types.size()) {
    // The stack's own choice and order, read once before any offer changed them.
    codecDefaults_.clear();
    codecKeys_.clear();
    for (const auto& type : types) {
      codecDefaults_.push_back({type->getMimeType(), type->getClockRate(),
                                type->getNormalBitrate(), type->isVbr(), type->enabled()});
      codecKeys_.push_back(key(type));
    }
  }
  // The codecs as the defaults list them (an earlier offer reordered the stack's list).
  std::vector<std::shared_ptr<linphone::PayloadType>> all(codecKeys_.size());
  for (const auto& type : types) {
    const auto at = std::find(codecKeys_.begin(), codecKeys_.end(), key(type));
    if (at != codecKeys_.end()) all[static_cast<std::size_t>(at - codecKeys_.begin())] = type;
  }
  // The stack's own bandwidth limit would drop G.711 below 80 kbit/s: the limit is kept
  // by the choice of codecs and the variable-rate codecs' bit rate instead.
  core_->setUploadBandwidth(0);
  core_->setDownloadBandwidth(0);
  std::list<std::shared_ptr<linphone::PayloadType>> ordered;
  std::vector<bool> offered(all.size(), false);
  std::string names;
  for (const OfferedCodec& codec : PlanCodecOffer(codecDefaults_, limitKbits)) {
    const auto& type = all[codec.index];
    if (!type) continue;
    const CodecFacts& facts = codecDefaults_[codec.index];
    if (facts.variableRate) {
      type->setNormalBitrate(codec.bitrateKbits > 0 ? codec.bitrateKbits : facts.bitrateKbits);
    }
    type->enable(true);
    ordered.push_back(type);
    offered[codec.index] = true;
    names += " " + facts.mimeType + "/" + std::to_string(facts.clockRate);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (offered[i] || !all[i]) continue;
    all[i]->enable(false);
    ordered.push_back(all[i]);
  }
  core_->setAudioPayloadTypes(ordered);
  Trace(2, "codecs offered:" + names);
}

void LinphonePhone::SetBilling(const std::string& user, const std::string& password,
                               std::int32_t product) {
  user_ = user;
  password_ = password;
  product_ = product;
}

std::string LinphonePhone::NewRecordingPath() const {
  char name[64];
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(name, sizeof name, "call-%Y%m%d-%H%M%S.wav", &utc);
  return recordingsFolder_ + "/" + name;
}

bool LinphonePhone::Dial(const std::string& number, std::int32_t mode, std::int32_t route) {
  // A dial that starts no call still ends as one does, so the program never waits on it.
  const auto refuse = [this](std::uint32_t error) {
    Emit(2, error, 0);
    Emit(1, 5, 0);
    Emit(1, 1, 0);
    return false;
  };
  if (!core_ || current_) return refuse(kNoCallStartedError);
  const Endpoint target = sipVia_.address != 0 ? sipVia_ : gatekeeper_;
  const std::uint16_t port = target.port != 0 ? target.port : 5060;
  const std::string host = AddressText(gatekeeper_.address);
  const std::string uri = "sip:" + SipUserPart(number) + "@" + AddressText(target.address) +
                          ":" + std::to_string(port) + ";transport=" + TransportName(plan_.transport);
  auto factory = linphone::Factory::get();
  auto address = number.empty() ? nullptr : factory->createAddress(uri);
  if (!address) {
    Trace(0, "dial: not a usable number: " + number);
    return refuse(kUnusableNumberError);
  }
  // The gateway checks that the From user is the account being billed.
  core_->setPrimaryContact("<sip:" + (user_.empty() ? std::string("anonymous") : user_) + "@" +
                           host + ">");
  core_->clearAllAuthInfo();
  if (!user_.empty()) core_->addAuthInfo(factory->createAuthInfo(user_, "", password_, "", "", ""));

  auto params = core_->createCallParams(nullptr);
  params->enableVideo(false);
  params->addCustomHeader(kProductHeader, std::to_string(product_));
  params->addCustomHeader(kRouteHeader, std::to_string(route));
  params->addCustomHeader(kModeHeader, std::to_string(mode));
  params->setRecordFile(NewRecordingPath());

  billing_ = BillingInfo{};
  current_ = std::make_unique<CallRecord>();
  current_->number = number;
  current_->route = route;
  current_->statistics.number = number;
  current_->statistics.stage = 1;
  EmitProgress(progress_.Begin(false));
  MarkBusy();
  auto call = core_->inviteAddressWithParams(address, params);
  if (!call) {
    Trace(0, "dial: the stack refused " + uri);
    EmitProgress(progress_.Advance(CallPhase::Released, CallErrorNumber({CallEndKind::TransportError, 0})));
    current_.reset();
    return false;
  }
  if (current_) current_->call = call;
  Trace(2, "dial " + uri);
  return true;
}

void LinphonePhone::Answer(std::int32_t answer) {
  if (!core_ || !incoming_) return;
  auto call = incoming_;
  if (answer != 1) {
    // 486 Busy Here: the caller's side tells its user at once and may try again later.
    incoming_.reset();
    acceptWhenFree_ = false;
    call->decline(linphone::Reason::Busy);
    Emit(5, 0, 0);
    return;
  }
  if (current_) {
    // One call at a time: the current call is ended and the waiting one taken as soon as
    // the stack has let go of it.
    acceptWhenFree_ = true;
    Hangup();
    return;
  }
  AcceptIncoming();
}

void LinphonePhone::AcceptIncoming() {
  acceptWhenFree_ = false;
  if (!core_ || !incoming_) return;
  MarkBusy();
  auto call = incoming_;
  incoming_.reset();
  auto params = core_->createCallParams(call);
  params->enableVideo(false);
  params->setRecordFile(NewRecordingPath());
  current_ = std::make_unique<CallRecord>();
  current_->call = call;
  current_->incoming = true;
  current_->number = CallerOf(call);
  current_->statistics.number = current_->number;
  // Nothing of the last outgoing call's billing belongs to this one.
  billing_ = BillingInfo{};
  billing_.origination = current_->number;
  current_->statistics.stage = 2;
  EmitProgress(progress_.Begin(true));
  call->acceptWithParams(params);
}

void LinphonePhone::Hangup() {
  if (!core_) return;
  MarkBusy();
  if (current_ && current_->call) {
    current_->hungUpByUs = true;
    if (current_->connected) SampleStatistics();
    if (!current_->connected && !current_->forcedEnd && !current_->incoming) {
      // Given up while dialing: a silent gatekeeper gets no CANCEL, so the end is
      // reported after the grace time instead of when the stack's transaction dies.
      current_->forcedEnd = CallEnd{};
      current_->forcedAt = Clock::now();
    }
    current_->call->terminate();
  } else if (incoming_) {
    Answer(2);
  }
}

void LinphonePhone::PlayKey(char key) {
  if (!core_) return;
  if (current_ && current_->connected && current_->call) {
    current_->call->sendDtmf(key);
  }
  core_->playDtmf(key, 120);
}

void LinphonePhone::PlayFile(const std::string& path) {
  if (!core_) return;
  if (core_->playLocal(path) != 0) Trace(0, "cannot play " + path);
  if (trimAt_) ScheduleHeapTrim();  // its player is freed once it has played
}

std::int32_t LinphonePhone::NetQuality() {
  if (!current_ || !current_->connected || !current_->call) return 0;
  const float quality = current_->call->getCurrentQuality();
  if (quality >= 0) return static_cast<std::int32_t>(std::lround(quality));
  SampleStatistics();
  const CallStatisticsValues& s = current_->statistics;
  const double expected = static_cast<double>(s.packetsReceived) + s.packetsLost;
  const double loss = expected > 0 ? 100.0 * s.packetsLost / expected : 0;
  return NetQualityFrom(loss, s.jitterMs, s.packetsReceived > 0);
}

void LinphonePhone::SampleStatistics() {
  if (!current_ || !current_->call) return;
  CallRecord& record = *current_;
  record.lastSample = Clock::now();
  LinphoneCall* call = record.call->cPtr();
  // The C call: the C++ wrapper's getAudioStats() leaks a little on every call.
  LinphoneCallStats* stats = linphone_call_get_audio_stats(call);
  if (stats) {
    const rtp_stats_t* rtp = linphone_call_stats_get_rtp_stats(stats);
    // Counters only grow during a call; a stream already torn down reads zero and must
    // not wipe what was measured while it ran.
    if (rtp && static_cast<std::uint64_t>(rtp->packet_sent) >= record.statistics.packetsSent &&
        static_cast<std::uint64_t>(rtp->packet_recv) >= record.statistics.packetsReceived) {
      record.statistics.packetsReceived = static_cast<std::uint32_t>(rtp->packet_recv);
      record.statistics.packetsSent = static_cast<std::uint32_t>(rtp->packet_sent);
      record.statistics.packetsLost =
          static_cast<std::uint32_t>(std::max<int64_t>(0, rtp->cum_packet_loss));
      record.statistics.packetsLate = static_cast<std::uint32_t>(rtp->outoftime + rtp->discarded);
      record.statistics.rtcpReceived = static_cast<std::uint32_t>(rtp->recv_rtcp_packets);
      record.statistics.jitterMs = static_cast<std::uint32_t>(
          std::max(0.0f, linphone_call_stats_get_receiver_interarrival_jitter(stats)));
    }
    linphone_call_stats_unref(stats);
  }
  auto current = record.call->getCurrentParams();
  if (current) {
    if (auto payload = current->getUsedAudioPayloadType()) {
      record.statistics.payloadType = static_cast<std::uint32_t>(payload->getNumber());
      record.statistics.codecText = payload->getMimeType() + "/" +
                                    std::to_string(payload->getClockRate()) + " " +
                                    TransportName(plan_.transport);
    }
  }
  if (record.statistics.packetsReceived > 0) record.statistics.stage = 4;
  if (record.connected) {
    record.statistics.durationSeconds = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - record.connectedAt).count());
  }
}

void LinphonePhone::SendStatistics() {
  if (!current_ || current_->statisticsSent) return;
  current_->statisticsSent = true;
  current_->statistics.route = billing_.route;
  std::uint32_t words[kStatisticsWords];
  EncodeCallStatistics(current_->statistics, words);
  Emit(4, 0, reinterpret_cast<std::uintptr_t>(words));
}

void LinphonePhone::EmitProgress(const std::vector<ProgressEvent>& events) {
  for (const ProgressEvent& event : events) {
    // Statistics go out before the call's end is reported.
    if (event.event == 1 && event.value == 5) SendStatistics();
    Emit(event.event, event.value, 0);
  }
}

void LinphonePhone::CheckTimeouts() {
  if (!current_) return;
  const Clock::time_point now = Clock::now();
  if (current_->ended) {
    // The end was reported; a BYE to a peer that is gone keeps the stack's call until its
    // transaction dies (32 s). The program hears the release now and may call again.
    if (now - current_->endedAt < timings_.releaseGrace) return;
    Trace(2, "call released without waiting for the stack");
    ReleaseCurrentCall();
    return;
  }
  if (!current_->call || current_->connected || current_->incoming) return;
  if (current_->forcedEnd) {
    // A CANCEL needs a provisional answer first; a silent gatekeeper would keep the call
    // until the INVITE transaction dies (32 s). The program hears the end now.
    if (now - current_->forcedAt < timings_.releaseGrace) return;
    const std::uint32_t error = CallErrorNumber(*current_->forcedEnd);
    EmitProgress(progress_.Advance(CallPhase::Ended, error));
    ReleaseCurrentCall();
    return;
  }
  if (current_->hungUpByUs) return;
  const bool silent = !current_->answered && now - current_->started >= timings_.responseTimeout;
  if (!silent && now - current_->started < timings_.answerTimeout) return;
  current_->forcedEnd =
      CallEnd{current_->ringing ? CallEndKind::AnswerTimeout : CallEndKind::NoResponse, 0};
  current_->forcedAt = now;
  Trace(0, current_->ringing ? "no answer in time" : "the gatekeeper does not respond");
  current_->call->terminate();
}

CallEnd LinphonePhone::ClassifyEnd(const std::shared_ptr<linphone::Call>& call, int state) {
  CallRecord& record = *current_;
  if (record.forcedEnd) return *record.forcedEnd;
  if (record.hungUpByUs) return {};
  auto info = call->getErrorInfo();
  const int code = info ? info->getProtocolCode() : 0;
  const linphone::Reason reason = info ? info->getReason() : linphone::Reason::None;
  Trace(2, "call end: state " + std::to_string(state) + " code " + std::to_string(code) +
               " reason " + std::to_string(static_cast<int>(reason)) +
               (info ? " " + info->getPhrase() : std::string()));
  if (record.connected) {
    const bool lost = state == static_cast<int>(State::Error) || reason == linphone::Reason::IOError;
    return lost ? CallEnd{CallEndKind::MediaLost, 0} : CallEnd{};
  }
  if (record.incoming) return {};
  if (record.accepted) {
    // Answered, then ended before any media ran: the answer's media were refused, or
    // the far end hung up at once.
    const bool refused = reason == linphone::Reason::NotAcceptable ||
                         reason == linphone::Reason::UnsupportedContent ||
                         code == 488 || code == 606 || code == 415 ||
                         state == static_cast<int>(State::Error);
    return refused ? CallEnd{CallEndKind::MediaRefused, code} : CallEnd{};
  }
  if (code == 401 || code == 407) return {CallEndKind::AuthRejected, code};
  if (code >= 300) return {CallEndKind::FinalResponse, code};
  if (reason == linphone::Reason::NoResponse || reason == linphone::Reason::NotAnswered ||
      code == 408) {
    return {record.ringing ? CallEndKind::AnswerTimeout : CallEndKind::NoResponse, 0};
  }
  return {CallEndKind::TransportError, 0};
}

void LinphonePhone::OnCallState(const std::shared_ptr<linphone::Call>& call, int rawState,
                                const std::string& message) {
  const auto state = static_cast<State>(rawState);
  // Connected: the set-up is done and the media run on their own thread. The stack is
  // still asked often for a moment, so the transaction that got here (an ACK, the next
  // re-INVITE of the far end) is not left waiting for the slow connected cadence.
  if (state == State::Connected || state == State::StreamsRunning) {
    busyUntil_ = Clock::now() + std::chrono::milliseconds(300);
  } else {
    MarkBusy();
  }
  if (state == State::IncomingReceived) {
    // Calls come in through the gateway; anybody else who finds the port is turned away
    // without a ring.
    const std::string source = SourceHost(call);
    if (gatekeeper_.address != 0 && source != AddressText(gatekeeper_.address)) {
      Trace(0, "call from " + (source.empty() ? std::string("an unknown host") : source) +
                   " refused: not the gateway");
      call->decline(linphone::Reason::Forbidden);
      return;
    }
    if (incoming_ || (current_ && !callWaiting_)) {
      call->decline(linphone::Reason::Busy);
      return;
    }
    incoming_ = call;
    const std::string caller = CallerOf(call);
    Trace(2, "incoming call from " + caller);
    // Value 2: the caller's number, valid while the callback runs.
    Emit(5, 1, reinterpret_cast<std::uintptr_t>(caller.c_str()));
    return;
  }
  if (incoming_ && call == incoming_) {
    if (state == State::End || state == State::Error || state == State::Released) {
      incoming_.reset();
      acceptWhenFree_ = false;
      Emit(5, 0, 0);  // the caller gave up
    }
    return;
  }
  if (!current_) return;
  if (!current_->call && call->getDir() == linphone::Call::Dir::Outgoing) current_->call = call;
  if (call != current_->call) return;

  switch (state) {
    case State::OutgoingRinging:
    case State::OutgoingEarlyMedia:
      current_->ringing = true;
      current_->answered = true;
      current_->statistics.stage = 2;
      EmitProgress(progress_.Advance(CallPhase::Progress));
      break;
    case State::Connected:
      // Answered. The call is connected only once its media run: an answer whose media
      // cannot be used (no common codec, no SDP) is ended by the stack right after.
      if (!current_->accepted) {
        current_->accepted = true;
        current_->answered = true;
        if (auto remote = call->getRemoteParams()) {
          if (auto billing = ParseBillingHeader(remote->getCustomHeader(kBillingHeader))) {
            billing_ = *billing;
          }
        }
      }
      break;
    case State::StreamsRunning:
      if (current_->ended) break;
      if (!current_->connected) {
        current_->connected = true;
        current_->connectedAt = Clock::now();
        current_->statistics.stage = 3;
      }
      EmitProgress(progress_.Advance(CallPhase::Connected));
      break;
    case State::End:
    case State::Error: {
      if (current_->ended) break;
      if (current_->connected) SampleStatistics();
      const std::uint32_t error = CallErrorNumber(ClassifyEnd(call, rawState));
      if (!message.empty()) Trace(2, "call ended: " + message);
      current_->ended = true;
      current_->endedAt = Clock::now();
      EmitProgress(progress_.Advance(CallPhase::Ended, error));
      break;
    }
    case State::Released:
      ReleaseCurrentCall();
      break;
    default:
      break;
  }
}

MSSndCard* LinphonePhone::LevelCard(int index) {
  if (!core_) return nullptr;
  const std::string id = index == 0 ? core_->getPlaybackDevice() : core_->getCaptureDevice();
  MSSndCardManager* manager =
      ms_factory_get_snd_card_manager(linphone_core_get_ms_factory(core_->cPtr()));
  MSSndCard* card = ms_snd_card_manager_get_card(manager, id.c_str());
  if (!card) return nullptr;
  const MSSndCardMixerElem element = index == 0 ? MS_SND_CARD_PLAYBACK : MS_SND_CARD_CAPTURE;
  const std::string key = id + (index == 0 ? "/play" : "/record");
  auto known = levelControls_.find(key);
  if (known == levelControls_.end()) {
    // A missing mixer control reads 0 through the ALSA wrapper (the "PCM" control of a
    // sound server's ALSA device, say) and takes nothing that is set: a 0 is tried with
    // 1 % and put back.
    int level = ms_snd_card_get_level(card, element);
    if (level == 0) {
      ms_snd_card_set_level(card, element, 1);
      level = ms_snd_card_get_level(card, element);
      ms_snd_card_set_level(card, element, 0);
    }
    known = levelControls_.emplace(key, level > 0).first;
    // Its change events are watched from the first look on (the sliders' first reading at
    // sign-in), not from some later watch in the middle of the calls.
    if (known->second) MixerEventsOf(card);
  }
  return known->second ? card : nullptr;
}

bool LinphonePhone::GetVolume(SoundDirection direction, std::uint16_t& volume) {
  const int index = direction == SoundDirection::Play ? 0 : 1;
  volume = volumes_[index];
  MSSndCard* card = LevelCard(index);
  if (card) {
    const int level = ms_snd_card_get_level(
        card, direction == SoundDirection::Play ? MS_SND_CARD_PLAYBACK : MS_SND_CARD_CAPTURE);
    if (level >= 0) volume = volumes_[index] = PercentToVolume(level);
  }
  return true;
}

void LinphonePhone::SetVolume(SoundDirection direction, std::uint16_t volume) {
  const int index = direction == SoundDirection::Play ? 0 : 1;
  volumes_[index] = volume;
  if (!core_) return;
  const MSSndCardMixerElem element =
      direction == SoundDirection::Play ? MS_SND_CARD_PLAYBACK : MS_SND_CARD_CAPTURE;
  if (MSSndCard* card = LevelCard(index)) {
    ms_snd_card_set_level(card, element, volume * 100 / 65535);
    seenLevels_[index] = ms_snd_card_get_level(card, element);
  } else if (direction == SoundDirection::Play) {
    // No mixer control (a sound server device): the stream's own gain does it.
    core_->setPlaybackGainDb(VolumeToGainDb(volume));
  } else {
    core_->setMicGainDb(VolumeToGainDb(volume));
  }
}

MixerEvents* LinphonePhone::MixerEventsOf(MSSndCard* card) {
  const std::string key = ms_snd_card_get_string_id(card);
  auto known = mixerEvents_.find(key);
  if (known == mixerEvents_.end()) {
    const char* driver = ms_snd_card_get_driver_type(card);
    const char* name = ms_snd_card_get_name(card);
    auto events = std::make_unique<MixerEvents>(
        AlsaControlName(driver ? driver : "", name ? name : ""));
    if (!events->watching()) events.reset();  // read at every watch, as ever
    known = mixerEvents_.emplace(key, std::move(events)).first;
  }
  return known->second.get();
}

void LinphonePhone::WatchVolumes() {
  if (!core_ || watchPaused_) return;
  // Both directions are often one card: its events are taken once a watch.
  std::map<MixerEvents*, bool> changed;
  for (int index = 0; index < 2; ++index) {
    const SoundDirection direction = index == 0 ? SoundDirection::Play : SoundDirection::Record;
    MSSndCard* card = LevelCard(index);
    if (!card) continue;
    if (MixerEvents* events = MixerEventsOf(card)) {
      auto seen = changed.find(events);
      if (seen == changed.end()) seen = changed.emplace(events, events->Changed()).first;
      if (!seen->second && seenLevels_[index] >= 0) continue;
    }
    const int level = ms_snd_card_get_level(
        card, direction == SoundDirection::Play ? MS_SND_CARD_PLAYBACK : MS_SND_CARD_CAPTURE);
    if (level < 0) continue;
    if (seenLevels_[index] >= 0 && level != seenLevels_[index]) {
      volumes_[index] = PercentToVolume(level);
      Emit(7, volumes_[index], index == 0 ? 1 : 0);
    }
    seenLevels_[index] = level;
  }
}

bool LinphonePhone::DeviceName(SoundDirection direction, std::uint32_t id, std::string& name) {
  const std::vector<SoundCardInfo> cards = Cards();
  std::optional<std::size_t> card = CardForDeviceId(cards, direction, id);
  if (!card) return false;
  name = DeviceDisplayName(cards[*card]);
  return true;
}

std::uint32_t LinphonePhone::CheckDevices(std::uint32_t playId, std::uint32_t recordId) {
  if (!core_) return 3;
  const std::vector<SoundCardInfo> cards = Cards();
  std::optional<std::size_t> play = CardForDeviceId(cards, SoundDirection::Play, playId);
  std::optional<std::size_t> record = CardForDeviceId(cards, SoundDirection::Record, recordId);
  std::uint32_t problems = (play ? 0u : 1u) | (record ? 0u : 2u);
  if (headless_) return problems;
  if (play) {
    core_->setPlaybackDevice(cards[*play].id);
    core_->setRingerDevice(cards[*play].id);
  }
  if (record) core_->setCaptureDevice(cards[*record].id);
  return problems;
}

void LinphonePhone::StartRecording() {
  if (current_ && current_->connected && current_->call) {
    // The user's folder is made when the first recording needs it.
    std::error_code error;
    std::filesystem::create_directories(recordingsFolder_, error);
    current_->call->startRecording();
    Trace(2, "recording to " + current_->call->getParams()->getRecordFile());
  }
}

void LinphonePhone::StopRecording() {
  if (current_ && current_->call) current_->call->stopRecording();
}

}  // namespace qv::engine
