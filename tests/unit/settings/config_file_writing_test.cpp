// Protected data files written by the installation tools read back as the same text.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "service/config_file.h"
#include "service/host_list.h"

namespace qv {
namespace {

// A list of twenty hosts goes from XML text to protected lines, into a temporary file, and back
// through ReadConfigFile into a HostList whose names are then compared. The same file read with a
// key one bit away must yield nothing, and protection without a key must refuse to produce lines.
// The key follows a fixed formula, so it is the same in each run.
CredentialProtection::Key SomeKey() {
  CredentialProtection::Key key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(3 * i + 5);
  return key;
}

TEST(ConfigFileWriting, HostListRoundTripsThroughProtectedLines) {
  const CredentialProtection protection(SomeKey());
  std::string text = "<xml>";
  // Twenty hosts make about 1,680 characters, far beyond the 255 allowed for one line below.
  for (int i = 1; i <= 20; ++i)
    text += "<host><id>" + std::to_string(i) + "</id><name>host" + std::to_string(i) +
            ".example/path</name><cname>Host number " + std::to_string(i) + "</cname></host>";
  text += "</xml>";
  std::vector<std::string> lines;
  ASSERT_TRUE(ProtectConfigText(text, protection, lines));

  QTemporaryDir temp;
  const std::string path = temp.filePath("qvhost.cfg").toStdString();
  {
    std::ofstream file(path);
    file << "// comment lines are skipped\n";
    for (const auto& line : lines) {
      EXPECT_LE(line.size(), 255u);
      // The carriage return lands in the file too, so the reader has to cope with it.
      file << line << "\r\n";
    }
  }
  HostList hosts;
  ASSERT_EQ(ReadConfigFile(path, hosts, protection), 1);
  ASSERT_EQ(hosts.size(), 20u);
  EXPECT_EQ(hosts.hosts()[19].name, "host20.example/path");
  EXPECT_EQ(hosts.hosts()[0].displayName, "Host number 1");

  // Another installation's key reads nothing and leaves the record as it was.
  CredentialProtection::Key other = SomeKey();
  other[0] ^= 1;
  HostList untouched;
  EXPECT_EQ(ReadConfigFile(path, untouched, CredentialProtection(other)), 0);
  EXPECT_EQ(untouched.size(), 0u);
}

TEST(ConfigFileWriting, NoKeyNoLines) {
  std::vector<std::string> lines;
  EXPECT_FALSE(ProtectConfigText("<xml/>", CredentialProtection::Unavailable(), lines));
}

}  // namespace
}  // namespace qv
