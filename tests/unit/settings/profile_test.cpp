// Profile over real files in temporary folders: defaults, scopes, special accessors.
#include "settings/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace qv {
namespace {

// A Profile works here on real files below a temporary folder, with one folder for the machine
// scope and one for the user scope. The tests write through the profile and then look at the
// result from three sides: the matching accessor, the raw value in the store, and the files on
// disk. Some make the machine scope unusable first to see where values go. The fixed key lets
// protected credentials be opened again within a test, and a new folder per test keeps stored
// values from leaking into the next one.
CredentialProtection::Key TestKey() {
  CredentialProtection::Key key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i * 7 + 1);
  return key;
}

class ProfileTest : public ::testing::Test {
 protected:
  // Members are built in this order and each later one leans on earlier ones: the paths on the
  // folder, the store on the paths, the profile on the store and the protection. Moving one up
  // would use a member before it exists.
  QTemporaryDir temp;
  std::string machine = temp.filePath("machine").toStdString();
  std::string user = temp.filePath("user").toStdString();
  ProfileStore store{machine, user};
  CredentialProtection protection{TestKey()};
  Profile profile{store, protection};

  // A machine store this account cannot create: a plain file stands where its folder would be.
  void DenyMachineScope() {
    QFile blocker(QString::fromStdString(machine));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
};

TEST_F(ProfileTest, EmptyStoreGivesEveryDefault) {
  // Rows are matched by position with the expected numbers below, so a new row needs its number at
  // the same index there.
  const std::pair<const char*, std::function<int()>> numbers[] = {
      {"RTP PORT", [&] { return profile.GetRtpPort(); }},
      {"ORG NETWORK TYPE", [&] { return profile.GetOrgNetworkType(); }},
      {"REDIAL COUNT", [&] { return profile.GetRedialCount(); }},
      {"UPDATE RULE", [&] { return profile.GetUpdateRule(); }},
      {"CODEC", [&] { return profile.GetCodec(); }},
      {"ASK PASSWORD", [&] { return profile.GetAskPassword(); }},
      {"NETWORK DETECT", [&] { return profile.GetNetworkDetect(); }},
      {"PROXY TYPE", [&] { return profile.GetProxyType(); }},
      {"USE INET", [&] { return profile.GetUseInet(); }},
      {"FIRST INSTALLATION", [&] { return profile.GetFirstInstallation(); }},
  };
  const int expected[] = {51200, -1, 10, 2, 5, 1, 1, 1, 1, 0};
  for (std::size_t i = 0; i < std::size(numbers); ++i)
    EXPECT_EQ(numbers[i].second(), expected[i]) << numbers[i].first;

  std::string text;
  // False means that nothing was stored, even though the text then holds the default. Callers who
  // only want a usable value can ignore the result.
  EXPECT_FALSE(profile.GetSkin(text));
  EXPECT_EQ(text, "quorvingreen");
  EXPECT_FALSE(profile.GetLangId(text, 11));
  EXPECT_EQ(text, "0409");
  EXPECT_FALSE(profile.GetProxyPort(text));
  EXPECT_EQ(text, "1080");
  std::string u = "keep", p = "keep";
  EXPECT_EQ(profile.GetCredentials(u, p), 0);
  EXPECT_EQ(u, "keep");  // a failed credential read leaves the caller's buffers alone
}

TEST_F(ProfileTest, ValuesRoundTripAndLiveInTheirScope) {
  EXPECT_EQ(profile.SetRtpPort(40000), 1);
  EXPECT_EQ(profile.SetOrgNetworkType(-1), 1);
  EXPECT_EQ(profile.SetSkin("bluephone"), 1);
  EXPECT_EQ(profile.SetRedialCount(3), 1);
  EXPECT_EQ(profile.GetRtpPort(), 40000);
  EXPECT_EQ(profile.GetOrgNetworkType(), -1);
  std::string text;
  EXPECT_TRUE(profile.GetSkin(text));
  EXPECT_EQ(text, "bluephone");
  EXPECT_EQ(profile.GetRedialCount(), 3);

  const std::string programFile = "/Quorvin Communications/QuorvinKestivane.conf";
  EXPECT_TRUE(QFile::exists(QString::fromStdString(machine + programFile)));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(user + programFile)));
  // "REDIAL COUNT" is a user value: the machine file must not hold it.
  ProfileStore machineOnly(machine, temp.filePath("elsewhere").toStdString());
  // This store shares the machine folder but has an empty user folder. The default 10 instead of
  // the 3 written above shows that the value was not in the machine file.
  EXPECT_EQ(Profile(machineOnly, protection).GetRedialCount(), 10);
}

