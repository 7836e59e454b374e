// The usbhandset pack loaded by the device pack manager, fed recorded key events through
// a FIFO: what reaches the window, how the hook follows the call, and a source that
// cannot be opened.
#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "fixtures/trace_folder.h"
#include "packs/device_pack_manager.h"
#include "settings/profile.h"

namespace qv {
namespace {

using Keys = std::vector<std::pair<char, int>>;

class UsbHandsetPackTest : public ::testing::Test {
 protected:
  testing_support::TraceFolder folder;
  QTemporaryDir temp;
  CredentialProtection::Key key{};
  ProfileStore store{temp.filePath("m").toStdString(), temp.filePath("u").toStdString()};
  CredentialProtection protection{key};
  Profile profile{store, protection};
  std::string fifo = temp.filePath("handset").toStdString();
  std::mutex lock;
  std::condition_variable arrived;
  Keys keys;

  void SetUp() override {
    QDir().mkpath("device");
    ASSERT_TRUE(QFile::copy(QV_USBHANDSET_PACK, "device/usbhandset.so"));
    profile.SetUseEventDevice(1);
    profile.SetEventDevice("usbhandset");
  }
  void TearDown() override { ::unsetenv("QV_HANDSET_EVENTS"); }

  DevicePackWindow Window() {
    return {[this](char key, int kind) {
      std::lock_guard<std::mutex> guard(lock);
      keys.emplace_back(key, kind);
      arrived.notify_all();
      return true;
    }};
  }

  // The kernel's records for pressing and releasing each key in turn.
  void Press(const std::vector<unsigned>& codes) {
    std::vector<input_event> events;
    for (unsigned code : codes) {
      for (int value : {1, 0}) {
        events.push_back(input_event{{}, EV_KEY, static_cast<__u16>(code), value});
        events.push_back(input_event{{}, EV_SYN, SYN_REPORT, 0});
      }
    }
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const auto bytes = static_cast<ssize_t>(events.size() * sizeof(input_event));
    ASSERT_EQ(::write(fd, events.data(), static_cast<std::size_t>(bytes)), bytes);
    ::close(fd);
  }

  // The keys once `count` have arrived (or what came before the pack gave up).
  Keys WaitForKeys(std::size_t count) {
    std::unique_lock<std::mutex> guard(lock);
    arrived.wait_for(guard, std::chrono::seconds(10), [&] { return keys.size() >= count; });
    return keys;
  }
};

TEST_F(UsbHandsetPackTest, DigitsDialTheHookDialsAndHangsUpAndOtherKeysAreIgnored) {
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::setenv("QV_HANDSET_EVENTS", fifo.c_str(), 1);
  DevicePackManager manager(profile, Window());
  manager.ScanDevicePacks();
  manager.ActivateDevicePack();
  ASSERT_TRUE(manager.HasActivePack());
  Press({KEY_NUMERIC_4, KEY_NUMERIC_1, KEY_A, KEY_MICMUTE, KEY_NUMERIC_STAR, KEY_NUMERIC_POUND,
         KEY_PHONE});
  EXPECT_EQ(WaitForKeys(5), (Keys{{'4', 0}, {'1', 0}, {'*', 0}, {'#', 0}, {'s', 2}}));
  // A key tone's dialling status is no call; a call under way makes the hook hang up.
  manager.NotifyDevicePack(2);
  Press({KEY_PHONE});
  EXPECT_EQ(WaitForKeys(6).back(), (std::pair<char, int>{'s', 2}));
  manager.NotifyDevicePack(3);
  Press({KEY_PHONE});
  EXPECT_EQ(WaitForKeys(7).back(), (std::pair<char, int>{'e', 2}));
  manager.NotifyDevicePack(1);
  Press({KEY_PHONE});
  EXPECT_EQ(WaitForKeys(8).back(), (std::pair<char, int>{'s', 2}));
  manager.DeactivateDevicePack();
  EXPECT_EQ(folder.Count("usbhandset: using " + fifo), 1);
  EXPECT_EQ(folder.Count("usbhandset: call under way"), 1);
}

TEST_F(UsbHandsetPackTest, ASourceThatCannotBeOpenedLeavesThePackIdle) {
  ::setenv("QV_HANDSET_EVENTS", (fifo + "-missing").c_str(), 1);
  {
    DevicePackManager manager(profile, Window());
    manager.ScanDevicePacks();
    manager.ActivateDevicePack();
    EXPECT_TRUE(manager.HasActivePack());  // idle, but ready for the window
    for (int i = 0; i < 100 && !folder.AnyHolds("usbhandset: cannot open"); ++i)
      ::usleep(20000);
  }
  EXPECT_TRUE(folder.AnyHolds("usbhandset: cannot open " + fifo + "-missing"));
  EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace qv
