// voice_engine_events.h  the engine's event callback and the process-wide values it and
// the engine set-up fill: call statistics, device names, the audio device check.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calling/ctarq_wrapper.h"

namespace qv {

using CallStatisticsRecord = std::array<std::uint32_t, kCallStatisticsWords>;

// Runs on the engine's threads. Without a main window only trace text (event 3) is
// handled; otherwise events 1, 2, 5, 6, 7 are posted as 0x500, 0x600, 0x900, 0xa00, 0xb00
// and event 4's 26 words (and event 5's caller number) are copied before returning.
// Never throws.
void OnEngineEvent(std::uint32_t event, std::uint32_t value1, std::uintptr_t value2);

// The number of the last caller offered by event 5 (its value 2, copied at once).
std::string IncomingCallerNumber();
void SetIncomingCallerNumber(const std::string& number);

// `CallStatistics`: the last copy of event 4.
CallStatisticsRecord CallStatisticsCopy();
void ClearCallStatistics();

// `PlayDeviceName`, `RecordDeviceName`, `AudioDeviceCheckResult` (sent with the client
// information request).
std::string PlayDeviceName();
std::string RecordDeviceName();
std::uint32_t AudioDeviceCheckResult();
void SetAudioDeviceFacts(const std::string& playName, const std::string& recordName,
                         std::uint32_t checkResult);

}  // namespace qv