TEST_F(ProfileTest, UserProfileIsReadableByItsUserOnly) {
  // This is a user value, so writing it creates the user file whose mode is checked next.
  ASSERT_EQ(profile.SetRememberPassword(1), 1);
  struct stat info {};
  const std::string file = user + "/Quorvin Communications/QuorvinKestivane.conf";
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions: 0600 is read and write for the
  // owner and nothing for group and others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ProfileTest, DeniedMachineScopeWorksInUserScope) {
  DenyMachineScope();
  // These are machine values, yet the write still reports success because it falls back to the
  // user folder.
  EXPECT_EQ(profile.SetSkin("night"), 1);
  EXPECT_EQ(profile.SetDialRetry(2), 1);
  std::string text;
  EXPECT_TRUE(profile.GetSkin(text));
  EXPECT_EQ(text, "night");
  EXPECT_EQ(profile.GetDialRetry(), 2);
  EXPECT_TRUE(QFile::exists(
      QString::fromStdString(user + "/Quorvin Communications/QuorvinKestivane.conf")));
}

TEST_F(ProfileTest, MachineValuesAreNotSeenOnceMachineScopeRefuses) {
  ASSERT_EQ(profile.SetDialRetry(2), 1);
  // Root could still write to a file with mode 0444, so the refusal this test depends on would not
  // happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root is never refused by file modes";
  const std::string folder = machine + "/Quorvin Communications";
  ::chmod((folder + "/QuorvinKestivane.conf").c_str(), 0444);
  // The file can still be read at mode 0444, but the 2 in it is not returned: a machine scope that
  // refuses writing is left out for reading as well, and the default 0 comes back.
  EXPECT_EQ(profile.GetDialRetry(), 0);
  ::chmod((folder + "/QuorvinKestivane.conf").c_str(), 0644);
}

TEST_F(ProfileTest, TextLongerThanTheBufferReadsAsAbsent) {
  ASSERT_EQ(profile.SetProductName(std::string(30, 'x')), 1);
  std::string text;
  EXPECT_FALSE(profile.GetProductName(text, 30));  // 30 characters need 31 bytes
  // The text is emptied rather than cut to 29 characters, so a caller never gets part of a name.
  EXPECT_EQ(text, "");
  EXPECT_TRUE(profile.GetProductName(text, 31));
}

TEST_F(ProfileTest, CountryCodeZeroReadsEmpty) {
  ASSERT_EQ(profile.SetCountryCodeText("0"), 1);
  std::string code = "x";
  // The result is still true, because a value is stored; only its text is turned into an empty
  // one.
  EXPECT_TRUE(profile.GetCountryCode(code));
  EXPECT_EQ(code, "");
  ASSERT_EQ(profile.SetCountryCodeText("44"), 1);
  EXPECT_TRUE(profile.GetCountryCode(code));
  EXPECT_EQ(code, "44");
}

TEST_F(ProfileTest, ReplaceFileIsTakenOnce) {
  ASSERT_EQ(profile.SetReplaceFile("/opt/qv/qvkestu.new"), 1);
  std::string path;
  EXPECT_EQ(profile.TakeReplaceFile(path), 1);
  EXPECT_EQ(path, "/opt/qv/qvkestu.new");
  // The first call removed the stored path, so the second finds none and also clears the path left
  // in the caller's string.
  EXPECT_EQ(profile.TakeReplaceFile(path), 0);
  EXPECT_EQ(path, "");
}

TEST_F(ProfileTest, FirstInstallationOnceAndOldLogOnEntryRemoved) {
  // Both entries stand side by side under the same key, the old one under its own value name, so
  // the test can tell whether the check removes just that one.
  ASSERT_EQ(store.WriteText(Root::Machine, kRunKey, kOldRunValueName, "/old/qvkestu /wait"), 1);
  ASSERT_EQ(profile.SetRunAtStartup(), 1);
  EXPECT_EQ(profile.CheckFirstInstallation(), 1);
  EXPECT_EQ(profile.CheckFirstInstallation(), 0);
  std::string command;
  // The default passed in is empty, so a length of 0 shows that the old entry is gone.
  EXPECT_EQ(store.ReadText(Root::Machine, kRunKey, kOldRunValueName, "", command, 260), 0u);
  EXPECT_EQ(profile.IsRunAtStartup(), 1);  // the one-word entry is not the old one
}

