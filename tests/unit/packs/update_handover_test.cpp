// Replacing the updater on real files, and the copy that follows only a replacement now.
#include "packs/update_handover.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/profile.h"

namespace qv {
namespace {

// The tests run the updater replacement on real files in a temporary install folder and compare
// contents afterwards. ReplaceFile is called directly for its result codes. HandOverUpdaterFiles
// instead takes the updater folder and the pending replacement from the Profile, so a test stores
// these first and then calls it. StartUpdaterIfAsked gets a lambda that records the path in place
// of starting a program.
void Write(const QString& path, const QByteArray& content) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
}

// An unreadable file gives a marker text, so a file that has vanished is not mistaken for an empty
// one.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class UpdateHandoverTest : public ::testing::Test {
 protected:
  QTemporaryDir temp;
  QString install = temp.filePath("install");
  CredentialProtection::Key key{};
  ProfileStore store{temp.filePath("m").toStdString(), temp.filePath("u").toStdString()};
  CredentialProtection protection{key};
  Profile profile{store, protection};
  // The updater and its copy start with different contents, so each check shows which file was
  // written and from which source.
  void SetUp() override {
    QDir().mkpath(install);
    Write(install + "/qvkestu", "old updater");
    Write(install + "/qvkestu2", "old copy");
    profile.SetUpdaterPath(install.toStdString());
  }
};

TEST_F(UpdateHandoverTest, ReplaceFileResults) {
  const QString source = temp.filePath("new");
  EXPECT_EQ(ReplaceFile(source.toStdString(), (install + "/qvkestu").toStdString()),
            kReplaceSourceMissing);
  Write(source, "new updater");
  EXPECT_EQ(ReplaceFile(source.toStdString(), (install + "/qvkestu").toStdString()), kReplacedNow);
  EXPECT_EQ(Read(install + "/qvkestu"), "new updater");
  EXPECT_FALSE(QFile::exists(source));

  Write(source, "newer");
  // The target's folder does not exist, so the move fails and the source has to stay where it was.
  EXPECT_EQ(ReplaceFile(source.toStdString(), (temp.filePath("no/such/folder/x")).toStdString()),
            kReplaceFailed);
  EXPECT_TRUE(QFile::exists(source));  // nothing lost
}

TEST_F(UpdateHandoverTest, RefusedMoveIsScheduledOnlyWhenTheRetryIsKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  const QString source = temp.filePath("new");
  Write(source, "new updater");
  // Without write permission on the folder no entry in it can be replaced, whatever the
  // permissions of the file itself.
  QFile::setPermissions(install, QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_EQ(ReplaceFile(source.toStdString(), (install + "/qvkestu").toStdString()),
            kReplaceFailed);
  // The same refused move counts as scheduled once the callback returns true.
  EXPECT_EQ(ReplaceFile(source.toStdString(), (install + "/qvkestu").toStdString(),
                        [] { return true; }),
            kReplaceScheduled);
  // Deleting entries needs write permission on their folder, so it is given back before the
  // temporary folder is cleaned up.
  QFile::setPermissions(install, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(UpdateHandoverTest, NoReplacementRefreshesTheCopy) {
  HandOverUpdaterFiles(profile);
  EXPECT_EQ(Read(install + "/qvkestu2"), "old updater");
}

TEST_F(UpdateHandoverTest, MissingReplacementLeavesTheCopyAlone) {
  profile.SetReplaceFile(temp.filePath("gone").toStdString());
  HandOverUpdaterFiles(profile);
  EXPECT_EQ(Read(install + "/qvkestu2"), "old copy");
  std::string left;
  EXPECT_EQ(profile.TakeReplaceFile(left), 0);  // taken, not kept
}

TEST_F(UpdateHandoverTest, ReplacementThenCopy) {
  Write(temp.filePath("new"), "new updater");
  profile.SetReplaceFile(temp.filePath("new").toStdString());
  HandOverUpdaterFiles(profile);
  EXPECT_EQ(Read(install + "/qvkestu"), "new updater");
  // The copy holds the new content, so it was made after the replacement, not before.
  EXPECT_EQ(Read(install + "/qvkestu2"), "new updater");
  EXPECT_FALSE(QFile::exists(temp.filePath("new")));
}

TEST_F(UpdateHandoverTest, WithoutUpdaterPathNothingMoves) {
  profile.SetUpdaterPath("");
  Write(temp.filePath("new"), "new updater");
  profile.SetReplaceFile(temp.filePath("new").toStdString());
  HandOverUpdaterFiles(profile);
  EXPECT_TRUE(QFile::exists(temp.filePath("new")));
  EXPECT_EQ(Read(install + "/qvkestu"), "old updater");
}

TEST_F(UpdateHandoverTest, UpdaterStartsOnlyFor999) {
  std::vector<std::string> started;
  auto start = [&](const std::string& p) { started.push_back(p); return true; };
  profile.SetNewVersion(1);
  StartUpdaterIfAsked(profile, start);
  EXPECT_TRUE(started.empty());
  profile.SetNewVersion(999);
  StartUpdaterIfAsked(profile, start);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], install.toStdString() + "/qvkestu");
  // With 999 still set, an empty updater path alone is enough to prevent a second start.
  profile.SetUpdaterPath("");
  StartUpdaterIfAsked(profile, start);
  EXPECT_EQ(started.size(), 1u);
}

}  // namespace
}  // namespace qv
