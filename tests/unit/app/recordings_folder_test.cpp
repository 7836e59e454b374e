// Where recordings go: beside the engine, or in the user's own folder as the desktop's
// user-dirs settings name it.
#include "app/recordings_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "calling/ctarq_wrapper.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Each test gets a throwaway home: SetUp points HOME and XDG_CONFIG_HOME into a temporary folder
// before RecordingsFolder looks there, and TearDown writes the saved values back because the
// environment belongs to the whole process. UserDirs writes the settings file and decides which of
// the folders it names exist. The profile keeps its files in a second temporary folder, away from
// that home.
class RecordingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME")};
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toUtf8());
    QDir().mkpath(home_.path() + "/.config");
  }
  void TearDown() override {
    qputenv("HOME", saved_.first);
    qputenv("XDG_CONFIG_HOME", saved_.second);
  }
  // user-dirs.dirs naming Tunes and Papers; `music` and `documents` say which exist.
  void UserDirs(bool music, bool documents) {
    QFile dirs(home_.path() + "/.config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dirs.write("XDG_MUSIC_DIR=\"$HOME/Tunes\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    dirs.close();
    // Both go first because one test calls this repeatedly on the same home: Tunes left from an
    // earlier case would hide the choice of Papers in the third.
    QDir(home_.path() + "/Tunes").removeRecursively();
    QDir(home_.path() + "/Papers").removeRecursively();
    if (music) QDir().mkpath(home_.path() + "/Tunes");
    if (documents) QDir().mkpath(home_.path() + "/Papers");
  }

  QTemporaryDir home_;
  QTemporaryDir config_;
  std::pair<QByteArray, QByteArray> saved_;
  CredentialProtection::Key key_{};
  // Members are built in declaration order, so config_ must precede store, and store and
  // protection must precede profile.
  ProfileStore store{config_.filePath("m").toStdString(), config_.filePath("u").toStdString()};
  CredentialProtection protection{key_};
  Profile profile{store, protection};
};

TEST_F(RecordingsFolderTest, BesideTheEngineUnlessTheInstallIsTheUsersOwn) {
  EXPECT_EQ(RecordingsFolder(profile),
            QDir::current().absoluteFilePath("data/engine/recordings").toStdString());
}

TEST_F(RecordingsFolderTest, AUserInstallRecordsIntoTheMusicOrDocumentsFolder) {
  struct Case {
    bool music, documents;
    const char* folder;
  };
  // Papers is chosen only when it exists and Tunes does not. With neither present the answer is
  // still Tunes, so the returned path need not exist yet.
  const Case cases[] = {{true, true, "Tunes"}, {true, false, "Tunes"}, {false, true, "Papers"},
                        {false, false, "Tunes"}};
  ASSERT_EQ(profile.SetRecordingsInUserFolder(1), 1);
  for (const Case& c : cases) {
    UserDirs(c.music, c.documents);
    EXPECT_EQ(RecordingsFolder(profile),
              (home_.path() + "/" + c.folder + "/QuorvinKestivane Recordings").toStdString())
        << c.music << c.documents;
  }
}

TEST_F(RecordingsFolderTest, WithoutUserDirsTheHomeFolderGetsAMusicFolder) {
  ASSERT_EQ(profile.SetRecordingsInUserFolder(1), 1);
  // No user-dirs.dirs was written into this fresh home, so nothing names a music folder.
  EXPECT_EQ(RecordingsFolder(profile),
            (home_.path() + "/Music/QuorvinKestivane Recordings").toStdString());
}

TEST_F(RecordingsFolderTest, TheEngineIsToldTheFolder) {
  const QByteArray saved = qgetenv(kRecordingsFolderVariable);
  TellEngineTheRecordingsFolder("/somewhere/with space");
  EXPECT_EQ(qgetenv(kRecordingsFolderVariable), "/somewhere/with space");
  qputenv(kRecordingsFolderVariable, saved);
}

}  // namespace
}  // namespace qv
