// write_region_calling_codes.cpp  build tool: every region libphonenumber knows with its
// calling code, as C++ initialisers sorted by region code, for the program's start-up
// lookup (which then needs none of libphonenumber's metadata in memory).
#include <phonenumbers/phonenumberutil.h>

#include <cstdio>
#include <set>
#include <string>

int main() {
  using i18n::phonenumbers::PhoneNumberUtil;
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  std::set<std::string> regions;  // sorted by region code
  util.GetSupportedRegions(&regions);
  std::printf("// Written at build time from libphonenumber: region code, calling code.\n");
  int written = 0;
  for (const std::string& region : regions) {
    const int code = util.GetCountryCodeForRegion(region);
    if (code <= 0) continue;
    std::printf("{\"%s\", %d},\n", region.c_str(), code);
    ++written;
  }
  return written > 0 ? 0 : 1;
}
