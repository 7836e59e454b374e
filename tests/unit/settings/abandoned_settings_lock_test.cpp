// A settings lock that a killed writer left empty holds up the next write no longer than a
// moment; a lock with an owner, or one that is just being taken, is left alone.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "settings/abandoned_settings_lock.h"
#include "settings/profile_store.h"

namespace qv {
namespace {

class AbandonedSettingsLockTest : public ::testing::Test {
 protected:
  QTemporaryDir temp;
  QString settingsFile = temp.filePath("user/Quorvin Communications/QuorvinKestivane.conf");
  QString lock = settingsFile + ".lock";

  void PutLock(const QByteArray& content, qint64 ageMs) {
    ASSERT_TRUE(QDir().mkpath(temp.filePath("user/Quorvin Communications")));
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addMSecs(-ageMs),
                                 QFileDevice::FileModificationTime));
  }
};

TEST_F(AbandonedSettingsLockTest, TheNextWriteGoesOnSoonAfterAKillLeftTheLockEmpty) {
  struct Case {
    const char* name;
    qint64 ageMs;
  };
  // Left long ago, and left just now by a writer killed a moment before this start.
  for (const Case& c : {Case{"old", 5000}, Case{"new", 0}}) {
    SCOPED_TRACE(c.name);
    PutLock({}, c.ageMs);
    const ProfileStore store(temp.filePath("machine").toStdString(),
                             temp.filePath("user").toStdString());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(store.WriteText(Root::User, kProgramKey, "PRODUCT", c.name), 1);
    // Qt on its own waits 30 s for such a lock to age.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    std::string read;
    store.ReadText(Root::User, kProgramKey, "PRODUCT", "", read, 100);
    EXPECT_EQ(read, c.name);
    EXPECT_FALSE(QFile::exists(lock));
  }
}

TEST_F(AbandonedSettingsLockTest, ALockWithAnOwnerStays) {
  PutLock("4242\nqvkestu\nsomehost\n", 5000);
  ClearAbandonedSettingsLock(settingsFile);
  EXPECT_TRUE(QFile::exists(lock));
}

TEST_F(AbandonedSettingsLockTest, ALockBeingTakenIsWaitedForAndLeftToItsOwner) {
  PutLock({}, 0);
  std::thread owner([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QFile file(lock);
    if (file.open(QIODevice::Append)) file.write("4242\nqvkestu\nsomehost\n");
  });
  ClearAbandonedSettingsLock(settingsFile);
  owner.join();
  EXPECT_TRUE(QFile::exists(lock));
}

TEST_F(AbandonedSettingsLockTest, NoLockIsNothingToDo) {
  ClearAbandonedSettingsLock(settingsFile);
  EXPECT_FALSE(QFile::exists(lock));
}

}  // namespace
}  // namespace qv
