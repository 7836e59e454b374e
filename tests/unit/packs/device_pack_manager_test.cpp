// The device packs on real libraries built beside the tests: which one loads, what it is
// told, the maker codes, and the keys a pack posts from its own thread.
#include "packs/device_pack_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "fixtures/trace_folder.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Checks DevicePackManager against real shared libraries copied into a "device" folder. A test
// builds a manager, scans, puts a choice into the profile and activates; the outcome is read from
// the manager, from the trace and from the log that the packs themselves append to. That log is
// read back line by line, and one that was never written gives an empty list, which is how tests
// show that no pack was called. Destroying the manager unloads the active pack, so several tests
// end its scope before their last checks.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Members are built in declaration order: the temporary folder comes before the store and log path
// inside it, and store and protection before the profile that uses them. The two key members are
// shared with a pack's thread, so they are touched only under keysLock.
class DevicePackManagerTest : public ::testing::Test {
 protected:
  testing_support::TraceFolder folder;
  QTemporaryDir temp;
  CredentialProtection::Key key{};
  ProfileStore store{temp.filePath("m").toStdString(), temp.filePath("u").toStdString()};
  CredentialProtection protection{key};
  Profile profile{store, protection};
  std::string packLog = temp.filePath("pack.log").toStdString();
  std::mutex keysLock;
  std::vector<std::pair<char, int>> keys;

  // The packs find their log file and the order to post a key through the environment, so both
  // variables are set before any pack is loaded.
  void SetUp() override {
    ::setenv("QV_TEST_PACK_LOG", packLog.c_str(), 1);
    ::setenv("QV_TEST_PACK_POST", "1", 1);
    QDir().mkpath("device");
    for (const char* pack : {"goodpack", "refuser", "nostatus", "ACTIONTEC"})
      Copy(pack, pack);
    // The same library under two maker names: the manager goes by the file name, while the log
    // shows the name built into the pack, "goodpack".
    Copy("goodpack", "Claritel");
    Copy("goodpack", "eutectics");
    // The .so ending gets this one listed although it cannot be loaded; the text file must not be
    // listed at all.
    folder.WriteFile("device/broken.so", "not a library");
    folder.WriteFile("device/readme.txt", "a pack's notes");
  }
  void TearDown() override {
    ::unsetenv("QV_TEST_PACK_LOG");
    ::unsetenv("QV_TEST_PACK_POST");
  }

  // QFile::copy does not overwrite, so each target name can be used once per folder.
  static void Copy(const std::string& built, const std::string& as) {
    ASSERT_TRUE(QFile::copy(QString::fromStdString(std::string(QV_TEST_PACK_DIR) + "/" + built + ".so"),
                            QString::fromStdString("device/" + as + ".so")));
  }

  // The callback runs on the pack's own thread and uses this fixture, so a manager must be gone
  // before the fixture is.
  DevicePackWindow Window() {
    return {[this](char key, int kind) {
      std::lock_guard<std::mutex> guard(keysLock);
      keys.emplace_back(key, kind);
      return true;
    }};
  }

  // Changes the profile only; the manager acts on it at the next ActivateDevicePack.
  void Choose(int use, const std::string& name) {
    profile.SetUseEventDevice(use);
    profile.SetEventDevice(name);
  }

  std::vector<std::string> PackLog() { return ReadLines(packLog); }
};

TEST_F(DevicePackManagerTest, ScanListsEveryPackFileInOrderAndLoadsNothing) {
  DevicePackManager manager(profile, Window());
  manager.ScanDevicePacks();
  // Capitals sort before small letters, so "Claritel" precedes "broken". Index 4 is therefore
  // goodpack.
  const std::vector<std::string> expected{"ACTIONTEC", "Claritel", "broken",   "eutectics",
                                          "goodpack",  "nostatus", "refuser"};
  EXPECT_EQ(manager.PackNames(), expected);
  EXPECT_EQ(InstalledDevicePackNames(), expected);
  ASSERT_EQ(manager.packs().size(), expected.size());
  EXPECT_EQ(manager.packs()[4].path, "device/goodpack.so");
  EXPECT_FALSE(manager.packs()[4].module);
  EXPECT_TRUE(PackLog().empty());
}

TEST_F(DevicePackManagerTest, NoFolderGivesNoPacks) {
  // The packs from SetUp are still in "device", so an empty list shows that the given folder is
  // the one scanned.
  DevicePackManager manager(profile, Window(), "no-such-folder");
  manager.ScanDevicePacks();
  EXPECT_TRUE(manager.PackNames().empty());
  Choose(1, "goodpack");
  manager.ActivateDevicePack();
  EXPECT_FALSE(manager.HasActivePack());
}

// One choice and its expected outcome. packLog is what the log holds while the manager still
// lives, before the unload adds its line.
struct ActivationCase {
  int use;
  const char* chosen;
  const char* active;  // "" for none
  int vendor;
  std::vector<std::string> packLog;
  const char* traceLine;  // "" for none expected
};

