// call_engine.h  what a call needs from the voice engine adapter: the engine, the service
// client, the call's own fields and the gatekeeper bookkeeping.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "calling/ctarq_wrapper.h"

namespace qv {

class ServiceClient;

// The fields of one call, kept by the adapter for as long as it lives.
struct CallSession {
  int callState = 1;             // 1 idle .. 5 ending
  std::time_t connectTime = 0;   // 0 while not connected
  std::time_t endTime = 0;
  std::int32_t productNumber = 0;  // the product the call was placed with (0: the service's choice)
  int route = 0;                 // third argument of Dial
  std::string userId;            // lower case
  std::string destination;       // what the engine was asked to dial
  std::string billingText;       // the engine's billing destination text of the call
  // The balance counted down while connected, in the product's smallest unit.
  long long runningBalance = 0;
  std::uint32_t rate = 0;        // per minute, same unit
  std::int32_t billedProduct = 0;  // the product the engine reported at connection
  bool incoming = false;         // the call came in: destination holds the caller's number
};

enum class GatekeeperKind { kEngine, kReflector };

class CallEngine {
 public:
  virtual ~CallEngine() = default;

  // None when the engine library could not be loaded.
  virtual CTarqWrapper* engine() = 0;
  virtual ServiceClient* serviceClient() = 0;
  virtual CallSession& call() = 0;

  // Stores the state, tells the device pack and the carrier list.
  virtual void SetCallState(int state) = 0;

  // A failed gatekeeper is replaced before the next dial.
  virtual bool GatekeeperFailed(GatekeeperKind kind) = 0;
  virtual void MarkGatekeeperFailed(GatekeeperKind kind) = 0;
  virtual void SwitchGatekeeper(GatekeeperKind kind, bool next) = 0;

  virtual void NotifyDevicePack(int status) = 0;

  // The signed-in account: its user ID, and whether `password` is its password.
  virtual std::string AccountUserId() = 0;
  virtual std::string AccountPassword() = 0;

  // The engine's statistics of the last call (kCallStatisticsWords words), emptied after
  // each call report.
  virtual const std::uint32_t* CallStatisticsWords() = 0;
  virtual void EmptyCallStatistics() = 0;
};

}  // namespace qv
