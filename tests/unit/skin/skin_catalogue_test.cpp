// skin_catalogue_test.cpp  packages in a temporary "image" folder, the profile on temp files.
#include "skin/skin_catalogue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/last_error_code.h"
#include "platform/window_messages.h"
#include "skin_test_support.h"

namespace qv {
namespace {

// Stands in for the main window: records the numbered messages it receives.
class MessageRecorder : public QObject {
 public:
  // Consumes every numbered window message and leaves other events to QObject.
  bool event(QEvent* e) override {
    if (e->type() != WindowMessageEvent::eventType()) return QObject::event(e);
    const auto* message = static_cast<WindowMessageEvent*>(e);
    // The numbers are copied because Qt deletes a posted event once it has been delivered.
    messages.push_back({message->message(), message->wParam(), message->lParam()});
    return true;
  }
  struct Received {
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  std::vector<Received> messages;
};

// Uses the application that already exists, or creates one on the first call. The static pointer
// is null when another owner made it, and then the existing instance is returned on each call.
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "skin_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  return app ? *app : *QCoreApplication::instance();
}

class SkinCatalogueTest : public testing::Test {
 protected:
  void SetUp() override {
    App();
    // The last error code is not tied to a catalogue, so a code left by an earlier test has to go.
    SetLastErrorCode("");
    QDir(QString::fromStdString(folder_.path())).mkpath("image");
    SetMainWindow(&window_);
  }
  void TearDown() override {
    // The main window is unset before window_ is destroyed, and the process catalogue goes while
    // store_ still exists.
    SetMainWindow(nullptr);
    DestroySkinCatalogue();
  }

  // The catalogue works from file names alone, so the content need not be a real package.
  void AddPackage(const std::string& fileName) {
    folder_.WriteFile("image/" + fileName, "PK not checked by the catalogue");
  }
  std::string Image() const { return folder_.path() + "/image"; }
  // Reads through a profile over the same store as the catalogue, so it shows what was really
  // saved.
  std::string Saved() const {
    std::string value;
    profile_.GetSkin(value);
    return value;
  }
  // Delivers what was posted and returns the numbers received since the last call.
  std::vector<unsigned> Delivered() {
    // The catalogue posts its messages, so nothing arrives before this call. Clearing the list
    // afterwards lets a second call report only newer messages.
    QCoreApplication::sendPostedEvents();
    std::vector<unsigned> numbers;
    for (const auto& m : window_.messages) {
      EXPECT_EQ(m.wParam, 0u);
      EXPECT_EQ(m.lParam, 0);
      numbers.push_back(m.message);
    }
    window_.messages.clear();
    return numbers;
  }

