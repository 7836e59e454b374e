// audio_wizard_voice_check.cpp  the clip goes through the wave library's file recording
// and file playback.
#include "dialogs/audio_wizard_voice_check.h"

#include <cstdio>

#include "base/trace_log.h"

namespace qv {

VoiceCheck::~VoiceCheck() {
  Cancel();
  std::remove(file_.c_str());
}

bool VoiceCheck::Record() {
  Cancel();
  recording_ = wave_.RecordFileStart(file_.c_str()) != 0;
  if (!recording_) TraceLog(kTraceError, "voice check: cannot record to %s", file_.c_str());
  return recording_;
}

bool VoiceCheck::PlayBack() {
  if (!recording_) return false;
  wave_.RecordFileStop();
  recording_ = false;
  wave_.PlayFile(file_.c_str(), 0, 1, 0);
  return true;
}

void VoiceCheck::Cancel() {
  if (!recording_) return;
  wave_.RecordFileStop();
  recording_ = false;
}

}  // namespace qv
