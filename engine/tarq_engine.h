// tarq_engine.h  the engine library's CTarqWrapper: one engine thread owns the liblinphone
// core; every operation is carried to that thread and waited for. Network checks run
// directly on the caller's thread (they touch no core), detection on a thread of its own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "calling/ctarq_wrapper.h"
#include "nat_detection.h"
#include "network_plan.h"
#include "stun_message.h"

namespace qv::engine {

// Declares the engine behind the CTarqWrapper interface, which takes its settings and call
// operations as plain integers and pointers. Work for the core is queued in tasks_ as packaged
// tasks, so a caller can wait on the future of its own task. Network settings sit in fields
// guarded by settingsLock_, and a few values that threads share outside it are atomics.
// LinphonePhone and SocksRelay are only named here, so the destructor must be defined where both
// types are complete.
class LinphonePhone;
class SocksRelay;

class TarqEngine final : public CTarqWrapper {
 public:
  TarqEngine();
  // Destroying a std::thread that is still joinable ends the process, so thread_ and detection_
  // must both be joined before the members go.
  ~TarqEngine() override;
  TarqEngine(const TarqEngine&) = delete;
  TarqEngine& operator=(const TarqEngine&) = delete;

  std::int32_t put_eventCallback(TarqEventCallback callback) override;
  std::int32_t Initialize() override;
  std::int32_t Shutdown() override;

  std::int32_t put_networkType(std::int32_t type) override;
  std::int32_t put_predefinedRTPPort(std::int32_t port) override;
  std::int32_t put_proxyInfo(const unsigned char* record) override;
  std::int32_t check_networkType(std::uint32_t address1, std::uint32_t address2,
                                 std::uint16_t port) override;
  std::int32_t get_networkType(std::int32_t* type) override;
  std::int32_t check_reflectorGateKeeper(std::uint32_t address, std::uint16_t port) override;
  std::int32_t check_tarqGateKeeper(std::uint32_t address, std::uint16_t port) override;
  std::int32_t put_reflectorGateKeeper(std::uint32_t address, std::uint16_t port) override;
  std::int32_t put_tarqGateKeeper(std::uint32_t address, std::uint16_t port) override;
  std::int32_t put_CallWait(std::int32_t on, std::int32_t reserved, std::int32_t port) override;

  std::int32_t put_audioParams(std::int32_t delay, std::int32_t silenceSuppression,
                               std::int32_t framesPerPacket, std::int32_t echoSuppression,
                               std::int32_t dynamicDelay) override;
  std::int32_t put_networkBandwidth(std::int32_t bandwidth, std::int32_t echoSuppression,
                                    std::int32_t dynamicDelay) override;
  std::int32_t get_playVolume(std::uint16_t* volume) override;
  std::int32_t get_recordVolume(std::uint16_t* volume) override;
  std::int32_t put_playVolume(std::uint16_t volume) override;
  std::int32_t put_recordVolume(std::uint16_t volume) override;
  // No size is passed, so the caller must provide room for the longest name that can be written.
  std::int32_t get_playDeviceName(std::uint32_t id, char* name) override;
  std::int32_t get_recordDeviceName(std::uint32_t id, char* name) override;
  std::int32_t get_checkAudioDevice(void* window, std::uint32_t playId, std::uint32_t recordId,
                                    std::uint32_t* result) override;
  std::int32_t RecordStart() override;
  std::int32_t RecordStop() override;
  std::int32_t PauseCheckPhoneState(std::int32_t pause) override;

  std::int32_t put_billingInfo(const char* userId, const char* password,
                               std::int32_t product) override;
  std::int32_t Dial(const char* number, std::int32_t mode, std::int32_t route) override;
  std::int32_t Answer(std::int32_t answer) override;
  std::int32_t Hangup() override;
  std::int32_t play_dialSound(const char* key) override;
  std::int32_t play_ending(const char* file, std::int32_t kind) override;
  std::int32_t get_netQuality(std::int32_t* quality) override;
  std::int32_t get_billingInfo(std::uint32_t* secondsLeft, std::uint32_t* product,
                               char* origination, std::uint32_t* rate,
                               char* destination) override;

 private:
  // Runs `work` on the engine thread and returns its result; -1 when the engine is down.
  std::int32_t Run(std::function<std::int32_t()> work);
  // The thread takes over the promise by value. If it were dropped without a value, the waiting
  // side would get a broken_promise exception instead of hanging.
  void Loop(std::promise<bool> started);
  // value2 is as wide as a pointer, so an event can carry an address as well as a number.
  void Event(std::uint32_t event, std::uint32_t value1, std::uintptr_t value2);
  void TraceLine(int severity, const std::string& text);
  void ApplyNetwork();  // engine thread
  void StopDetection();

  // Null until a callback is set. Load it once into a local and test that copy, since a second
  // load may see another value.
  std::atomic<TarqEventCallback> callback_{nullptr};
  std::string folder_;

  std::mutex queueLock_;
  // A condition tested before sleeping has to change under the mutex the waiter uses, or the
  // notification can fall between the test and the sleep.
  std::condition_variable wake_;
  // A task keeps its result, or the exception its work threw, for the caller's future. One
  // destroyed without having run makes the caller's get() throw.
  std::deque<std::packaged_task<std::int32_t()>> tasks_;
  bool stopping_ = false;
  bool running_ = false;
  std::thread thread_;
  // A thread that queued work to itself and waited would never reach it; comparing ids detects
  // that case. A default id matches no running thread.
  std::thread::id engineThreadId_;
  std::unique_ptr<LinphonePhone> phone_;  // engine thread only

  // Network settings, written by the caller's thread, read by checks and the engine thread.
  std::mutex settingsLock_;
  std::int32_t networkType_ = 0;
  std::int32_t rtpPort_ = 0;
  ProxySettings proxy_;
  Endpoint gatekeeper_;
  Endpoint reflector_;
  std::unique_ptr<SocksRelay> socksRelay_;  // engine thread

  // Assigning a new thread here while the old one is joinable ends the process, so even a
  // detection that has finished must be joined first.
  std::thread detection_;
  std::atomic<bool> detecting_{false};
  // Starts at kNetworkNothing, so a read before any detection has ended still gets a defined
  // value.
  std::atomic<std::int32_t> detectedType_{kNetworkNothing};
};

}  // namespace qv::engine
