// audio_wizard.cpp  one CWaveCtrl per run, released when the wizard has closed.
#include "dialogs/audio_wizard.h"

#include "base/trace_log.h"
#include "dialogs/audio_wizard_dialog.h"

namespace qv {

// Runs the wizard on one CWaveCtrl owned by `wave`; the inner block destroys the dialog, and with
// it both workers, before that control is released. Without a Profile or a control the result is
// -1, which RunAudioTuningWizard turns into false.
int RunAudioWizard(QWidget* parent, const AudioWizardParts& parts) {
  if (!parts.profile) return -1;
  WaveCtrlPointer wave = parts.createWave ? parts.createWave(parent, 1) : CreateWaveCtrl(parent, 1);
  if (!wave) return -1;
  int result = 0;
  {
    AudioWizard wizard(parent, parts, *wave);
    result = wizard.exec();
  }
  TraceLog(kTraceInfo, "audio wizard ended with %d", result);
  return result;
}

bool RunAudioTuningWizard(QWidget* parent, const AudioWizardParts& parts) {
  return RunAudioWizard(parent, parts) == QDialog::Accepted;
}

}  // namespace qv
