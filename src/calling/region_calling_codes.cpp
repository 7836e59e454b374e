// region_calling_codes.cpp  the build's region table and a binary search in it.
#include "calling/region_calling_codes.h"

#include <algorithm>
#include <iterator>

namespace qv {
namespace {

constexpr RegionCallingCode kRegionCodes[] = {
#include "region_calling_codes.inc"
};

}  // namespace

std::span<const RegionCallingCode> RegionCallingCodes() { return kRegionCodes; }

int CallingCodeOfRegion(const std::string& region) {
  const auto at = std::lower_bound(
      std::begin(kRegionCodes), std::end(kRegionCodes), std::string_view(region),
      [](const RegionCallingCode& entry, std::string_view wanted) { return entry.region < wanted; });
  return at != std::end(kRegionCodes) && at->region == region ? at->callingCode : 0;
}

}  // namespace qv
