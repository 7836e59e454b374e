// call_statistics_record.h  the 26-word statistics record of engine event 4.
//
// Word  Meaning                                   Word   Meaning
//  0    call length in seconds                     7     RTCP reports received ("cng")
//  1    codec: RTP payload type number             8     stage reached: 1 dialing, 2 in
//  2    RTP packets received      (op1)                  progress, 3 connected, 4 media in
//  3    RTP packets lost          (op2)            9     route the gateway reported (op8)
//  4    packets late / discarded  (op3)           10-20  bytes 40..81: codec and transport
//  5    RTP packets sent          (op4)                  text (op7), e.g. "PCMU/8000 udp"
//  6    interarrival jitter in ms (op5)           20-25  bytes 82..103: the number dialled
#pragma once

#include <cstdint>
#include <string>

namespace qv::engine {

inline constexpr int kStatisticsWords = 26;

struct CallStatisticsValues {
  std::uint32_t durationSeconds = 0;
  std::uint32_t payloadType = 0;
  std::uint32_t packetsReceived = 0;
  std::uint32_t packetsLost = 0;
  std::uint32_t packetsLate = 0;
  std::uint32_t packetsSent = 0;
  std::uint32_t jitterMs = 0;
  std::uint32_t rtcpReceived = 0;
  std::uint32_t stage = 0;
  std::uint32_t route = 0;
  std::string codecText;
  std::string number;
};

// Fills `words` (all 26; texts cut to fit and terminated, the rest zero).
void EncodeCallStatistics(const CallStatisticsValues& values,
                          std::uint32_t (&words)[kStatisticsWords]);

// A signal-quality figure for the display: 0 (none) .. 5 (excellent), from loss and jitter.
std::int32_t NetQualityFrom(double lossPercent, double jitterMs, bool mediaFlowing);

}  // namespace qv::engine
