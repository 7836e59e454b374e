// skin_package_fuzzer.cpp  SkinPackage over arbitrary bytes: open, extract every member.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "skin/skin_description.h"
#include "skin/skin_package.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so any read past the end is caught.
  const std::vector<char> bytes(data, data + size);
  qv::SkinPackage package;
  package.OpenBytes(bytes.data(), bytes.size());

  // Records may all point at one huge member; a few are enough to reach every path.
  constexpr std::size_t kMembersTried = 8;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < package.MemberCount() && i < kMembersTried; ++i)
    names.push_back(package.Member(i).name);
  names.push_back("qvin_table.xml");

  for (const std::string& name : names) {
    const char* member = nullptr;
    std::size_t length = 0;
    if (!package.GetFile(name, member, length)) continue;
    if (length > qv::kMaxSkinMemberSize) __builtin_trap();
    unsigned sum = 0;
    for (std::size_t i = 0; i < length; ++i) sum += static_cast<unsigned char>(member[i]);
    if (name == "qvin_table.xml") {
      qv::SkinDescription description;
      description.ParseDescription(member, length);
    }
    (void)sum;
  }
  return 0;
}
