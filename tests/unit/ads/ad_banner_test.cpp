// The banner step by step: one fetch, the silent first pass, frames with their own delays,
// stills, and the fall-back to the skin's own picture for data that is no GIF.
#include "ads/ad_banner.h"

#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <mutex>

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
  bool FetchAd(const std::string& fileName, std::string& data) override {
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
  EXPECT_EQ(banner.Step(), 0);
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
  EXPECT_EQ(banner.Step(), 40);  // the wrap-around shows frame 0
  EXPECT_TRUE(AdFirstCycleDone());
  EXPECT_EQ(banner.Step(), 50);
  EXPECT_EQ(element.currentFrame(), 1);
  EXPECT_EQ(banner.Step(), 60);
  EXPECT_EQ(banner.Step(), 40);
  EXPECT_EQ(links.repaints, 7);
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
