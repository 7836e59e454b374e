// Values reached by stored name land in the same place the named accessors read.
#include "settings/profile_by_name.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace qv {
namespace {

// Values are written by their stored names and read back through the named accessors of Profile,
// and the other way round, so both routes must agree on place and format. The fixture gives each
// test its own store in a temporary folder with a machine and a user part. It works without a
// protection key, because no credential is stored here.
class ProfileByNameTest : public ::testing::Test {
 protected:
  // The order of these members matters: the store takes its paths from the folder, and the profile
  // is built on the store.
  QTemporaryDir temp;
  ProfileStore store{temp.filePath("machine").toStdString(), temp.filePath("user").toStdString()};
  Profile profile{store, CredentialProtection::Unavailable()};
};

TEST_F(ProfileByNameTest, SetsWhatTheAccessorsRead) {
  EXPECT_EQ(SetProfileValueByName(profile, "SERVICE HTTPS PORT", "8443"), NamedValueResult::Done);
  EXPECT_EQ(SetProfileValueByName(profile, "HOSTNAME", "127.0.0.1"), NamedValueResult::Done);
  EXPECT_EQ(SetProfileValueByName(profile, "ORG NETWORK TYPE", "-1"), NamedValueResult::Done);
  EXPECT_EQ(profile.GetServiceHttpsPort(), 8443);
  EXPECT_EQ(profile.GetOrgNetworkType(), -1);
  std::string host;
  EXPECT_TRUE(profile.GetHostname(host));
  EXPECT_EQ(host, "127.0.0.1");
}

TEST_F(ProfileByNameTest, RefusesWhatIsNotAValueOrNotANumber) {
  // The last row is a well-formed number, but 99999999999 is above 2147483647, the largest 32-bit
  // int, so it is refused like text.
  const struct {
    const char* name;
    const char* value;
    NamedValueResult result;
  } cases[] = {
      {"NO SUCH VALUE", "1", NamedValueResult::UnknownName},
      {"hostname", "x", NamedValueResult::UnknownName},  // names are exact
      {"RTP PORT", "", NamedValueResult::NotANumber},
      {"RTP PORT", "12x", NamedValueResult::NotANumber},
      {"RTP PORT", "99999999999", NamedValueResult::NotANumber},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SetProfileValueByName(profile, c.name, c.value), c.result) << c.name << "=" << c.value;
  EXPECT_EQ(profile.GetRtpPort(), 51200);  // nothing was written
}

TEST_F(ProfileByNameTest, GetsDefaultsAndStoredValues) {
  std::string value;
  EXPECT_EQ(GetProfileValueByName(profile, "SKIN", value), NamedValueResult::Done);
  EXPECT_EQ(value, "quorvingreen");
  profile.SetRtpPort(40000);
  EXPECT_EQ(GetProfileValueByName(profile, "RTP PORT", value), NamedValueResult::Done);
  EXPECT_EQ(value, "40000");
  // The password has no entry among the names, so it cannot be fetched this way.
  EXPECT_EQ(GetProfileValueByName(profile, "PASSWORD", value), NamedValueResult::UnknownName);
}

}  // namespace
}  // namespace qv
