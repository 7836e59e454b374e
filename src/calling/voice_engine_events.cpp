// voice_engine_events.cpp  posting, never sending: the engine thread must not wait on the UI.
#include "calling/voice_engine_events.h"

#include <cstring>
#include <mutex>

#include "base/trace_log.h"
#include "platform/window_messages.h"

namespace qv {
namespace {

std::mutex g_valuesLock;
CallStatisticsRecord g_statistics{};
std::string g_playDeviceName;
std::string g_recordDeviceName;
std::uint32_t g_audioCheck = 0;
std::string g_incomingCaller;
constexpr std::size_t kCallerNumberMax = 64;

unsigned MessageFor(std::uint32_t event) {
  switch (event) {
    case kTarqEventCallStatus: return kMsgCallStatus;
    case kTarqEventCallError: return kMsgCallError;
    case kTarqEventIncomingCall: return kMsgIncomingCall;
    case kTarqEventHandsetKey: return kMsgHandsetKey;
    case kTarqEventVolumeChange: return kMsgVolumeChange;
    default: return 0;
  }
}

}  // namespace

void OnEngineEvent(std::uint32_t event, std::uint32_t value1, std::uintptr_t value2) {
  try {
    if (event == kTarqEventTrace) {
      if (value2) TraceLog(static_cast<int>(value1), "%s", reinterpret_cast<const char*>(value2));
      return;
    }
    if (!CurrentMainWindow()) return;  // only the sign-in dialog is up: dropped
    if (event == kTarqEventStatistics) {
      if (!value2) return;
      std::lock_guard guard(g_valuesLock);
      std::memcpy(g_statistics.data(), reinterpret_cast<const void*>(value2),
                  sizeof(g_statistics));
      return;
    }
    if (event == kTarqEventIncomingCall) {
      // Value 2 points to the caller's number only while the engine waits for us. The end
      // of an offer keeps the number: its message may still be queued behind this one.
      if (value1 == 1) {
        const char* text = reinterpret_cast<const char*>(value2);
        SetIncomingCallerNumber(text ? std::string(text, strnlen(text, kCallerNumberMax)) : "");
      }
      PostToMainWindow(kMsgIncomingCall, value1, 0);
      return;
    }
    if (const unsigned message = MessageFor(event)) {
      PostToMainWindow(message, value1, static_cast<std::intptr_t>(value2));
    }
  } catch (...) {
    // An engine thread must never see an exception of ours.
  }
}

CallStatisticsRecord CallStatisticsCopy() {
  std::lock_guard guard(g_valuesLock);
  return g_statistics;
}

void ClearCallStatistics() {
  std::lock_guard guard(g_valuesLock);
  g_statistics.fill(0);
}

std::string IncomingCallerNumber() {
  std::lock_guard guard(g_valuesLock);
  return g_incomingCaller;
}

void SetIncomingCallerNumber(const std::string& number) {
  std::lock_guard guard(g_valuesLock);
  g_incomingCaller = number;
}

std::string PlayDeviceName() {
  std::lock_guard guard(g_valuesLock);
  return g_playDeviceName;
}

std::string RecordDeviceName() {
  std::lock_guard guard(g_valuesLock);
  return g_recordDeviceName;
}

std::uint32_t AudioDeviceCheckResult() {
  std::lock_guard guard(g_valuesLock);
  return g_audioCheck;
}

void SetAudioDeviceFacts(const std::string& playName, const std::string& recordName,
                         std::uint32_t checkResult) {
  std::lock_guard guard(g_valuesLock);
  g_playDeviceName = playName;
  g_recordDeviceName = recordName;
  g_audioCheck = checkResult;
}

}  // namespace qv