  // The order is needed: the store takes its paths from the folder, and the profile is built on
  // the store and the protection.
  testing_support::TraceFolder folder_;
  ProfileStore store_{folder_.path() + "/machine", folder_.path() + "/user"};
  CredentialProtection protection_ = CredentialProtection::Unavailable();
  Profile profile_{store_, protection_};
  MessageRecorder window_;
};

TEST_F(SkinCatalogueTest, SavedNameMatchesWithoutRegardToCase) {
  for (const char* name : {"alpha.qvz", "QuorvinGreen.qvz", "zeta.qvz"}) AddPackage(name);
  profile_.SetSkin("QUORVINgreen");
  SkinCatalogue catalogue(store_, Image());
  EXPECT_EQ(catalogue.GetCurrentSkinPath(), Image() + "/QuorvinGreen.qvz");
  // Plain byte order would put the capital Q before alpha and give 0; index 1 shows that the list
  // is sorted without regard to case. The saved spelling is left as it was, and nothing is logged.
  EXPECT_EQ(catalogue.CurrentIndex(), 1);
  EXPECT_EQ(Saved(), "QUORVINgreen");
  EXPECT_TRUE(folder_.Lines().empty());
}

TEST_F(SkinCatalogueTest, TheDefaultSavedNameIsQuorvingreen) {
  AddPackage("amber.qvz");
  AddPackage("quorvingreen.qvz");
  SkinCatalogue catalogue(store_, Image());
  // Index 0 would be the fallback to the first skin, so 1 can only come from the default name.
  EXPECT_EQ(catalogue.CurrentIndex(), 1);
}

TEST_F(SkinCatalogueTest, UnknownSavedNameFallsBackToTheFirstAndSavesIt) {
  for (const char* name : {"gamma.qvz", "beta.qvz", "Alpha.qvz"}) AddPackage(name);
  profile_.SetSkin("retired");
  SkinCatalogue catalogue(store_, Image());
  // No package is called "retired", so the first in sorted order is taken and its title replaces
  // the saved one.
  EXPECT_EQ(catalogue.GetCurrentSkinPath(), Image() + "/Alpha.qvz");
  EXPECT_EQ(catalogue.Count(), 3);
  EXPECT_EQ(catalogue.Record(0)->title, "Alpha");
  EXPECT_EQ(catalogue.Record(1)->title, "beta");
  EXPECT_EQ(catalogue.Record(2)->title, "gamma");
  EXPECT_EQ(catalogue.Record(2)->index, 2);
  // An index past the end or below zero gives null.
  EXPECT_EQ(catalogue.Record(3), nullptr);
  EXPECT_EQ(catalogue.Record(-1), nullptr);
  EXPECT_EQ(Saved(), "Alpha");
  EXPECT_EQ(folder_.Lines(),
            std::vector<std::string>{"fail to find current skin, so use first skin"});
}

TEST_F(SkinCatalogueTest, NoPackageMeansNoSkinAndA6) {
  // An empty folder and one that does not exist are treated alike.
  for (const std::string& folder : {Image(), folder_.path() + "/absent"}) {
    SetLastErrorCode("");
    SkinCatalogue catalogue(store_, folder);
    EXPECT_EQ(catalogue.GetCurrentSkinPath(), std::nullopt);
    EXPECT_EQ(catalogue.CurrentIndex(), -1);
    EXPECT_EQ(LastErrorCode(), "A6");
    EXPECT_EQ(catalogue.Rescan(), 0);
  }
  // Two folders, each scanned once on construction and once by Rescan, make four lines.
  EXPECT_EQ(folder_.Lines(), std::vector<std::string>(4, "no skin"));
  EXPECT_EQ(Saved(), "quorvingreen");
}

TEST_F(SkinCatalogueTest, ListsPackageFilesOnly) {
  // A folder is skipped even with the right ending, and so is a file called just "qvz". The ending
  // itself may be in any case, as LOUD.QVZ shows.
  QDir(QString::fromStdString(Image())).mkpath("folder.qvz");
  AddPackage("notes.txt");
  AddPackage("qvz");
  AddPackage("LOUD.QVZ");
  AddPackage("real.qvz");
  SkinCatalogue catalogue(store_, Image());
  ASSERT_EQ(catalogue.Count(), 2);
  EXPECT_EQ(catalogue.Record(0)->title, "LOUD");
  EXPECT_EQ(catalogue.Record(1)->title, "real");
}

TEST_F(SkinCatalogueTest, LongTitlesAreSavedAndFoundByTheirFirstTwentyCharacters) {
  AddPackage("aaa.qvz");
  AddPackage("an_unusually_long_skin_title.qvz");
  SkinCatalogue first(store_, Image());
  // The search uses the full title, but only 20 characters are saved, spelled as in the file name
  // and not as in the argument.
  ASSERT_EQ(first.SelectSkin("AN_UNUSUALLY_LONG_SKIN_TITLE"), 1);
  EXPECT_EQ(Saved(), "an_unusually_long_sk");
  SkinCatalogue restarted(store_, Image());
  // The shortened name has to match the long title again. A failed match would fall back to "aaa"
  // at index 0.
  EXPECT_EQ(restarted.CurrentIndex(), 1);
}

TEST_F(SkinCatalogueTest, SelectSkinSavesAndAsksForARebuild) {
  AddPackage("blue.qvz");
  AddPackage("quorvingreen.qvz");
  SkinCatalogue catalogue(store_, Image());
  // Nothing has been saved yet, so the default name picks the second of the two.
  ASSERT_EQ(catalogue.CurrentIndex(), 1);
  EXPECT_EQ(catalogue.SelectSkin("BLUE"), 1);
  EXPECT_EQ(catalogue.CurrentIndex(), 0);
  EXPECT_EQ(Saved(), "blue");
  EXPECT_EQ(Delivered(), std::vector<unsigned>{kMsgSkinChanged});
  // The current skin again still rebuilds.
  EXPECT_EQ(catalogue.SelectSkin("blue"), 1);
  EXPECT_EQ(Delivered(), std::vector<unsigned>{kMsgSkinChanged});
}

TEST_F(SkinCatalogueTest, SelectingAnUnknownTitleChangesNothing) {
  AddPackage("quorvingreen.qvz");
  SkinCatalogue catalogue(store_, Image());
  // The result 0 means not found: index, saved name and window are left alone, and the only trace
  // is a log line.
  EXPECT_EQ(catalogue.SelectSkin("nope"), 0);
  EXPECT_EQ(catalogue.CurrentIndex(), 0);
  EXPECT_EQ(Saved(), "quorvingreen");
  EXPECT_TRUE(Delivered().empty());
  EXPECT_EQ(folder_.Lines(),
            std::vector<std::string>{"fail to find skin(nope), so use current skin"});
}

TEST_F(SkinCatalogueTest, SwapPointsTheCurrentRecordAtASiblingForThisRunOnly) {
  AddPackage("quorvingreen.qvz");
  AddPackage("night.qvz");
  SkinCatalogue catalogue(store_, Image());
  // Only the path of the current record moves to the other file. Title and saved name stay, so a
  // catalogue built afterwards is back at the original package.
  EXPECT_EQ(catalogue.SwapSkinFile("night.qvz"), 1);
  EXPECT_EQ(catalogue.GetCurrentSkinPath(), Image() + "/night.qvz");
  EXPECT_EQ(catalogue.Record(catalogue.CurrentIndex())->title, "quorvingreen");
  EXPECT_EQ(Saved(), "quorvingreen");
  EXPECT_EQ(Delivered(), std::vector<unsigned>{kMsgSkinChanged});

  SkinCatalogue restarted(store_, Image());
  EXPECT_EQ(restarted.GetCurrentSkinPath(), Image() + "/quorvingreen.qvz");
}

TEST_F(SkinCatalogueTest, SwapRefusesMissingFilesAndNamesOutsideTheFolder) {
  AddPackage("quorvingreen.qvz");
  // This file does exist, so "../outside.qvz" is refused for its path and not for being absent.
  // Likewise "dir.qvz" exists but is a folder.
  folder_.WriteFile("outside.qvz", "x");
  QDir(QString::fromStdString(Image())).mkpath("dir.qvz");
  SkinCatalogue catalogue(store_, Image());
  for (const char* name : {"missing.qvz", "../outside.qvz", "dir.qvz", "", "..", "a\\b.qvz"})
    EXPECT_EQ(catalogue.SwapSkinFile(name), 0) << name;
  EXPECT_EQ(catalogue.GetCurrentSkinPath(), Image() + "/quorvingreen.qvz");
  EXPECT_TRUE(Delivered().empty());
}

TEST_F(SkinCatalogueTest, WithoutAMainWindowSwitchingStillWorks) {
  // With no window there is nobody to tell, yet the selection itself must still take effect.
  SetMainWindow(nullptr);
  AddPackage("quorvingreen.qvz");
  AddPackage("red.qvz");
  SkinCatalogue catalogue(store_, Image());
  EXPECT_EQ(catalogue.SelectSkin("red"), 1);
  EXPECT_EQ(catalogue.GetCurrentSkinPath(), Image() + "/red.qvz");
}

TEST_F(SkinCatalogueTest, RescanSeesNewPackages) {
  SkinCatalogue catalogue(store_, Image());
  EXPECT_EQ(catalogue.GetCurrentSkinPath(), std::nullopt);
  AddPackage("fresh.qvz");
  // Rescan returns the number of packages and picks the current skin anew; the default name is not
  // among them, so the only package is taken.
  EXPECT_EQ(catalogue.Rescan(), 1);
  EXPECT_EQ(catalogue.GetCurrentSkinPath(), Image() + "/fresh.qvz");
}

TEST_F(SkinCatalogueTest, ProcessCatalogueUsesTheImageFolderOfTheWorkingFolder) {
  AddPackage("quorvingreen.qvz");
  // Without a folder argument the catalogue looks in the relative path "image", so the test
  // depends on the temporary folder being the working folder.
  InstallSkinCatalogue(std::make_unique<SkinCatalogue>(store_));
  EXPECT_EQ(GetCurrentSkinPath(), "image/quorvingreen.qvz");
  // Removing the installed catalogue makes the next call create one of its own.
  DestroySkinCatalogue();

  // Created on first use over this system's store, which the environment can move.
  ::setenv("QV_MACHINE_CONFIG_DIR", (folder_.path() + "/machine").c_str(), 1);
  ::setenv("QV_USER_CONFIG_DIR", (folder_.path() + "/user").c_str(), 1);
  EXPECT_EQ(GetCurrentSkinPath(), "image/quorvingreen.qvz");
  EXPECT_EQ(ProcessSkinCatalogue().Count(), 1);
}

}  // namespace
}  // namespace qv
