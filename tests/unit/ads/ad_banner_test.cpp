// The banner step by step: one fetch, the silent first pass, frames with their own delays
// (hundredths of a second, never under a tenth), stills, the fall-back to the skin's own
// picture for data that is no GIF, and ending the group during a download.
#include "ads/ad_banner.h"

#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "fixtures/gif_builder.h"
#include "fixtures/trace_folder.h"
#include "fixtures/zip_builder.h"
#include "skin/animation_element.h"
#include "skin/skin_image_names.h"
#include "skin/skin_package.h"

namespace qv {
namespace {

struct ScriptedLinks : AdBannerLinks {
  std::mutex lock;
  std::string ad;          // what the service hands out (empty: nothing)
  bool serviceAnswers = true;
  std::vector<std::string> fetched;
  int reloads = 0;
  std::atomic<int> repaints{0};
  bool FetchAd(const std::string& fileName, std::string& data, const std::atomic<bool>&) override {
    std::lock_guard guard(lock);
    fetched.push_back(fileName);
    data = ad;
    return serviceAnswers;
  }
  void ReloadGroup(int groupId) override {
    EXPECT_EQ(groupId, 8);
    ++reloads;
  }
  void RepaintGroup(int) override { ++repaints; }
};

std::string ThreeFrames() {
  return fixtures::GifBuilder(6, 4)
      .AddFrame(40, fixtures::kGifRed)
      .AddFrame(50, fixtures::kGifGreen)
      .AddFrame(60, fixtures::kGifBlue)
      .Build();
}

class AdBannerTest : public ::testing::Test {
 protected:
  testing_support::TraceFolder trace;
  ScriptedLinks links;
  AnimationElement element{8, 0};
  void SetUp() override { ResetAdFirstCycleForTesting(); }
  // What the main window does on 0x410: the group's images again, from this package.
  void ReloadFrom(const std::string& zip) {
    SkinPackage package;
    package.OpenBytes(zip.data(), zip.size());
    element.LoadImages(package, QImage());
  }
};

TEST_F(AdBannerTest, FetchesOnceAndHandsTheFileToTheWindow) {
  element.SetImage(kImageUrl, "banner.gif");
  links.ad = ThreeFrames();
  AdBanner banner(&element, 8, links, false);
  EXPECT_EQ(banner.Step(), AdBanner::kShortestWaitMs);  // the window loads it meanwhile
  EXPECT_EQ(links.fetched, std::vector<std::string>{"banner.gif"});
  EXPECT_EQ(links.reloads, 1);
  ReloadFrom(fixtures::ZipBuilder().Build());
  EXPECT_EQ(element.frameCount(), 3);
  banner.Step();
  banner.Step();
  EXPECT_EQ(links.fetched.size(), 1u);  // never again for this group
  EXPECT_TRUE(trace.AnyHolds("Load data : " + std::to_string(links.ad.size())));
}

TEST_F(AdBannerTest, NothingFromTheServiceIsNoFailure) {
  element.SetImage(kImageUrl, "banner.gif");
  links.serviceAnswers = false;
  AdBanner banner(&element, 8, links, false);
  EXPECT_EQ(banner.Step(), 3000);  // no frames: looked at every three seconds
  EXPECT_EQ(links.reloads, 0);
  EXPECT_TRUE(element.fedFromOutside());
  EXPECT_EQ(trace.Count("Load data : 0"), 1);
}

TEST_F(AdBannerTest, FirstPassIsSilentThenEveryFrameShowsForItsDelay) {
  const std::string gif = ThreeFrames();
  ASSERT_TRUE(element.LoadFromData(gif.data(), gif.size()));  // a plain skin animation
  AdBanner banner(&element, 8, links, false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(banner.Step(), 1000) << i;
    EXPECT_EQ(element.currentFrame(), 0) << "advanced without showing";
  }
  EXPECT_TRUE(links.fetched.empty());  // no "imageurl": nothing to download
  EXPECT_EQ(banner.Step(), 400);  // the wrap-around shows frame 0, for its 40 hundredths
  EXPECT_TRUE(AdFirstCycleDone());
  EXPECT_EQ(banner.Step(), 500);
  EXPECT_EQ(element.currentFrame(), 1);
  EXPECT_EQ(banner.Step(), 600);
  EXPECT_EQ(banner.Step(), 400);
  EXPECT_EQ(links.repaints, 7);
}

// A frame's delay counts hundredths of a second; a delay of 0, or none at all, must not
// make the thread spin and flood the window with repaints.
TEST_F(AdBannerTest, FrameWaitsAreTheDelayInHundredthsAndNeverUnderATenth) {
  struct Case {
    const char* name;
    int delay;  // below 0: a frame without a graphic control extension
    int waitMs;
  };
  const Case cases[] = {
      {"no delay at all", -1, 100}, {"zero", 0, 100},  {"one", 1, 100},
      {"nine", 9, 100},             {"ten", 10, 100},  {"eleven", 11, 110},
      {"forty", 40, 400},           {"three s", 300, 3000}, {"longest", 65535, 655350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAdFirstCycleForTesting();
    fixtures::GifBuilder builder(6, 4);
    builder.AddFrame(50, fixtures::kGifRed);
    if (c.delay < 0) {
      builder.AddBareFrame(fixtures::kGifGreen);
    } else {
      builder.AddFrame(c.delay, fixtures::kGifGreen);
    }
    const std::string gif = builder.Build();
    AnimationElement animation(8, 0);
    ASSERT_TRUE(animation.LoadFromData(gif.data(), gif.size()));
    ASSERT_EQ(animation.frameCount(), 2);
    AdBanner banner(&animation, 8, links, false);
    banner.Step();
    banner.Step();  // the silent first pass
    EXPECT_EQ(banner.Step(), 500);
    EXPECT_EQ(banner.Step(), c.waitMs);
    EXPECT_EQ(animation.currentFrame(), 1);
    EXPECT_EQ(AdFrameWaitMs(c.delay < 0 ? 0 : c.delay), c.waitMs);
  }
}

TEST_F(AdBannerTest, StillsAndMissingElementsWaitThreeSeconds) {
  const std::string still = fixtures::GifBuilder(6, 4).AddFrame(0, fixtures::kGifRed).Build();
  ASSERT_TRUE(element.LoadFromData(still.data(), still.size()));
  AdBanner banner(&element, 8, links, false);
  EXPECT_EQ(banner.Step(), 3000);
  AdBanner without(nullptr, 8, links, false);
  EXPECT_EQ(without.Step(), 3000);
}

TEST_F(AdBannerTest, DataThatIsNoGifFallsBackToTheSkinsOwnPicture) {
  element.SetImage(kImageUrl, "banner.gif");
  links.ad = "<html>not a picture</html>";
  AdBanner banner(&element, 8, links, false);
  banner.Step();
  ASSERT_EQ(links.reloads, 1);
  const std::string own = ThreeFrames();
  ReloadFrom(fixtures::ZipBuilder().AddStored("qvin_ani0800.gif", own).Build());
  EXPECT_FALSE(element.fedFromOutside());
  EXPECT_EQ(element.fileName(), "qvin_ani0800.gif");
  EXPECT_EQ(element.frameCount(), 3);
}

// A download that only ends when it is told to, as a slow server's would; `honoursStop`
// false: it ignores the stop and takes `ownTime` however the group ends.
struct SlowLinks : AdBannerLinks {
  explicit SlowLinks(bool honoursStop, std::chrono::milliseconds ownTime = std::chrono::seconds(20))
      : honoursStop(honoursStop), ownTime(ownTime) {}
  const bool honoursStop;
  const std::chrono::milliseconds ownTime;
  std::mutex lock;
  std::condition_variable changed;
  bool downloading = false;
  bool sawStop = false;
  bool returned = false;
  std::atomic<bool> groupGone{false};
  std::atomic<int> callsAfterTheGroup{0};
  std::atomic<int> reloads{0};

  bool FetchAd(const std::string&, std::string& data, const std::atomic<bool>& stop) override {
    {
      std::lock_guard guard(lock);
      downloading = true;
    }
    changed.notify_all();
    const auto giveUp = std::chrono::steady_clock::now() + ownTime;
    while (std::chrono::steady_clock::now() < giveUp && !(honoursStop && stop)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (groupGone) ++callsAfterTheGroup;
    std::lock_guard guard(lock);
    sawStop = stop;
    returned = true;
    data = sawStop && honoursStop ? "" : fixtures::GifBuilder(6, 4).AddFrame(0, fixtures::kGifRed).Build();
    return !data.empty();
  }
  void ReloadGroup(int) override {
    ++reloads;
    if (groupGone) ++callsAfterTheGroup;
  }
  void RepaintGroup(int) override {
    if (groupGone) ++callsAfterTheGroup;
  }
  void AwaitDownload() {
    std::unique_lock guard(lock);
    changed.wait(guard, [this] { return downloading; });
  }
};

TEST_F(AdBannerTest, EndingTheGroupCancelsTheDownloadAndWaitsForTheThread) {
  element.SetImage(kImageUrl, "banner.gif");
  SlowLinks slow(true);
  {
    AdBanner banner(&element, 8, slow, true);
    slow.AwaitDownload();
  }
  slow.groupGone = true;
  {
    std::lock_guard guard(slow.lock);
    EXPECT_TRUE(slow.returned) << "the thread outlived its group";
    EXPECT_TRUE(slow.sawStop) << "the download ran to its own end";
  }
  EXPECT_EQ(trace.Count("Load data : 0"), 1);
  EXPECT_TRUE(trace.AnyHolds("end ad thread 0x"));
  EXPECT_FALSE(trace.AnyHolds("ad thread still busy"));
  EXPECT_EQ(slow.callsAfterTheGroup, 0);
}

// A download that cannot be cancelled (the service pack's) is still waited for: the group's
// element and links are never used after it went.
TEST_F(AdBannerTest, AThreadThatOverrunsTheEndWaitIsWaitedForAllTheSame) {
  element.SetImage(kImageUrl, "banner.gif");
  SlowLinks stubborn(false, std::chrono::milliseconds(AdBanner::kEndWaitMs + 300));
  {
    AdBanner banner(&element, 8, stubborn, true);
    stubborn.AwaitDownload();
  }
  stubborn.groupGone = true;
  {
    std::lock_guard guard(stubborn.lock);
    EXPECT_TRUE(stubborn.returned) << "the thread outlived its group";
  }
  EXPECT_TRUE(trace.AnyHolds("ad thread still busy after 3000 ms"));
  EXPECT_TRUE(trace.AnyHolds("end ad thread 0x"));
  EXPECT_EQ(stubborn.callsAfterTheGroup, 0);
  EXPECT_EQ(stubborn.reloads, 0);  // its late file is not handed to a group that went
}

TEST_F(AdBannerTest, TheThreadStartsAndEndsWithTheGroup) {
  element.SetImage(kImageUrl, "banner.gif");
  {
    AdBanner banner(&element, 8, links, true);
    for (int i = 0; i < 200 && trace.Count("Load data : 0") == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }  // waiting three seconds: the stop ends it at once
  EXPECT_TRUE(trace.AnyHolds("start ad thread 0x"));
  EXPECT_TRUE(trace.AnyHolds("end ad thread 0x"));
}

}  // namespace
}  // namespace qv
