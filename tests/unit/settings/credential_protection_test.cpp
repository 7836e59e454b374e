// The protection: exact round trip, printable, deterministic, refuses damage and limits.
#include "settings/credential_protection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qv {
namespace {

// Text is protected, checked for its stored form, and unprotected again under keys built from a
// seed, so that equal seeds give equal keys and different seeds different ones. The tests fix the
// limits of both directions, show that a failure is reported as 0 rather than thrown, and finally
// load a key from an installation folder and compare it with one built in memory.
CredentialProtection::Key KeyOf(unsigned char seed) {
  CredentialProtection::Key key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(seed + i);
  return key;
}

TEST(CredentialProtection, RoundTripsEveryKindOfText) {
  const CredentialProtection protection(KeyOf(3));
  // The 41 characters are the longest text accepted, since 42 are refused further down. The others
  // bring in the empty text, bytes outside ASCII, and quotes and percent signs.
  const std::string texts[] = {"", "a", "alice", "pass word with blanks", std::string(41, 'z'),
                               "\xe9t\xe9", "%s%d\\\"'"};
  for (const std::string& text : texts) {
    std::string stored, back;
    ASSERT_EQ(protection.ProtectText(text, stored), 1) << text;
    EXPECT_LT(stored.size(), 256u);
    for (char c : stored) EXPECT_TRUE(std::isprint(static_cast<unsigned char>(c))) << stored;
    ASSERT_EQ(protection.UnprotectText(stored, back), 1) << text;
    EXPECT_EQ(back, text);
  }
}

TEST(CredentialProtection, SameTextSameFormUnderOneKeyOnly) {
  std::string a, b, c;
  CredentialProtection(KeyOf(1)).ProtectText("alice", a);
  CredentialProtection(KeyOf(1)).ProtectText("alice", b);
  CredentialProtection(KeyOf(2)).ProtectText("alice", c);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  std::string out;
  EXPECT_EQ(CredentialProtection(KeyOf(2)).UnprotectText(a, out), 0);
}

TEST(CredentialProtection, RefusesDamageAndLimits) {
  const CredentialProtection protection(KeyOf(9));
  std::string stored, out = "untouched";
  EXPECT_EQ(protection.ProtectText(std::string(42, 'x'), stored), 0);
  ASSERT_EQ(protection.ProtectText("secret", stored), 1);
  std::string flipped = stored;
  // The new last character differs whatever the old one was: '0' becomes '1' and anything else
  // becomes '0'.
  flipped[flipped.size() - 1] = flipped.back() == '0' ? '1' : '0';
  const std::string damaged[] = {flipped, stored.substr(1), "zz" + stored.substr(2), "",
                                 std::string(256, 'a'), stored + "0"};
  for (const std::string& form : damaged) EXPECT_EQ(protection.UnprotectText(form, out), 0) << form;
  EXPECT_EQ(out, "untouched");
}

TEST(CredentialProtection, KeyComesFromTheInstallation) {
  QTemporaryDir temp;
  EXPECT_FALSE(CredentialProtection::FromInstallation(temp.path().toStdString()));
  QDir(temp.path()).mkdir("data");
  QFile key(temp.filePath("data/protect.key"));
  ASSERT_TRUE(key.open(QIODevice::WriteOnly));
  // The file holds hex digits, two to a byte, so "aa" gives 0xaa. That is why the key filled with
  // 0xaa below opens what this one protected.
  key.write(QByteArray(64, 'a') + "\n");
  key.close();
  auto protection = CredentialProtection::FromInstallation(temp.path().toStdString());
  ASSERT_TRUE(protection);
  std::string stored, back;
  ASSERT_EQ(protection->ProtectText("bob", stored), 1);
  CredentialProtection::Key same;
  same.fill(0xaa);
  EXPECT_EQ(CredentialProtection(same).UnprotectText(stored, back), 1);
  EXPECT_EQ(back, "bob");
  std::string none;
  EXPECT_EQ(CredentialProtection::Unavailable().ProtectText("bob", none), 0);
}

}  // namespace
}  // namespace qv
