// sound_page_logic.h  the Sound page without widgets: device names, the bandwidth table and the
// automatic-quality rule, and the values an apply writes, in order.
#pragma once

#include <string>

#include "dialogs/profile_write_plan.h"

namespace qv {

class Profile;

struct SoundControls {
  std::string playbackName;    // 1094
  std::string recordingName;   // 1095
  bool wizardEnabled = false;  // "Audio Tuning Wizard" 1085
  bool noEnding = false;       // 1158, the negation of "PLAY ENDING"
  bool noEndingVisible = false;
  bool automatic = false;      // 1060
  int bandwidth = -1;          // 1047, -1 none
  bool bandwidthEnabled = true;
  int quality = 0;             // slider 1050, 0..5
  int framesPerPacket = 0;     // slider 1059, 0..4
  bool slidersEnabled = true;  // 1050, 1059 and their labels 1061, 1062, 1063
  bool betterCodec = false;    // 1216
  bool betterCodecEnabled = true;
  bool dynamicDelay = false;   // 1168
  bool silence = false;        // 1056
  bool silenceEnabled = true;
  bool echo = false;           // 1167
};

struct SoundContext {
  bool idle = false;
  std::string playbackName;
  std::string recordingName;
  std::string accountUserId;
};

class SoundPageLogic {
 public:
  static constexpr int kQualityMax = 5;
  static constexpr int kFramesMax = 4;
  static constexpr int kStandardCodec = 5;
  static constexpr int kBroadbandCodec = 6;

  explicit SoundPageLogic(const Profile& profile) : profile_(profile) {}

  SoundControls Load(const SoundContext& context) const;
  // 1060 clicked (and the end of every activation).
  static void AutomaticRule(SoundControls& controls);
  // 1216 clicked: silence suppression is forced on with the standard codec.
  static void CodecRule(SoundControls& controls);
  // 1047 changed: the sliders and silence suppression from the bandwidth table.
  static void BandwidthChanged(SoundControls& controls);
  ProfileWritePlan Writes(const SoundControls& controls) const;

 private:
  const Profile& profile_;
};

}  // namespace qv
