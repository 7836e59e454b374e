// The Sound page's rules over a real Profile: the codec rule, the bandwidth table, automatic
// quality and the apply order.
#include "dialogs/sound_page_logic.h"

#include <gtest/gtest.h>

#include "temp_profile.h"

namespace qv {
namespace {

// Checks the Sound page rules by loading stored settings into SoundControls, changing them, and
// calling the rule that the page would call for that change. The rules are static and act on the
// controls alone, so nothing is stored until the plan from Writes is run. Codec, silence
// suppression, bandwidth and the two sliders depend on one another, and most tests follow one such
// link.
class SoundPageLogicTest : public ::testing::Test {
 protected:
  testing::TempProfile temp;
  const Profile& profile = temp.profile;
  SoundPageLogic logic{temp.profile};

  // The user name is a parameter because it decides whether the ending box is shown.
  SoundControls Load(std::string user = "demo") {
    return logic.Load(SoundContext{true, "Speakers", "Microphone", std::move(user)});
  }
};

TEST_F(SoundPageLogicTest, TheStandardCodecForcesSilenceSuppression) {
  profile.SetCodec(5);
  profile.SetAudioQualityAuto(0);
  profile.SetSilenceSuppression(0);
  SoundControls c = Load();
  EXPECT_FALSE(c.betterCodec);
  EXPECT_FALSE(c.betterCodecEnabled);
  // The stored 0 is overruled: with codec 5 the box is shown ticked and locked.
  EXPECT_TRUE(c.silence);
  EXPECT_FALSE(c.silenceEnabled);
  c.silence = false;  // cannot stay off: the rule runs again on every change
  SoundPageLogic::AutomaticRule(c);
  EXPECT_TRUE(c.silence);
  logic.Writes(c).Run(profile);
  // The forced value is also written, so a stored 0 becomes 1 on apply.
  EXPECT_EQ(profile.GetSilenceSuppression(), 1);
  EXPECT_EQ(profile.GetCodec(), 5);
}

TEST_F(SoundPageLogicTest, TheBroadbandCodecLeavesSilenceSuppressionToTheUser) {
  profile.SetCodec(6);
  profile.SetAudioQualityAuto(0);
  profile.SetSilenceSuppression(0);
  SoundControls c = Load();
  EXPECT_TRUE(c.betterCodec);
  EXPECT_TRUE(c.betterCodecEnabled);
  EXPECT_TRUE(c.silenceEnabled);
  EXPECT_FALSE(c.silence);
  c.betterCodec = false;
  // Clearing the better codec falls back to the standard one, so silence suppression is forced on
  // at once and codec 5 is stored.
  SoundPageLogic::CodecRule(c);
  EXPECT_TRUE(c.silence);
  EXPECT_FALSE(c.silenceEnabled);
  logic.Writes(c).Run(profile);
  EXPECT_EQ(profile.GetCodec(), 5);
}

TEST_F(SoundPageLogicTest, TheBandwidthTable) {
  struct Row {
    int bandwidth, quality, frames;
  };
  // Each row gives the quality and the frames per packet for one bandwidth choice: choice 1, for
  // example, sets quality 3 and 1 frame. -1 means that nothing is chosen and still has a row of
  // its own.
  const Row rows[] = {{-1, 2, 4}, {0, 2, 2}, {1, 3, 1}, {2, 4, 0}, {3, 5, 0}};
  for (const Row& row : rows) {
    profile.SetCodec(6);
    SoundControls c = Load();
    c.silence = false;
    c.bandwidth = row.bandwidth;
    SoundPageLogic::BandwidthChanged(c);
    EXPECT_EQ(c.quality, row.quality) << row.bandwidth;
    EXPECT_EQ(c.framesPerPacket, row.frames) << row.bandwidth;
    // Silence suppression was cleared just before the call, so each bandwidth change switches it
    // back on, even with codec 6.
    EXPECT_TRUE(c.silence) << row.bandwidth;
  }
}

TEST_F(SoundPageLogicTest, LocalAreaNetworkGivesQualityFiveAndNoExtraFrames) {
  profile.SetAudioQualityAuto(1);
  profile.SetBandwidth(1);
  SoundControls c = Load();
  c.bandwidth = 3;
  SoundPageLogic::BandwidthChanged(c);
  logic.Writes(c).Run(profile);
  EXPECT_EQ(profile.GetBandwidth(), 3);
  EXPECT_EQ(profile.GetAudioDelay(), 5);
  EXPECT_EQ(profile.GetAudioMfactor(), 0);
}

TEST_F(SoundPageLogicTest, AutomaticQualityShowsTheTableNotTheStoredSliders) {
  profile.SetAudioDelay(1);
  profile.SetAudioMfactor(3);
  profile.SetBandwidth(2);
  profile.SetAudioQualityAuto(1);
  SoundControls c = Load();
  // Row 2 of the table gives 4 and 0, which replace the stored 1 and 3 on the page.
  EXPECT_EQ(c.quality, 4);
  EXPECT_EQ(c.framesPerPacket, 0);
  EXPECT_TRUE(c.bandwidthEnabled);
  EXPECT_FALSE(c.slidersEnabled);

  // Loading wrote nothing, so with automatic quality off the stored slider values appear again.
  profile.SetAudioQualityAuto(0);
  c = Load();
  EXPECT_EQ(c.quality, 1);
  EXPECT_EQ(c.framesPerPacket, 3);
  EXPECT_FALSE(c.bandwidthEnabled);
  EXPECT_TRUE(c.slidersEnabled);
  c.automatic = true;
  SoundPageLogic::AutomaticRule(c);
  EXPECT_TRUE(c.bandwidthEnabled);
  EXPECT_FALSE(c.slidersEnabled);
}

TEST_F(SoundPageLogicTest, ABandwidthOutsideTheTableChangesNothing) {
  profile.SetAudioQualityAuto(1);
  profile.SetBandwidth(9);
  profile.SetAudioDelay(1);
  profile.SetAudioMfactor(3);
  const SoundControls c = Load();
  // 9 has no row, so no choice is shown and the stored sliders stay. Loading does not apply the
  // table's -1 row, which would have given 2 and 4.
  EXPECT_EQ(c.bandwidth, -1);
  EXPECT_EQ(c.quality, 1);
  EXPECT_EQ(c.framesPerPacket, 3);
}

TEST_F(SoundPageLogicTest, DevicesAndTheEndingBox) {
  profile.SetPlayEnding(0);
  SoundControls c = Load("demo");
  EXPECT_EQ(c.playbackName, "Speakers");
  EXPECT_EQ(c.recordingName, "Microphone");
  // The box is the opposite of the setting: a stored 0 for playing the ending shows as ticked.
  EXPECT_TRUE(c.noEnding);
  EXPECT_TRUE(c.noEndingVisible);
  EXPECT_FALSE(Load("5551234").noEndingVisible);
}

TEST_F(SoundPageLogicTest, ApplyWritesInTheFixedOrder) {
  profile.SetCodec(6);
  SoundControls c = Load();
  // With automatic quality off the sliders are stored as set, 3 and 2, and not the 2 and 2 that
  // the table holds for bandwidth 0.
  c.automatic = false;
  c.bandwidth = 0;
  c.quality = 3;
  c.framesPerPacket = 2;
  c.echo = true;
  c.dynamicDelay = true;
  c.noEnding = true;
  const ProfileWritePlan plan = logic.Writes(c);
  EXPECT_EQ(plan.names(), (std::vector<std::string>{
                              "BANDWIDTH", "PLAY ENDING", "AUDIO QUALITY AUTO",
                              "DYNAMIC AUDIO DELAY", "SILENCE SUPPRESSION", "ECHO SUPPRESSION",
                              "AUDIO DELAY", "AUDIO MFACTOR", "CODEC"}));
  plan.Run(profile);
  EXPECT_EQ(profile.GetBandwidth(), 0);
  EXPECT_EQ(profile.GetPlayEnding(), 0);
  EXPECT_EQ(profile.GetAudioQualityAuto(), 0);
  EXPECT_EQ(profile.GetDynamicAudioDelay(), 1);
  EXPECT_EQ(profile.GetEchoSuppression(), 1);
  EXPECT_EQ(profile.GetAudioDelay(), 3);
  EXPECT_EQ(profile.GetAudioMfactor(), 2);
  EXPECT_EQ(profile.GetCodec(), 6);
}

}  // namespace
}  // namespace qv
