// write_region_calling_codes.cpp  build tool: every region libphonenumber knows with its
// calling code and whether it is the code's main region, as C++ initialisers sorted by
// region code: the program reads its countries from them and never loads libphonenumber
// and its metadata.
#include <phonenumbers/phonenumberutil.h>

#include <cstdio>
#include <set>
#include <string>

int main() {
  using i18n::phonenumbers::PhoneNumberUtil;
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  std::set<std::string> regions;  // sorted by region code
  util.GetSupportedRegions(&regions);
  std::printf("// Written at build time from libphonenumber: region code, calling code, main\n"
              "// region of the code.\n");
  int written = 0;
  for (const std::string& region : regions) {
    const int code = util.GetCountryCodeForRegion(region);
    if (code <= 0) continue;
    std::string owner;
    util.GetRegionCodeForCountryCode(code, &owner);
    std::printf("{\"%s\", %d, %s},\n", region.c_str(), code, region == owner ? "true" : "false");
    ++written;
  }
  return written > 0 ? 0 : 1;
}
