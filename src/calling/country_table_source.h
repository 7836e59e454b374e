// country_table_source.h  the countries of this system: calling codes from libphonenumber
// (through the build's table), names from ICU.
#pragma once

#include <string>
#include <vector>

#include "calling/country_table.h"

namespace qv {

// The ICU locale for a "LANGID" text (hexadecimal Windows language id, "0409" = en_US);
// "en" when the text is not one.
std::string DisplayLocaleForLangId(const std::string& langId);

// The calling code of a locale's region ("en_US" -> "1", "de_DE" -> "49", "fr" -> "33" by its
// likely region); "1" for the C and POSIX locales and for any locale without a known region.
std::string CallingCodeForLocale(const std::string& localeName);
// The same for the user's own locale (the environment's, as the program runs).
std::string UserLocaleCallingCode();

// Every region libphonenumber knows, named in the language of `langId`, in ascending order
// of identifier. The identifier of the region that owns a calling code is that code ("1"
// for the United States, "44" for the United Kingdom); the other regions sharing a code
// get code * 1000 + their place among them in region-code order.
std::vector<CountryEntry> ReadSystemCountries(const std::string& langId);

}  // namespace qv