TEST_F(ProfileTest, RunAtStartupIsAnAutostartEntry) {
  EXPECT_EQ(profile.IsRunAtStartup(), 0);
  ASSERT_EQ(profile.SetRunAtStartup(), 1);
  std::string command;
  store.ReadText(Root::Machine, kRunKey, kRunValueName, "", command, 260);
  // With no updater path stored, the command is built from the current directory. The expected
  // text has no quotes, so it holds for a directory without blanks.
  EXPECT_EQ(command, QDir::currentPath().toStdString() + "/qvkestu /wait");
  // A value under the run key is kept as a desktop entry in the autostart folder, not in the
  // program's settings file.
  EXPECT_TRUE(QFile::exists(QString::fromStdString(machine + "/autostart/QuorvinKestivane.desktop")));

  ASSERT_EQ(profile.SetUpdaterPath("/opt/Quorvin Kestivane"), 1);
  ASSERT_EQ(profile.SetRunAtStartup(), 1);
  store.ReadText(Root::Machine, kRunKey, kRunValueName, "", command, 260);
  // The blank in the folder name brings in the quotes. They enclose the program path only, so
  // /wait stays a separate argument.
  EXPECT_EQ(command, "\"/opt/Quorvin Kestivane/qvkestu\" /wait");

  EXPECT_EQ(profile.ClearRunAtStartup(), 1);
  EXPECT_EQ(profile.IsRunAtStartup(), 0);
  // Clearing an entry that is already gone reports 0, not success.
  EXPECT_EQ(profile.ClearRunAtStartup(), 0);
}

TEST_F(ProfileTest, CredentialsAreStoredProtectedAndComeBack) {
  ASSERT_EQ(profile.SetCredentials("alice", "s3cret!"), 1);
  std::string raw;
  // Reading through the store goes round the profile's unprotecting, so raw is the text as it was
  // stored.
  store.ReadText(Root::User, kProgramKey, "PASSWORD", "", raw, 256);
  EXPECT_NE(raw.find_first_not_of("0123456789abcdef"), 0u);
  EXPECT_EQ(raw.find("s3cret"), std::string::npos);
  std::string u, p;
  EXPECT_EQ(profile.GetCredentials(u, p), 1);
  EXPECT_EQ(u, "alice");
  EXPECT_EQ(p, "s3cret!");
}

TEST_F(ProfileTest, CredentialLengthLimits) {
  const std::string user41(41, 'u');
  // 41 characters is the longest text the protection takes. Reading it back needs a buffer size
  // above that, hence the 64 here, while 21 fails below.
  ASSERT_EQ(profile.SetCredentials(user41, "pw"), 1);
  std::string u, p;
  EXPECT_EQ(profile.GetCredentials(u, p, 64), 1);
  EXPECT_EQ(u, user41);
  EXPECT_EQ(profile.GetCredentials(u, p, 21), 0);  // would not fit the sign-in field

  EXPECT_EQ(profile.SetCredentials(std::string(42, 'v'), "pw"), 0);
  EXPECT_EQ(profile.SetProxyCredentials("proxyuser", std::string(42, 'p')), 0);
  // The user ID was written before the password failed; the pair no longer reads.
  EXPECT_EQ(profile.GetProxyCredentials(u, p), 0);
}

TEST_F(ProfileTest, ProxyPasswordIsProtectedAndAbsentIsEmpty) {
  std::string text = "x";
  EXPECT_FALSE(profile.GetProxyPassword(text));
  // Unlike GetCredentials, which leaves the strings alone when it fails, this accessor empties the
  // text if no password is stored.
  EXPECT_EQ(text, "");
  ASSERT_EQ(profile.SetProxyPassword("socks pw"), 1);
  EXPECT_TRUE(profile.GetProxyPassword(text));
  EXPECT_EQ(text, "socks pw");
}

TEST_F(ProfileTest, UserNumberUsesTheNameItIsGiven) {
  // The name holds slashes and dots on purpose: it has to be used as one whole name, and 0 stands
  // for a user without a number.
  EXPECT_EQ(profile.GetUserNumber("alice/../x"), 0);
  ASSERT_EQ(profile.SetUserNumber("alice/../x", 17), 1);
  EXPECT_EQ(profile.GetUserNumber("alice/../x"), 17);
  EXPECT_EQ(profile.GetUserNumber("alice"), 0);
}

TEST_F(ProfileTest, AddressBookListEndsAtFirstIncompleteEntry) {
  // An entry is complete when it has a command under the program key and a display name under the
  // address key, both with the same value name. Entry 0 has no number in that name, entry 1 ends
  // in "1".
  store.WriteText(Root::Machine, kProgramKey, "ADDRESS BOOK", "/usr/bin/contacts");
  store.WriteText(Root::Machine, kAddressKey, "ADDRESS BOOK", "Contacts");
  store.WriteText(Root::Machine, kProgramKey, "ADDRESS BOOK1", "/usr/bin/other --x");
  std::string name, command;
  EXPECT_EQ(profile.GetAddressBookEntry(0, name, command), 1);
  EXPECT_EQ(name, "Contacts");
  EXPECT_EQ(command, "/usr/bin/contacts");
  EXPECT_EQ(profile.GetAddressBookEntry(1, name, command), 0);  // no display name
  EXPECT_EQ(profile.GetAddressBookEntry(2, name, command), 0);
}

}  // namespace
}  // namespace qv
