// region_calling_codes.cpp  binary search in the build's region table.
#include "calling/region_calling_codes.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace qv {
namespace {

struct RegionCode {
  std::string_view region;
  int callingCode;
};

constexpr RegionCode kRegionCodes[] = {
#include "region_calling_codes.inc"
};

}  // namespace

int RegionCallingCode(const std::string& region) {
  const auto at = std::lower_bound(
      std::begin(kRegionCodes), std::end(kRegionCodes), std::string_view(region),
      [](const RegionCode& entry, std::string_view wanted) { return entry.region < wanted; });
  return at != std::end(kRegionCodes) && at->region == region ? at->callingCode : 0;
}

}  // namespace qv
