// sound_page_logic.cpp  the bandwidth table: none, 14400, 28800, cable/xDSL/ISDN, LAN.
#include "dialogs/sound_page_logic.h"

#include <cctype>

#include "settings/profile.h"

namespace qv {
namespace {

// Holds the audio page's rules without any widget. Load turns profile values into SoundControls,
// the static rules adjust them after a choice, and Writes turns them into an ordered list of
// profile writes. In automatic mode the bandwidth picks both slider values from a table and the
// sliders are locked. Without the better codec, silence suppression is forced on and its box
// locked.
struct QualityRow {
  int quality;
  int framesPerPacket;
};

// Row 0 is "no selection" (-1); silence suppression is ticked for every row.
constexpr QualityRow kBandwidthTable[] = {{2, 4}, {2, 2}, {3, 1}, {4, 0}, {5, 0}};

bool SetFromTable(SoundControls& c, int bandwidth) {
  if (bandwidth < -1 || bandwidth > 3) return false;
  // The shift by one puts -1 on row 0. Bandwidth 1, for example, reads row 2 and gives quality 3
  // and frames 1.
  const QualityRow& row = kBandwidthTable[bandwidth + 1];
  c.quality = row.quality;
  c.framesPerPacket = row.framesPerPacket;
  c.silence = true;
  return true;
}

int Clamp(int value, int high) { return value < 0 ? 0 : value > high ? high : value; }

}  // namespace

SoundControls SoundPageLogic::Load(const SoundContext& context) const {
  SoundControls c;
  c.wizardEnabled = context.idle;
  c.playbackName = context.playbackName;
  c.recordingName = context.recordingName;
  c.noEnding = profile_.GetPlayEnding() == 0;
  const int bandwidth = profile_.GetBandwidth();
  c.automatic = profile_.GetAudioQualityAuto() == 1;
  c.dynamicDelay = profile_.GetDynamicAudioDelay() != 0;
  c.silence = profile_.GetSilenceSuppression() != 0;
  c.echo = profile_.GetEchoSuppression() != 0;
  c.quality = Clamp(profile_.GetAudioDelay(), kQualityMax);
  c.framesPerPacket = Clamp(profile_.GetAudioMfactor(), kFramesMax);
  c.betterCodec = profile_.GetCodec() == kBroadbandCodec;
  // The box can be used only if the profile already held the broadband codec at loading; clearing
  // it does not lock it before the next Load.
  c.betterCodecEnabled = c.betterCodec;
  c.bandwidth = bandwidth >= 0 && bandwidth <= 3 ? bandwidth : -1;
  // Gets the value as stored: with 7, say, the table is not applied and the saved slider values
  // stay, while the list shows no selection.
  if (c.automatic) SetFromTable(c, bandwidth);
  // Runs after the silence value is read, because its codec step may overrule that value.
  AutomaticRule(c);
  const std::string& user = context.accountUserId;
  // The choice is hidden for user IDs that begin with a digit. The cast is needed because isdigit
  // is undefined for negative char values.
  c.noEndingVisible = user.empty() || !std::isdigit(static_cast<unsigned char>(user[0]));
  return c;
}

void SoundPageLogic::AutomaticRule(SoundControls& c) {
  c.bandwidthEnabled = c.automatic;
  c.slidersEnabled = !c.automatic;
  CodecRule(c);
}

void SoundPageLogic::CodecRule(SoundControls& c) {
  if (c.betterCodec) {
    c.silenceEnabled = true;
  } else {
    c.silenceEnabled = false;
    c.silence = true;
  }
}

void SoundPageLogic::BandwidthChanged(SoundControls& c) { SetFromTable(c, c.bandwidth); }

ProfileWritePlan SoundPageLogic::Writes(const SoundControls& c) const {
  // Each step captures its value by copy, so the plan does not depend on the controls once it is
  // built.
  ProfileWritePlan plan;
  plan.Add("BANDWIDTH", [v = c.bandwidth](const Profile& p) { p.SetBandwidth(v); });
  plan.Add("PLAY ENDING", [v = c.noEnding ? 0 : 1](const Profile& p) { p.SetPlayEnding(v); });
  plan.Add("AUDIO QUALITY AUTO", [v = c.automatic](const Profile& p) { p.SetAudioQualityAuto(v); });
  plan.Add("DYNAMIC AUDIO DELAY",
           [v = c.dynamicDelay](const Profile& p) { p.SetDynamicAudioDelay(v); });
  plan.Add("SILENCE SUPPRESSION",
           [v = c.silence](const Profile& p) { p.SetSilenceSuppression(v); });
  plan.Add("ECHO SUPPRESSION", [v = c.echo](const Profile& p) { p.SetEchoSuppression(v); });
  plan.Add("AUDIO DELAY", [v = c.quality](const Profile& p) { p.SetAudioDelay(v); });
  plan.Add("AUDIO MFACTOR", [v = c.framesPerPacket](const Profile& p) { p.SetAudioMfactor(v); });
  plan.Add("CODEC", [v = c.betterCodec ? kBroadbandCodec : kStandardCodec](const Profile& p) {
    p.SetCodec(v);
  });
  return plan;
}

}  // namespace qv
