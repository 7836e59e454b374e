// Which names of an installer's notice are names inside a pack folder.
#include "packs/pack_file_name.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(PackFileNameTest, OnlyBareNamesWithTheExtension) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"usbhandset.so", true},   {"My Handset.so", true},  {".so", false},
      {"", false},               {"usbhandset", false},    {"usbhandset.so.1", false},
      {"../usbhandset.so", false}, {"/tmp/x.so", false},   {"sub/x.so", false},
      {"a\\b.so", false},        {".hidden.so", false},    {std::string("x\n.so"), false},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(IsPackFileName(name, ".so"), valid) << name;
  EXPECT_TRUE(IsPackFileName("green.qvz", ".qvz"));
  EXPECT_FALSE(IsPackFileName("green.so", ".qvz"));
}

}  // namespace
}  // namespace qv
