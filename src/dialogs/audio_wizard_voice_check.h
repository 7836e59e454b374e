// audio_wizard_voice_check.h  "Play back" on the recording page: a few seconds of what the
// user says, kept while the level is shown, then played through the chosen playback
// device. It sets nothing: no Profile value, no say in leaving the page.
#pragma once

#include <chrono>
#include <string>

#include "calling/wave_ctrl.h"

namespace qv {

class VoiceCheck {
 public:
  static constexpr std::chrono::seconds kLength{3};

  // `file` is where the clip is kept; it is removed when the check goes.
  VoiceCheck(CWaveCtrl& wave, std::string file) : wave_(wave), file_(std::move(file)) {}
  ~VoiceCheck();
  VoiceCheck(const VoiceCheck&) = delete;
  VoiceCheck& operator=(const VoiceCheck&) = delete;

  // Starts keeping the input; false when recording does not run.
  bool Record();
  // Ends the clip and plays it; false when no clip was being kept.
  bool PlayBack();
  // Ends the clip without playing it (the page was left).
  void Cancel();
  bool recording() const { return recording_; }
  const std::string& file() const { return file_; }

 private:
  CWaveCtrl& wave_;
  std::string file_;
  bool recording_ = false;
};

}  // namespace qv
