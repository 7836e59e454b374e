// sound_device_ids.cpp  numbers the cards range by range.
#include "sound_device_ids.h"

#include <algorithm>
#include <cctype>

namespace qv::engine {
namespace {
// Gives playback or recording devices their numbers by walking the card list once and counting up
// separately in three ranges. An ALSA card named USB Phone, a PulseAudio sink and a plain ALSA
// card get 100, 200 and 0. Numbers are not kept with the cards: a lookup runs the same assignment
// again, so it needs the list in the same order.
constexpr std::uint32_t kHandsetFirst = 100, kHandsetCount = 2;
constexpr std::uint32_t kServerFirst = 200, kServerCount = 20;
constexpr std::uint32_t kCardFirst = 0, kCardCount = 20;

bool NameSaysUsb(const std::string& name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("usb") != std::string::npos;
}
}  // namespace

std::vector<AssignedDevice> AssignDeviceIds(const std::vector<SoundCardInfo>& cards,
                                            SoundDirection direction) {
  std::vector<AssignedDevice> out;
  std::uint32_t handsets = 0, server = 0, plain = 0;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const SoundCardInfo& card = cards[i];
    if (!(direction == SoundDirection::Play ? card.canPlay : card.canRecord)) continue;
    // With both handset numbers taken, a third USB card falls through and is numbered by its
    // driver, from 200 or from 0.
    if (NameSaysUsb(card.name) && handsets < kHandsetCount) {
      out.push_back({kHandsetFirst + handsets++, i});
    } else if (card.driver == "PulseAudio") {
      // A sound server device beyond the twentieth is left out, not moved into the plain range.
      if (server < kServerCount) out.push_back({kServerFirst + server++, i});
    } else if (plain < kCardCount) {
      out.push_back({kCardFirst + plain++, i});
    }
  }
  return out;
}

std::string DeviceDisplayName(const SoundCardInfo& card) { return card.driver + ": " + card.name; }

std::optional<std::size_t> CardForDeviceId(const std::vector<SoundCardInfo>& cards,
                                           SoundDirection direction, std::uint32_t id) {
  for (const AssignedDevice& device : AssignDeviceIds(cards, direction)) {
    if (device.id == id) return device.card;
  }
  return std::nullopt;
}

}  // namespace qv::engine
