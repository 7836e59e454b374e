// region_calling_codes.h  a region's calling code from a table written at build time out of
// libphonenumber: the start-up needs one code, not the library's whole metadata.
#pragma once

#include <string>

namespace qv {

// The calling code of an ISO 3166 region code ("US" -> 1, "GB" -> 44); 0 when unknown.
int RegionCallingCode(const std::string& region);

}  // namespace qv
