// call_statistics_record.cpp  lays the values out in the record's fixed places.
#include "call_statistics_record.h"

#include <cstring>

namespace qv::engine {
namespace {
// Packs call figures into a fixed record of 32-bit words, ten numbers followed by two text areas
// addressed by byte offset, and grades signal quality from loss and jitter. The number starts at
// byte 82, in the middle of word 20, so the texts are placed by bytes and not by words.
constexpr std::size_t kCodecTextOffset = 40;
constexpr std::size_t kCodecTextSize = 42;
constexpr std::size_t kNumberOffset = 82;
constexpr std::size_t kNumberSize = 22;
static_assert(kNumberOffset + kNumberSize == kStatisticsWords * 4);

void PutText(unsigned char* bytes, std::size_t offset, std::size_t size, const std::string& text) {
  std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(bytes + offset, text.data(), length);
  bytes[offset + length] = 0;
}
}  // namespace

void EncodeCallStatistics(const CallStatisticsValues& values,
                          std::uint32_t (&words)[kStatisticsWords]) {
  // Clearing first leaves zeros behind short texts, since PutText writes just the text and one
  // terminator.
  std::memset(words, 0, sizeof words);
  words[0] = values.durationSeconds;
  words[1] = values.payloadType;
  words[2] = values.packetsReceived;
  words[3] = values.packetsLost;
  words[4] = values.packetsLate;
  words[5] = values.packetsSent;
  words[6] = values.jitterMs;
  words[7] = values.rtcpReceived;
  words[8] = values.stage;
  words[9] = values.route;
  auto* bytes = reinterpret_cast<unsigned char*>(words);
  PutText(bytes, kCodecTextOffset, kCodecTextSize, values.codecText);
  PutText(bytes, kNumberOffset, kNumberSize, values.number);
}

std::int32_t NetQualityFrom(double lossPercent, double jitterMs, bool mediaFlowing) {
  if (!mediaFlowing) return 0;
  // Both limits of a row must hold, so the worse figure decides: 2 percent loss with 50 ms jitter
  // gives 3.
  if (lossPercent < 1 && jitterMs < 20) return 5;
  if (lossPercent < 3 && jitterMs < 40) return 4;
  if (lossPercent < 6 && jitterMs < 80) return 3;
  if (lossPercent < 12 && jitterMs < 150) return 2;
  return 1;
}

}  // namespace qv::engine
