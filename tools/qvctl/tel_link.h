// tel_link.h  a "tel:" link (RFC 3966) as the country code and number a dial request takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qvctl {

struct TelDestination {
  std::string countryCode;  // "1", "44", ...
  std::string number;       // the national significant number, digits only
};

// Only global numbers ("tel:+...") name their country; anything else is refused with a
// reason. Visual separators and parameters such as ";ext=" are dropped.
std::optional<TelDestination> SplitTelLink(std::string_view link, std::string& reason);

}  // namespace qvctl
