// tel_link.cpp  libphonenumber knows every calling code and reads RFC 3966 itself.
#include "tel_link.h"

#include <phonenumbers/phonenumberutil.h>

#include <algorithm>
#include <cctype>

namespace qvctl {

// Checks the scheme and the leading plus itself, then leaves the split to the library:
// "tel:+44-20-7946-0958" gives "44" and "2079460958".
std::optional<TelDestination> SplitTelLink(std::string_view link, std::string& reason) {
  constexpr std::string_view kScheme = "tel:";
  // Lowered for the comparison only, so "TEL:" passes too. A link shorter than the scheme gives a
  // shorter piece and is refused, so the substr below stays in range.
  std::string lowered(link.substr(0, kScheme.size()));
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lowered != kScheme) {
    reason = "not a tel: link";
    return std::nullopt;
  }
  std::string rest(link.substr(kScheme.size()));
  // Browsers hand links over percent-encoded; blanks are the only escapes numbers carry.
  for (std::size_t at; (at = rest.find("%20")) != std::string::npos;) rest.replace(at, 3, "-");
  // The length is measured after the blanks are replaced, and includes the plus, separators and
  // parameters.
  if (rest.empty() || rest[0] != '+' || rest.size() > 64) {
    reason = "only global numbers (tel:+CODE...) say which country to call";
    return std::nullopt;
  }

  using i18n::phonenumbers::PhoneNumber;
  using i18n::phonenumbers::PhoneNumberUtil;
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  PhoneNumber parsed;
  // "ZZ" is the library's unknown region: it supplies no default country, so the code must come
  // from the number itself.
  if (util.Parse("tel:" + rest, "ZZ", &parsed) != PhoneNumberUtil::NO_PARSING_ERROR ||
      parsed.country_code() <= 0) {
    reason = "not a telephone number: " + std::string(link);
    return std::nullopt;
  }
  TelDestination destination;
  destination.countryCode = std::to_string(parsed.country_code());
  util.GetNationalSignificantNumber(parsed, &destination.number);
  // Upholds the digits-only promise of TelDestination, whatever the parser let through.
  if (destination.number.empty() ||
      !std::all_of(destination.number.begin(), destination.number.end(),
                   [](unsigned char c) { return std::isdigit(c); })) {
    reason = "not a telephone number: " + std::string(link);
    return std::nullopt;
  }
  return destination;
}

}  // namespace qvctl
