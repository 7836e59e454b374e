// engine_harness.h  the staged engine library loaded as the program loads it, the peers'
// ports from demo/gateway/start, and a recorder for the engine's events.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "calling/ctarq_wrapper.h"

namespace qv::testing {

struct RecordedEvent {
  std::uint32_t event;
  std::uint32_t value1;
  std::vector<std::uint32_t> statistics;  // event 4
  std::string text;                       // event 3; event 5: the caller
};

// Collects events from the engine's threads.
class EventRecorder {
 public:
  static EventRecorder& Instance();
  static void Callback(std::uint32_t event, std::uint32_t value1, std::uintptr_t value2);

  void Clear();
  std::vector<RecordedEvent> Events();
  // Waits until `done` holds over the events seen so far; false on time-out.
  bool WaitFor(const std::function<bool(const std::vector<RecordedEvent>&)>& done,
               std::chrono::milliseconds timeout);
  bool WaitForStatus(std::uint32_t status, std::chrono::milliseconds timeout);
  // The statuses (event 1) in order, and the first error (event 2) or 0.
  std::vector<std::uint32_t> Statuses();
  std::uint32_t FirstError();
  bool TraceContains(const std::string& part);

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<RecordedEvent> events_;
};

// The gateway's ports (gateway.env written by demo/gateway/start).
std::map<std::string, std::string> GatewayEnvironment();
std::uint16_t GatewayPort(const std::string& name);
constexpr std::uint32_t kLoopback = 0x7f000001;
constexpr std::uint32_t kLoopback2 = 0x7f000002;

// A UDP port nobody listens on (bound, read, released).
std::uint16_t UnusedUdpPort();

// Loads libqvusvscp.so.4 from the staged folder and creates the engine in a fresh engine
// folder (QV_ENGINE_DIR) whose engine.rc holds `engineRc`.
class LoadedEngine {
 public:
  explicit LoadedEngine(const std::string& engineRc = "");
  ~LoadedEngine();
  CTarqWrapper* operator->() { return engine_; }
  CTarqWrapper* get() { return engine_; }
  const std::string& folder() const { return folder_; }

 private:
  void* library_ = nullptr;
  CTarqWrapper* engine_ = nullptr;
  StCloseTarqFunction close_ = nullptr;
  std::string folder_;
};

// Points the engine's sound at the peers' PulseAudio null sink.
void UseGatewaySound();

// Lines of `pactl list short sink-inputs`: the streams playing on the peers' sound server.
std::string PlayingStreams();
// Whether something plays there within `timeout`.
bool SomethingPlays(std::chrono::milliseconds timeout);

// True once event 5 offered a call (value 1 = 1).
bool CallOffered(const std::vector<RecordedEvent>& events);

// True once event 5 withdrew an offer (value 1 = 0).
bool OfferWithdrawn(const std::vector<RecordedEvent>& events);

// Runs one of the gateway's incoming-call scenarios against the engine's port, from ports
// of its own; Wait gives sipp's exit status.
class SippCaller {
 public:
  explicit SippCaller(std::uint16_t enginePort, const std::string& scenario = "incoming_uac.xml");
  ~SippCaller();
  SippCaller(const SippCaller&) = delete;
  SippCaller& operator=(const SippCaller&) = delete;
  int Wait();

 private:
  int pid_ = -1;
};

// A program of the test's own (a sipp peer, the proxy), ended with SIGKILL at the latest
// when the object goes.
class PeerProcess {
 public:
  explicit PeerProcess(const std::vector<std::string>& command);
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;
  void Kill();  // SIGKILL, as a crash or a power cut would end it
  int Wait();   // the exit status, -1 when killed by a signal

 private:
  int pid_ = -1;
};

// True once something holds UDP `port` on 127.0.0.1 (polled within `timeout`).
bool WaitUntilBound(std::uint16_t port, std::chrono::milliseconds timeout);

// A sipp gateway of the test's own on a free port, running one scenario of
// tests/fixtures/sip with RTP echoed; `extra` adds options (-key name value, -set ...).
class SippGateway {
 public:
  SippGateway(const std::string& scenario, const std::vector<std::string>& extra = {},
              const std::string& address = "127.0.0.1");
  std::uint16_t port() const { return port_; }
  void Kill() { process_->Kill(); }
  int Wait() { return process_->Wait(); }

 private:
  std::uint16_t port_ = 0;
  std::unique_ptr<PeerProcess> process_;
};

// A sipp caller of the test's own from `address` to the engine's `enginePort`.
std::unique_ptr<PeerProcess> StartSippCaller(const std::string& scenario,
                                             std::uint16_t enginePort,
                                             const std::string& address);

// The relaying proxy of tests/fixtures/sip: a 407 digest challenge for `user`/`password`,
// then every request and response relayed between the engine and `farEndPort`.
class DigestProxy {
 public:
  DigestProxy(std::uint16_t farEndPort, const std::string& user, const std::string& password);
  std::uint16_t port() const { return port_; }
  std::string Log() const;  // what it relayed

 private:
  std::string folder_;
  std::uint16_t port_ = 0;
  std::unique_ptr<PeerProcess> process_;
};

}  // namespace qv::testing
