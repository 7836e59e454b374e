// region_calling_codes.h  the regions and their calling codes, from a table written at build
// time out of libphonenumber: the program needs neither the library nor its metadata.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qv {

struct RegionCallingCode {
  std::string_view region;  // ISO 3166 region code, "US"
  int callingCode;          // 1
  bool mainRegion;          // the region the code belongs to first ("US" for 1, not "CA")
};

// Every region libphonenumber knows, in region-code order.
std::span<const RegionCallingCode> RegionCallingCodes();
// The calling code of a region code ("US" -> 1, "GB" -> 44); 0 when unknown.
int CallingCodeOfRegion(const std::string& region);

}  // namespace qv
