// country_table_source.cpp  the build's regions (from libphonenumber) with their ICU display
// names.
#include "calling/country_table_source.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "calling/region_calling_codes.h"

namespace qv {
namespace {

constexpr const char* kFallbackLocale = "en";
constexpr const char* kDefaultCallingCode = "1";
constexpr std::uint32_t kSharedCodeFactor = 1000;

// Eight digits are 32 bits, so the value fits the language id. Checking each character also
// refuses signs, blanks and a "0x" prefix, which strtoul would accept.
bool IsHexText(const std::string& text) {
  return !text.empty() && text.size() <= 8 &&
         std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

// ICU answers an unknown region with the region code itself: such a region has no name.
std::string RegionName(const std::string& region, const icu::Locale& displayLocale) {
  icu::UnicodeString name;
  icu::Locale("", region.c_str()).getDisplayCountry(displayLocale, name);
  std::string text;
  name.toUTF8String(text);
  return text == region ? std::string() : text;
}

}  // namespace

std::string DisplayLocaleForLangId(const std::string& langId) {
  if (!IsHexText(langId)) return kFallbackLocale;
  auto lcid = static_cast<std::uint32_t>(std::strtoul(langId.c_str(), nullptr, 16));
  char locale[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uloc_getLocaleForLCID(lcid, locale, sizeof locale, &status);
  // ICU reports a result that exactly fills the buffer as a warning, not a failure. Such text has
  // no terminator, and building a string from it would read past the array.
  if (U_FAILURE(status) || length <= 0 || status == U_STRING_NOT_TERMINATED_WARNING) {
    return kFallbackLocale;
  }
  return locale;
}

std::string CallingCodeForLocale(const std::string& localeName) {
  if (localeName.empty() || localeName == "C" || localeName.starts_with("C.") ||
      localeName == "POSIX") {
    return kDefaultCallingCode;
  }
  icu::Locale locale(localeName.c_str());
  if (locale.isBogus()) return kDefaultCallingCode;
  std::string region = locale.getCountry();
  if (region.empty()) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale likely = locale;
    likely.addLikelySubtags(status);
    if (U_SUCCESS(status)) region = likely.getCountry();
  }
  if (region.empty()) return kDefaultCallingCode;
  const int code = CallingCodeOfRegion(region);
  return code > 0 ? std::to_string(code) : kDefaultCallingCode;
}

std::string UserLocaleCallingCode() {
  // ICU reads the environment the POSIX way (LC_ALL, LC_MESSAGES, LANG) and answers the C
  // locale as en_US_POSIX.
  return CallingCodeForLocale(icu::Locale::getDefault().getName());
}

std::vector<CountryEntry> ReadSystemCountries(const std::string& langId) {
  icu::Locale displayLocale(DisplayLocaleForLangId(langId).c_str());

  std::map<std::uint32_t, CountryEntry> byIdentifier;
  std::map<int, std::uint32_t> sharedCount;  // calling code -> regions numbered so far
  for (const RegionCallingCode& row : RegionCallingCodes()) {  // sorted by region code
    const auto callingCode = static_cast<std::uint32_t>(row.callingCode);
    std::uint32_t identifier = row.mainRegion
                                   ? callingCode
                                   : callingCode * kSharedCodeFactor + ++sharedCount[row.callingCode];
    std::string name = RegionName(std::string(row.region), displayLocale);
    if (name.empty()) continue;
    byIdentifier[identifier] = {std::to_string(identifier), callingCode, std::move(name)};
  }

  std::vector<CountryEntry> countries;
  countries.reserve(byIdentifier.size());
  for (auto& [identifier, entry] : byIdentifier) countries.push_back(std::move(entry));
  return countries;
}

}  // namespace qv
