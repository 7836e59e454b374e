// audio_wizard.h  running the audio tuning wizard: from the first start and from the
// Sound page's "Audio Tuning Wizard" button.
#pragma once

#include <functional>
#include <string>

#include "calling/wave_library.h"
#include "dialogs/audio_wizard_logic.h"

class QWidget;

namespace qv {

class AccountPages;
class Profile;

struct AudioWizardParts {
  const Profile* profile = nullptr;  // required
  // The "device" page and the wizard's help page; none before sign-in (the buttons then
  // open nothing).
  AccountPages* pages = nullptr;
  // The installed handset packs; left empty while there is no device pack manager, which
  // keeps the handset box and list disabled.
  HandsetPackNames handsetPacks;
  // Makes the run's CWaveCtrl; empty uses the wave-audio library beside the program.
  std::function<WaveCtrlPointer(void* window, int flags)> createWave;
  // The picture down the left side, relative to the program folder.
  std::string pictureFile = "image/wizard_audio.jpg";
};

// Runs the wizard modally over `parent` and returns the dialog's result (1 Finish, 0
// Cancel), or -1 when the wave-audio library gave no CWaveCtrl (nothing was shown).
// Pausing the engine's handset-state checks around it is the caller's part.
int RunAudioWizard(QWidget* parent, const AudioWizardParts& parts);

// The same for the Sound page: true when the user pressed Finish (the Profile then holds
// the new devices).
bool RunAudioTuningWizard(QWidget* parent, const AudioWizardParts& parts);

}  // namespace qv
