// tarq_engine.cpp  the engine thread, the marshalling of operations and the network checks.
#include "tarq_engine.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "billing_header.h"
#include "linphone_phone.h"
#include "net_probe.h"
#include "socks_relay.h"

namespace qv::engine {
namespace {

using namespace std::chrono_literals;

// How long a gatekeeper or reflector may take to answer its check.
constexpr auto kCheckTimeout = 1000ms;
// Each STUN test of the detection (RFC 3489 retransmits; loopback answers at once).
constexpr auto kDetectionTestTimeout = 1500ms;
constexpr auto kVolumeWatchInterval = 500ms;

// An unset or empty variable falls back to data/engine under the working folder. Errors are not
// thrown. The absolute path stays right if the working folder changes later.
std::string EngineFolder() {
  const char* configured = std::getenv("QV_ENGINE_DIR");
  std::filesystem::path folder = configured && *configured ? configured : "data/engine";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::absolute(folder, error).string();
}

// The install folder's "sound": beside this library, wherever the program's working
// folder happens to be.
std::string SoundFolder() {
  namespace fs = std::filesystem;
  // dladdr names the file that holds this function's own code, which is how the library learns
  // where it was loaded from. Without an answer, "sound" under the working folder is used.
  Dl_info info{};
  std::error_code error;
  if (::dladdr(reinterpret_cast<void*>(&SoundFolder), &info) != 0 && info.dli_fname) {
    return (fs::absolute(info.dli_fname, error).parent_path() / "sound").string();
  }
  return fs::absolute("sound", error).string();
}

}  // namespace

TarqEngine::TarqEngine() = default;

TarqEngine::~TarqEngine() { Shutdown(); }

// The pointer is read once, so a callback cleared by another thread cannot turn null between test
// and call. It runs on whichever thread raised the event.
void TarqEngine::Event(std::uint32_t event, std::uint32_t value1, std::uintptr_t value2) {
  if (TarqEventCallback callback = callback_.load()) callback(event, value1, value2);
}

// The receiver gets a pointer into text, which may be gone once the callback returns.
void TarqEngine::TraceLine(int severity, const std::string& text) {
  Event(kTarqEventTrace, static_cast<std::uint32_t>(severity),
        reinterpret_cast<std::uintptr_t>(text.c_str()));
}

std::int32_t TarqEngine::put_eventCallback(TarqEventCallback callback) {
  callback_.store(callback);
  return 0;
}

// Holds queueLock_ until Loop reports through the promise, so other threads' calls to Run wait for
// the start to finish. Loop must therefore not take that lock before it sets the promise.
std::int32_t TarqEngine::Initialize() {
  std::lock_guard guard(queueLock_);
  if (running_) return 0;
  folder_ = EngineFolder();
  stopping_ = false;
  std::promise<bool> started;
  std::future<bool> ready = started.get_future();
  thread_ = std::thread(&TarqEngine::Loop, this, std::move(started));
  running_ = ready.get();
  if (!running_) {
    // The failed thread must be joined, or the next Initialize would assign over a joinable thread
    // and end the program.
    thread_.join();
    return -1;
  }
  return 0;
}

// Waits for a running detection, then clears running_ so that Run refuses new work, and lets Loop
// finish what is queued. It joins the engine thread, so it must not be called from there, which
// includes event callbacks raised on that thread.
std::int32_t TarqEngine::Shutdown() {
  StopDetection();
  {
    std::lock_guard guard(queueLock_);
    if (!running_) return 0;
    stopping_ = true;
    running_ = false;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  return 0;
}

void TarqEngine::Loop(std::promise<bool> started) {
  engineThreadId_ = std::this_thread::get_id();
  phone_ = std::make_unique<LinphonePhone>(
      [this](std::uint32_t e, std::uint32_t v1, std::uintptr_t v2) { Event(e, v1, v2); }, folder_,
      SoundFolder());
  if (!phone_->Start()) {
    TraceLine(0, "voice engine: the SIP stack did not start");
    phone_.reset();
    started.set_value(false);
    return;
  }
  TraceLine(2, "voice engine started in " + folder_);
  started.set_value(true);
  // The first level read connects to the sound system, tens of milliseconds the sign-in
  // would wait for while it hands over the gatekeepers: it comes one period later.
  auto nextWatch = std::chrono::steady_clock::now() + kVolumeWatchInterval;
  for (;;) {
    std::deque<std::packaged_task<std::int32_t()>> work;
    {
      std::unique_lock lock(queueLock_);
      wake_.wait_for(lock, phone_->IterationInterval(),
                     [this] { return stopping_ || !tasks_.empty(); });
      work.swap(tasks_);
      if (stopping_ && work.empty()) break;
    }
    for (auto& task : work) task();
    phone_->Iterate();
    if (std::chrono::steady_clock::now() >= nextWatch) {
      phone_->WatchVolumes();
      nextWatch = std::chrono::steady_clock::now() + kVolumeWatchInterval;
    }
  }
  phone_->Stop();
  phone_.reset();
  socksRelay_.reset();
  // Anything queued after the stop gets "engine down".
  std::lock_guard guard(queueLock_);
  for (auto& task : tasks_) task();
  tasks_.clear();
}

// Carries work to the engine thread and blocks until the result is back, which is why callers may
// capture pointers to their own variables. On the engine thread the work runs at once, since
// waiting for its own queue would never end. Gives -1 when the engine is down.
std::int32_t TarqEngine::Run(std::function<std::int32_t()> work) {
  if (std::this_thread::get_id() == engineThreadId_) return phone_ ? work() : -1;
  std::packaged_task<std::int32_t()> task([this, work = std::move(work)] {
    return phone_ ? work() : -1;
  });
  std::future<std::int32_t> result = task.get_future();
  {
    std::lock_guard guard(queueLock_);
    // Tested under the lock that Shutdown also takes, so a task that enters the queue will be run
    // and its caller released.
    if (!running_) return -1;
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
  return result.get();
}

// Must run on the engine thread, as it uses phone_ and socksRelay_. It rebuilds the plan from all
// stored settings, so the setters may come in any order. The lock is released before the relay
// starts, so other setters can store values meanwhile.
void TarqEngine::ApplyNetwork() {
  NetworkPlan plan;
  Endpoint gatekeeper, reflector, via;
  ProxySettings proxy;
  {
    std::lock_guard guard(settingsLock_);
    proxy = proxy_;
    plan = PlanNetwork(networkType_, gatekeeper_.port, rtpPort_, proxy_);
    gatekeeper = {gatekeeper_.address, plan.gatekeeperPort};
    reflector = reflector_;
  }
  via = gatekeeper;
  // Destroying the old relay ends its connections and waits for its threads before a new one
  // starts.
  socksRelay_.reset();
  // An address of 0 means no gatekeeper is set yet, so there is nothing to relay to.
  if (plan.viaSocks && gatekeeper.address != 0) {
    socksRelay_ = std::make_unique<SocksRelay>(proxy, gatekeeper);
    if (socksRelay_->Start()) {
      via = socksRelay_->LocalEndpoint();
      plan.transport = SipTransport::Tcp;  // the relay carries a plain TCP stream
    } else {
      TraceLine(0, "SOCKS proxy relay could not start; SIP goes direct");
      socksRelay_.reset();
    }
  }
  phone_->SetNetwork(plan, gatekeeper, reflector, via);
}

// The setting is stored even when the engine is down; the call then returns -1 and the next
// ApplyNetwork picks the value up.
std::int32_t TarqEngine::put_networkType(std::int32_t type) {
  {
    std::lock_guard guard(settingsLock_);
    networkType_ = type;
  }
  return Run([this] { ApplyNetwork(); return 0; });
}

std::int32_t TarqEngine::put_predefinedRTPPort(std::int32_t port) {
  {
    std::lock_guard guard(settingsLock_);
    rtpPort_ = port;
  }
  return Run([this] { ApplyNetwork(); return 0; });
}

std::int32_t TarqEngine::put_proxyInfo(const unsigned char* record) {
  {
    std::lock_guard guard(settingsLock_);
    proxy_ = ParseProxyRecord(record);
  }
  return Run([this] { ApplyNetwork(); return 0; });
}

void TarqEngine::StopDetection() {
  // Waits for the tests to end by themselves; they are not cut short.
  if (detection_.joinable()) detection_.join();
}

std::int32_t TarqEngine::check_networkType(std::uint32_t address1, std::uint32_t address2,
                                           std::uint16_t port) {
  if (detecting_.load()) return 0;
  StopDetection();
  // Set before the thread starts, so get_networkType cannot hand out the previous result in
  // between.
  detecting_.store(true);
  detection_ = std::thread([this, address1, address2, port] {
    SocketNatProber prober({address1, port}, kDetectionTestTimeout);
    // The type is stored before detecting_ is cleared, so whoever sees false also sees the new
    // type.
    detectedType_.store(DetectNetworkType(prober, address1, address2, port));
    detecting_.store(false);
  });
  return 0;
}

// Returns 1 and leaves type alone while a detection runs, so the caller can ask again until it
// gets 0.
std::int32_t TarqEngine::get_networkType(std::int32_t* type) {
  if (detecting_.load()) return 1;
  if (type) *type = detectedType_.load();
  return 0;
}

// Runs on the caller's thread and blocks it while waiting; the engine need not be started. 0 means
// answered.
std::int32_t TarqEngine::check_reflectorGateKeeper(std::uint32_t address, std::uint16_t port) {
  return StunBinding({address, port}, kCheckTimeout) ? 0 : 1;
}

std::int32_t TarqEngine::check_tarqGateKeeper(std::uint32_t address, std::uint16_t port) {
  std::int32_t type;
  {
    std::lock_guard guard(settingsLock_);
    type = networkType_;
  }
  // The check goes the way calls will: UDP for open and NAT networks, TCP otherwise.
  const bool overTcp = type >= kNetworkSymmetricNat;
  return SipOptionsAnswered({address, port}, overTcp, kCheckTimeout) ? 0 : 1;
}

std::int32_t TarqEngine::put_reflectorGateKeeper(std::uint32_t address, std::uint16_t port) {
  {
    std::lock_guard guard(settingsLock_);
    reflector_ = {address, port};
  }
  return Run([this] { ApplyNetwork(); return 0; });
}

std::int32_t TarqEngine::put_tarqGateKeeper(std::uint32_t address, std::uint16_t port) {
  {
    std::lock_guard guard(settingsLock_);
    gatekeeper_ = {address, port};
  }
  return Run([this] { ApplyNetwork(); return 0; });
}

std::int32_t TarqEngine::put_CallWait(std::int32_t on, std::int32_t, std::int32_t port) {
  return Run([this, on, port] { phone_->SetListening(on != 0, port); return 0; });
}

std::int32_t TarqEngine::put_audioParams(std::int32_t delay, std::int32_t silenceSuppression,
                                         std::int32_t framesPerPacket,
                                         std::int32_t echoSuppression, std::int32_t dynamicDelay) {
  // Delay 0 (faster audio) .. 5 (quality audio) sizes the jitter buffer; each frame is
  // 20 ms of audio. Silence suppression has no switch in the stack for G.711 and is not
  // used.
  (void)silenceSuppression;
  // Delay 2 gives 60 + 80 = 140 ms; anything above 5 counts as 5, which is 260 ms.
  const int jitterMs = 60 + 40 * std::clamp(delay, 0, 5);
  // Three frames make 60 ms packets; 0 is raised to one frame, 20 ms.
  const int ptimeMs = 20 * std::clamp(framesPerPacket, 1, 6);
  return Run([=, this] {
    phone_->SetAudio(jitterMs, dynamicDelay != 0, ptimeMs, echoSuppression != 0, 0);
    return 0;
  });
}

std::int32_t TarqEngine::put_networkBandwidth(std::int32_t bandwidth, std::int32_t echoSuppression,
                                              std::int32_t dynamicDelay) {
  // "BANDWIDTH" 0 dial-up .. 3 local network; -1 (unknown) counts as broadband. The cap
  // picks the codecs offered first; G.711 follows them at every speed, as gateways and
  // SIP trunks that take nothing else need.
  struct Row { int kbits, jitterMs, ptimeMs; };
  static constexpr Row kRows[] = {{32, 200, 60}, {80, 150, 40}, {128, 100, 20}, {0, 60, 20}};
  // -1 takes row 2: 128 kbit/s, a 100 ms jitter buffer and 20 ms packets. Values above 3 use the
  // last row, so the index stays inside the table.
  const Row row = kRows[bandwidth < 0 ? 2 : std::clamp(bandwidth, 0, 3)];
  return Run([=, this] {
    phone_->SetAudio(row.jitterMs, dynamicDelay != 0, row.ptimeMs, echoSuppression != 0, row.kbits);
    return 0;
  });
}

std::int32_t TarqEngine::get_playVolume(std::uint16_t* volume) {
  return Run([this, volume] {
    std::uint16_t v = 0;
    phone_->GetVolume(SoundDirection::Play, v);
    if (volume) *volume = v;
    return 0;
  });
}

std::int32_t TarqEngine::get_recordVolume(std::uint16_t* volume) {
  return Run([this, volume] {
    std::uint16_t v = 0;
    phone_->GetVolume(SoundDirection::Record, v);
    if (volume) *volume = v;
    return 0;
  });
}

std::int32_t TarqEngine::put_playVolume(std::uint16_t volume) {
  return Run([this, volume] { phone_->SetVolume(SoundDirection::Play, volume); return 0; });
}

std::int32_t TarqEngine::put_recordVolume(std::uint16_t volume) {
  return Run([this, volume] { phone_->SetVolume(SoundDirection::Record, volume); return 0; });
}

// Returns 1 for an id without a device and leaves name as it was. name must have room for 260
// bytes.
std::int32_t TarqEngine::get_playDeviceName(std::uint32_t id, char* name) {
  return Run([this, id, name] {
    std::string text;
    if (!phone_->DeviceName(SoundDirection::Play, id, text)) return 1;
    CopyText(text, name, 260);
    return 0;
  });
}

std::int32_t TarqEngine::get_recordDeviceName(std::uint32_t id, char* name) {
  return Run([this, id, name] {
    std::string text;
    if (!phone_->DeviceName(SoundDirection::Record, id, text)) return 1;
    CopyText(text, name, 260);
    return 0;
  });
}

std::int32_t TarqEngine::get_checkAudioDevice(void*, std::uint32_t playId, std::uint32_t recordId,
                                              std::uint32_t* result) {
  return Run([=, this] {
    const std::uint32_t problems = phone_->CheckDevices(playId, recordId);
    if (result) *result = problems;
    return problems != 0 ? 1 : 0;
  });
}

std::int32_t TarqEngine::RecordStart() {
  return Run([this] { phone_->StartRecording(); return 0; });
}

std::int32_t TarqEngine::RecordStop() {
  return Run([this] { phone_->StopRecording(); return 0; });
}

std::int32_t TarqEngine::PauseCheckPhoneState(std::int32_t pause) {
  return Run([this, pause] { phone_->PauseDeviceWatch(pause != 0); return 0; });
}

std::int32_t TarqEngine::put_billingInfo(const char* userId, const char* password,
                                         std::int32_t product) {
  // Copied with null as empty text, since a std::string must not be built from a null pointer.
  std::string user = userId ? userId : "";
  std::string secret = password ? password : "";
  return Run([=, this] { phone_->SetBilling(user, secret, product); return 0; });
}

std::int32_t TarqEngine::Dial(const char* number, std::int32_t mode, std::int32_t route) {
  std::string text = number ? number : "";
  return Run([=, this] { return phone_->Dial(text, mode, route) ? 0 : 1; });
}

std::int32_t TarqEngine::Answer(std::int32_t answer) {
  return Run([this, answer] { phone_->Answer(answer); return 0; });
}

std::int32_t TarqEngine::Hangup() {
  return Run([this] { phone_->Hangup(); return 0; });
}

std::int32_t TarqEngine::play_dialSound(const char* key) {
  if (!key || !*key) return 1;
  // Only the first character counts, so "12" plays 1.
  const char digit = key[0];
  return Run([this, digit] { phone_->PlayKey(digit); return 0; });
}

std::int32_t TarqEngine::play_ending(const char* file, std::int32_t) {
  if (!file || !*file) return 1;
  std::error_code error;
  std::string path = std::filesystem::absolute(file, error).string();
  return Run([this, path] { phone_->PlayFile(path); return 0; });
}

std::int32_t TarqEngine::get_netQuality(std::int32_t* quality) {
  return Run([this, quality] {
    const std::int32_t q = phone_->NetQuality();
    if (quality) *quality = q;
    return 0;
  });
}

std::int32_t TarqEngine::get_billingInfo(std::uint32_t* secondsLeft, std::uint32_t* product,
                                         char* origination, std::uint32_t* rate,
                                         char* destination) {
  return Run([=, this] {
    // One snapshot feeds all five outputs, so they belong together. Both text buffers need room
    // for 65 bytes.
    const BillingInfo info = phone_->Billing();
    if (secondsLeft) *secondsLeft = info.secondsLeft;
    if (product) *product = info.product;
    if (rate) *rate = info.rate;
    CopyText(info.origination, origination, 65);
    CopyText(info.destination, destination, 65);
    return 0;
  });
}

}  // namespace qv::engine
