// billing_header.h  the gateway's billing header on the 200 OK, and our call headers.
//
//   X-Qv-Billing: left=3600;product=100001;rate=500;route=2;orig="Demo";dest="+4420"
//
// Numbers are decimal; texts are quoted (a quote or backslash inside is escaped with a
// backslash) or run to the next ";". Unknown fields are ignored, missing ones stay 0/empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::engine {

inline constexpr const char* kBillingHeader = "X-Qv-Billing";
inline constexpr const char* kProductHeader = "X-Qv-Product";
inline constexpr const char* kRouteHeader = "X-Qv-Route";
inline constexpr const char* kModeHeader = "X-Qv-Mode";

struct BillingInfo {
  std::uint32_t secondsLeft = 0;
  std::uint32_t product = 0;
  std::uint32_t rate = 0;   // per minute, in the product's smallest unit
  std::uint32_t route = 0;  // the route the gateway took, 0 when it says none
  std::string origination;
  std::string destination;
};

// The parsed header; nothing for text that is not a billing header at all.
std::optional<BillingInfo> ParseBillingHeader(std::string_view value);

// Copies `text` into a buffer of `capacity` bytes, cut to fit and always terminated.
void CopyText(const std::string& text, char* out, std::size_t capacity);

}  // namespace qv::engine
