// voice_engine.cpp  life of the engine instance, sign-in, settings and pass-throughs.
#include "calling/voice_engine.h"

#include <algorithm>
#include <system_error>
#include <cstring>
#include <ctime>

#include "base/string_table.h"
#include "base/trace_log.h"
#include "calling/proxy_record.h"
#include "service/config_file.h"
#include "service/service_client.h"
#include "settings/profile.h"

namespace qv {
namespace {

constexpr int kCallWaitPort = 8182;
constexpr int kStringAudioDeviceProblem = 135;
constexpr int kStringCaption = 3;
// The network types the gatekeeper fallback speaks of ("NETWORK TYPE").
constexpr int kNetworkOpen = 0;
constexpr int kNetworkNat = 1;
constexpr int kNetworkSymmetricNat = 2;
constexpr int kNetworkClosed = 5;

}  // namespace

// One kind of gatekeeper: its list in the service configuration and its engine calls.
struct VoiceEngine::Kind {
  const std::vector<ServerEntry>& list;
  // Index and flag refer to the VoiceEngine members themselves, so a write through a Kind changes
  // the engine's state and not a copy.
  int& index;
  bool& failed;
  // Takes the address number and then the port, both unsigned; the TraceLog call in CheckFrom
  // passes them in that order.
  const char* failLine;
};

// Pairs one kind's configuration list with its own index, failure flag and trace text, so the
// selection code is written once for both kinds. It dereferences the service client unchecked:
// callers must have made sure that there is one.
VoiceEngine::Kind VoiceEngine::KindOf(GatekeeperKind kind) {
  ServiceConfig& config = serviceClient_->config();
  if (kind == GatekeeperKind::kReflector) {
    return {config.reflectors(), reflectorIndex_, reflectorFailed_, "RGK check fail 0x%x 0x%x"};
  }
  return {config.gatekeepers(), gatekeeperIndex_, gatekeeperFailed_, "TGK check fail 0x%x 0x%x"};
}

// Results are not looked at: a missing instance makes every operation a no-op.
CTarqWrapper* VoiceEngine::StartEngine(EngineInstanceSource* source) {
  CTarqWrapper* engine = source->Create();
  if (engine) {
    engine->put_eventCallback(&OnEngineEvent);
    engine->Initialize();
  }
  return engine;
}

CTarqWrapper* VoiceEngine::Engine() {
  if (starting_.valid()) instance_ = starting_.get();
  return instance_;
}

VoiceEngine::VoiceEngine(Parts parts)
    : profile_(*parts.profile),
      boxes_(*parts.boxes),
      engineSource_(parts.engineSource ? std::move(parts.engineSource) : OpenEngineLibrary()),
      serviceClient_(std::move(parts.serviceClient)),
      serviceSignIn_(parts.serviceSignIn ? std::move(parts.serviceSignIn)
                                         : ServiceSignInStep(&RunServiceSignIn)) {
  // Loading the library and starting its SIP stack and sound take most of a start-up, and
  // the sign-in's service requests need none of it: it runs meanwhile, and the first
  // operation that needs the instance waits for it.
  try {
    starting_ = std::async(std::launch::async, &StartEngine, engineSource_.get());
  } catch (const std::system_error&) {
    instance_ = StartEngine(engineSource_.get());
  }
  if (!serviceClient_) serviceClient_ = std::make_unique<ServiceClient>(profile_);
  serviceClient_->ReadConfigFile(parts.hostFilePath.empty() ? kHostFilePath : parts.hostFilePath,
                                 hosts_);
}

VoiceEngine::~VoiceEngine() {
  serviceClient_.reset();
  if (CTarqWrapper* engine = Engine()) {
    engine->Shutdown();
    instance_ = nullptr;
    engineSource_->Close();
  }
}

int VoiceEngine::SignIn(int locationIndex, const std::string& hostText, const std::string& userId,
                        const std::string& password) {
  if (!serviceClient_) return 0;
  if (!signedIn_) {
    if (!serviceSignIn_(*serviceClient_, hosts_, boxes_,
                        {locationIndex, hostText, userId, password})) {
      signedIn_ = false;
      return 0;
    }
    signedIn_ = true;
    accountUserId_ = serviceClient_->userId();
    accountPassword_ = password;
  }
  if (!Engine()) return 1;
  SelectGatekeepers();
  SetCallWaiting(profile_.GetCallWait() != 0);
  return 1;
}

int VoiceEngine::CheckFrom(GatekeeperKind kind, std::size_t first) {
  Kind k = KindOf(kind);
  ServiceConfig& config = serviceClient_->config();
  for (std::size_t index = first; index < k.list.size(); ++index) {
    std::string address;
    int port = 0;
    if (kind == GatekeeperKind::kReflector) {
      config.Reflector(index, address, port);
    } else {
      config.Gatekeeper(index, address, port);
    }
    const ServerEntry& entry = k.list[index];
    const std::int32_t result =
        kind == GatekeeperKind::kReflector
            ? Engine()->check_reflectorGateKeeper(entry.addressNumber, entry.port)
            : Engine()->check_tarqGateKeeper(entry.addressNumber, entry.port);
    if (result == 0) return static_cast<int>(index);
    TraceLog(kTraceError, k.failLine, entry.addressNumber, static_cast<unsigned>(entry.port));
  }
  return -1;
}

void VoiceEngine::HandToEngine(GatekeeperKind kind, std::uint32_t address, std::uint16_t port) {
  if (kind == GatekeeperKind::kReflector) {
    Engine()->put_reflectorGateKeeper(address, port);
  } else {
    Engine()->put_tarqGateKeeper(address, port);
  }
}

// The list's current entry; with none current (nothing was tried) its last entry, which
// then becomes current; an empty list gives address 0, port 0.
void VoiceEngine::HandCurrentToEngine(GatekeeperKind kind) {
  Kind k = KindOf(kind);
  ServiceConfig& config = serviceClient_->config();
  const ServerEntry* current = kind == GatekeeperKind::kReflector ? config.ReflectorInUse()
                                                                   : config.GatekeeperInUse();
  if (!current && !k.list.empty()) {
    std::string address;
    int port = 0;
    if (kind == GatekeeperKind::kReflector) {
      config.Reflector(k.list.size() - 1, address, port);
    } else {
      config.Gatekeeper(k.list.size() - 1, address, port);
    }
    current = &k.list.back();
  }
  if (current) {
    HandToEngine(kind, current->addressNumber, current->port);
  } else {
    HandToEngine(kind, 0, 0);
  }
}

int VoiceEngine::CheckEngineGatekeepersFrom(std::size_t first, bool reflectorAnswered) {
  const int type = profile_.GetNetworkType();
  // The engine checks the way its calls will go, so it must know the type first.
  Engine()->put_networkType(type);
  const int found = CheckFrom(GatekeeperKind::kEngine, first);
  if (found >= 0 || !CarriesSipOverTcp(type)) return found;
  // No gatekeeper answers over TCP: calls that way would all fail. When one answers over
  // UDP, the network lets UDP through after all; STUN only where a reflector answered,
  // and never behind a symmetric NAT, whose mapping STUN cannot tell.
  const int udpType =
      type == kNetworkSymmetricNat || !reflectorAnswered ? kNetworkOpen : kNetworkNat;
  Engine()->put_networkType(udpType);
  const int overUdp = CheckFrom(GatekeeperKind::kEngine, first);
  if (overUdp < 0) {
    Engine()->put_networkType(type);
    return -1;
  }
  TraceLog(kTraceInfo, "gatekeeper answers over UDP only: network type %d instead of %d",
           udpType, type);
  profile_.SetNetworkType(udpType);
  return overUdp;
}

// Types 2, 3 and 4 do, type 5 only without a proxy; 0, 1 and anything above 5 do not.
bool VoiceEngine::CarriesSipOverTcp(int networkType) const {
  // Type 5 with a proxy goes through the proxy, which the user chose: left alone.
  if (networkType == kNetworkClosed) return profile_.GetUseProxy() == 0;
  return networkType >= kNetworkSymmetricNat && networkType < kNetworkClosed;
}

void VoiceEngine::SelectGatekeepers() {
  if (!Engine() || !serviceClient_) return;
  const std::size_t start = profile_.GetUseQvCall() != 0 ? 3 : 0;
  const int reflector = CheckFrom(GatekeeperKind::kReflector, start);
  if (reflector >= 0) reflectorIndex_ = reflector;
  reflectorAnswered_ = reflector >= 0;
  const int gatekeeper = CheckEngineGatekeepersFrom(start, reflector >= 0);
  if (gatekeeper >= 0) gatekeeperIndex_ = gatekeeper;
  if (reflector >= 0 && gatekeeper >= 0 && profile_.GetNetworkType() == 5 &&
      profile_.GetUseProxy() == 0) {
    // Both kinds answered, so the network is not that closed after all.
    profile_.SetNetworkType(3);
    Engine()->put_networkType(3);
  }
  HandCurrentToEngine(GatekeeperKind::kReflector);
  HandCurrentToEngine(GatekeeperKind::kEngine);
}

void VoiceEngine::SwitchGatekeeper(GatekeeperKind kind, bool next) {
  if (!Engine() || !serviceClient_) return;
  Kind k = KindOf(kind);
  k.failed = false;
  const std::size_t first = static_cast<std::size_t>(std::max(k.index + (next ? 1 : 0), 0));
  const int found = kind == GatekeeperKind::kEngine
                        ? CheckEngineGatekeepersFrom(first, reflectorAnswered_)
                        : CheckFrom(kind, first);
  if (kind == GatekeeperKind::kReflector) reflectorAnswered_ = found >= 0;
  if (found >= 0) {
    k.index = found;
    HandToEngine(kind, k.list[found].addressNumber, k.list[found].port);
    return;
  }
  k.index = 0;
  if (k.list.empty()) {
    HandToEngine(kind, 0, 0);
    return;
  }
  std::string address;
  int port = 0;
  if (kind == GatekeeperKind::kReflector) {
    serviceClient_->config().Reflector(0, address, port);
  } else {
    serviceClient_->config().Gatekeeper(0, address, port);
  }
  HandToEngine(kind, k.list[0].addressNumber, k.list[0].port);
}

bool VoiceEngine::GatekeeperFailed(GatekeeperKind kind) {
  return kind == GatekeeperKind::kReflector ? reflectorFailed_ : gatekeeperFailed_;
}

void VoiceEngine::MarkGatekeeperFailed(GatekeeperKind kind) {
  (kind == GatekeeperKind::kReflector ? reflectorFailed_ : gatekeeperFailed_) = true;
}

int VoiceEngine::gatekeeperIndex(GatekeeperKind kind) const {
  return kind == GatekeeperKind::kReflector ? reflectorIndex_ : gatekeeperIndex_;
}

void VoiceEngine::ApplyNetworkSettings() {
  if (!Engine()) return;
  const ProxyRecord record = BuildProxyRecord(ReadProxyFields(profile_));
  Engine()->put_networkType(profile_.GetNetworkType());
  Engine()->put_predefinedRTPPort(profile_.GetRtpPort());
  Engine()->put_proxyInfo(record.data());
}

void VoiceEngine::ApplyAudioSettings(void* ownerWindow, int checkDevices) {
  if (!Engine()) return;
  const int automatic = profile_.GetAudioQualityAuto();
  const int dynamicDelay = profile_.GetDynamicAudioDelay();
  const int delay = profile_.GetAudioDelay();
  const int silence = profile_.GetSilenceSuppression();
  const int echo = profile_.GetEchoSuppression();
  const int framesPerPacket = profile_.GetAudioMfactor();
  if (automatic != 0) {
    Engine()->put_networkBandwidth(profile_.GetBandwidth(), echo, dynamicDelay);
  } else {
    Engine()->put_audioParams(delay, silence, framesPerPacket, echo, dynamicDelay);
  }
  if (call_.callState != 1 || checkDevices != 1) return;
  const std::uint32_t playId = static_cast<std::uint32_t>(profile_.GetWavoutDevId());
  const std::uint32_t recordId = static_cast<std::uint32_t>(profile_.GetWavinDevId());
  char playName[260] = {};
  char recordName[260] = {};
  Engine()->get_playDeviceName(playId, playName);
  Engine()->get_recordDeviceName(recordId, recordName);
  playName[259] = recordName[259] = 0;
  profile_.SetWavoutDevName(playName);
  profile_.SetWavinDevName(recordName);
  std::uint32_t result = 0;
  const std::int32_t problem =
      Engine()->get_checkAudioDevice(ownerWindow, playId, recordId, &result);
  SetAudioDeviceFacts(playName, recordName, result);
  if (problem == 1) {
    boxes_.Show(LoadString(kStringAudioDeviceProblem), LoadString(kStringCaption),
                MessageBoxButtons::Ok, MessageBoxIcon::Error);
  }
}

void VoiceEngine::SetCallWaiting(bool on) {
  if (!Engine()) return;
  if (on) {
    Engine()->put_CallWait(1, 0, kCallWaitPort);
  } else {
    Engine()->put_CallWait(0, 0, 0);
  }
}

// States 0 and 1 also send status 1 to the device pack; every state is reported to the carriers
// with the current time, engine or not.
void VoiceEngine::SetCallState(int state) {
  call_.callState = state;
  if (state == 0 || state == 1) NotifyDevicePack(1);
  if (serviceClient_) serviceClient_->carriers().ReportCallState(state, std::time(nullptr));
}

void VoiceEngine::NotifyDevicePack(int status) {
  if (devicePack_) devicePack_(status);
}

std::uint16_t VoiceEngine::GetPlayVolume() {
  if (Engine()) Engine()->get_playVolume(&playVolume_);
  return playVolume_;
}

std::uint16_t VoiceEngine::GetRecordVolume() {
  if (Engine()) Engine()->get_recordVolume(&recordVolume_);
  return recordVolume_;
}

void VoiceEngine::SetPlayVolume(std::uint16_t volume) {
  if (Engine()) Engine()->put_playVolume(volume);
  playVolume_ = volume;
}

void VoiceEngine::SetRecordVolume(std::uint16_t volume) {
  if (Engine()) Engine()->put_recordVolume(volume);
  recordVolume_ = volume;
}

void VoiceEngine::PlayDeviceName(std::uint32_t id, char* name) {
  if (Engine() && name) Engine()->get_playDeviceName(id, name);
}

void VoiceEngine::RecordDeviceName(std::uint32_t id, char* name) {
  if (Engine() && name) Engine()->get_recordDeviceName(id, name);
}

void VoiceEngine::StartRecording() {
  if (Engine()) Engine()->RecordStart();
}

void VoiceEngine::StopRecording() {
  if (Engine()) Engine()->RecordStop();
}

void VoiceEngine::PauseCheckPhoneState(int pause) {
  if (Engine()) Engine()->PauseCheckPhoneState(pause);
}

void VoiceEngine::PlayKeyTone(char key) {
  if (!Engine()) return;
  const char text[2] = {key, 0};
  Engine()->play_dialSound(text);
  NotifyDevicePack(2);
}

void VoiceEngine::PlayEnding(bool busy) {
  if (!Engine()) return;
  if (busy) {
    Engine()->play_ending("sound/busy.wav", 2);
  } else {
    Engine()->play_ending("sound/thankyou.wav", 1);
  }
}

void VoiceEngine::AnswerCall(int answer) {
  if (Engine()) Engine()->Answer(answer);
}

void VoiceEngine::HangUp() {
  if (Engine()) Engine()->Hangup();
}

bool VoiceEngine::StartNetworkDetection(int index) {
  ServiceClient* client = serviceClient();
  if (!Engine() || !client || index < 0) return false;
  std::string address, secondAddress;
  int port = 0;
  if (!client->config().Detector(static_cast<std::size_t>(index), address, secondAddress, port))
    return false;
  Engine()->check_networkType(AddressToNumber(address), AddressToNumber(secondAddress),
                             static_cast<std::uint16_t>(port));
  return true;
}

bool VoiceEngine::NetworkDetectionRunning(int& type) {
  constexpr std::int32_t kNoneClassified = 5;
  std::int32_t found = kNoneClassified;
  if (Engine() && Engine()->get_networkType(&found) != 0) return true;
  type = found;
  return false;
}

bool VoiceEngine::NextHost(std::string& hostText) {
  const std::vector<HostEntry>& list = hosts_.hosts();
  if (list.empty()) return false;
  std::size_t next = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == hostText) {
      // The remainder wraps the last host to the first: in a list of three, index 2 gives (2 + 1)
      // % 3 = 0. A single host follows itself.
      next = (i + 1) % list.size();
      break;
    }
  }
  hostText = list[next].name;
  hosts_.Select(hostText);
  return true;
}

std::string VoiceEngine::serviceUserId() const {
  return serviceClient_ ? serviceClient_->userId() : std::string();
}

std::string VoiceEngine::serviceHost() const {
  return serviceClient_ ? serviceClient_->hostText() : std::string();
}

const std::uint32_t* VoiceEngine::CallStatisticsWords() {
  // Copied into a member so that the returned pointer stays valid after the lock is released and
  // the engine's thread can update its own record meanwhile. The next call overwrites the words
  // behind the same pointer.
  statisticsView_ = CallStatisticsCopy();
  return statisticsView_.data();
}

void VoiceEngine::EmptyCallStatistics() {
  ClearCallStatistics();
  // The view is cleared as well, so a pointer handed out earlier reads zeros at once instead of
  // the old call's figures.
  statisticsView_.fill(0);
}

}  // namespace qv
