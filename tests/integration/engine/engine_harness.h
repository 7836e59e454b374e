// engine_harness.h  the staged engine library loaded as the program loads it, the peers'
// ports from demo/gateway/start, and a recorder for the engine's events.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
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

}  // namespace qv::testing