TEST_F(DevicePackManagerTest, ActivationOfTheChosenPack) {
  // The 1 after "initialize" means that the pack accepted the size and version of the window
  // structure it was handed. A pack that refuses is logged once and gets no uninitialize call.
  const std::vector<ActivationCase> cases{
      {0, "goodpack", "", 0, {}, ""},
      {1, "nosuch", "", 0, {}, ""},
      {1, "GOODPACK", "", 0, {}, ""},  // the chosen name is matched exactly
      {1, "goodpack", "goodpack", 0, {"goodpack initialize 1"}, ""},
      {1, "nostatus", "nostatus", 0, {"nostatus initialize 1"}, ""},
      {1, "refuser", "", 0, {"refuser initialize 1"}, "device pack refuser refused"},
      {1, "broken", "", 0, {}, "fail to load device/broken.so"},
      {1, "ACTIONTEC", "ACTIONTEC", kVendorActiontec, {"ACTIONTEC initialize 1"},
       "use service pack for actiontec.."},
      {1, "Claritel", "Claritel", kVendorClaritel, {"goodpack initialize 1"},
       "use service pack for claritel.."},
      {1, "eutectics", "eutectics", kVendorEutectics, {"goodpack initialize 1"},
       "use service pack for eutectics.."},
  };
  for (const ActivationCase& c : cases) {
    SCOPED_TRACE(c.chosen);
    // Each case starts with an empty log; the trace is shared, but its expected lines differ from
    // case to case, so each count stays 1.
    QFile::remove(QString::fromStdString(packLog));
    Choose(c.use, c.chosen);
    {
      DevicePackManager manager(profile, Window());
      manager.ScanDevicePacks();
      manager.ActivateDevicePack();
      EXPECT_EQ(manager.ActiveName(), c.active);
      EXPECT_EQ(manager.HasActivePack(), *c.active != '\0');
      EXPECT_EQ(manager.VendorCode(), c.vendor);
      EXPECT_EQ(PackLog(), c.packLog);
      if (*c.traceLine) {
        EXPECT_EQ(folder.Count(c.traceLine), 1);
      }
    }
    // The manager's end unloads what it loaded.
    if (*c.active) {
      // Takes the pack's built-in name from the first line: for Claritel, "goodpack initialize 1"
      // gives "goodpack uninitialize 0".
      const std::string& first = c.packLog.front();
      EXPECT_EQ(PackLog().back(), first.substr(0, first.find(' ')) + " uninitialize 0");
    }
  }
}

TEST_F(DevicePackManagerTest, ActivatingTwiceLoadsOnceAndAnotherChoiceSwitches) {
  DevicePackManager manager(profile, Window());
  manager.ScanDevicePacks();
  Choose(1, "goodpack");
  manager.ActivateDevicePack();
  manager.ActivateDevicePack();
  EXPECT_EQ(PackLog(), std::vector<std::string>{"goodpack initialize 1"});
  Choose(1, "nostatus");
  manager.ActivateDevicePack();
  // The old pack is told to end before the new one starts, so two are never active together.
  EXPECT_EQ(PackLog(), (std::vector<std::string>{"goodpack initialize 1", "goodpack uninitialize 0",
                                                 "nostatus initialize 1"}));
  // Switching the use off is enough to unload, even with the name unchanged.
  Choose(0, "nostatus");
  manager.ActivateDevicePack();
  EXPECT_FALSE(manager.HasActivePack());
  EXPECT_EQ(PackLog().back(), "nostatus uninitialize 0");
}

TEST_F(DevicePackManagerTest, StatusReachesOnlyAPackThatTakesIt) {
  DevicePackManager manager(profile, Window());
  manager.ScanDevicePacks();
  EXPECT_EQ(manager.NotifyDevicePack(3), 1);  // no pack: nothing happens
  EXPECT_TRUE(PackLog().empty());
  Choose(1, "nostatus");
  manager.ActivateDevicePack();
  // This pack has no SendStatus export; the call still returns 1 and leaves no line in the log.
  EXPECT_EQ(manager.NotifyDevicePack(2), 1);
  EXPECT_EQ(PackLog(), std::vector<std::string>{"nostatus initialize 1"});
  Choose(1, "goodpack");
  manager.ActivateDevicePack();
  for (int status : {2, 3, 4, 1}) EXPECT_EQ(manager.NotifyDevicePack(status), 1);
  const std::vector<std::string> log = PackLog();
  // The log also holds the switch from nostatus to goodpack, so only the last four lines are
  // compared.
  const std::vector<std::string> tail(log.end() - 4, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"goodpack status 2", "goodpack status 3",
                                            "goodpack status 4", "goodpack status 1"}));
}

TEST_F(DevicePackManagerTest, KeysPostedFromThePacksThreadReachTheWindow) {
  {
    DevicePackManager manager(profile, Window());
    manager.ScanDevicePacks();
    Choose(1, "goodpack");
    manager.ActivateDevicePack();
  }  // UnInitialize has ended the pack's thread
  // The unload joined the pack's thread, so the key has arrived by now. Checked while the manager
  // lived, it might still be on its way.
  std::lock_guard<std::mutex> guard(keysLock);
  EXPECT_EQ(keys, (std::vector<std::pair<char, int>>{{'5', 0}}));
  EXPECT_EQ(folder.Count("goodpack posted"), 1);
}

TEST_F(DevicePackManagerTest, WithoutAMainWindowNothingActivates) {
  // An empty window has no callback to post keys to; the pack is then not even initialized, as the
  // empty log shows.
  DevicePackManager manager(profile, DevicePackWindow{});
  manager.ScanDevicePacks();
  Choose(1, "goodpack");
  manager.ActivateDevicePack();
  EXPECT_FALSE(manager.HasActivePack());
  EXPECT_TRUE(PackLog().empty());
}

TEST_F(DevicePackManagerTest, RescanUnloadsTheActivePackFirst) {
  DevicePackManager manager(profile, Window());
  manager.ScanDevicePacks();
  Choose(1, "goodpack");
  manager.ActivateDevicePack();
  // The second scan unloads but does not activate again, although the choice still stands; that
  // takes another ActivateDevicePack.
  manager.ScanDevicePacks();
  EXPECT_FALSE(manager.HasActivePack());
  manager.ActivateDevicePack();
  EXPECT_EQ(PackLog(), (std::vector<std::string>{"goodpack initialize 1", "goodpack uninitialize 0",
                                                 "goodpack initialize 1"}));
}

}  // namespace
}  // namespace qv
