// qt_startup.cpp  the sign-in dialog and the main window each run until they end, on the
// one UI thread; hiding either into the tray never ends its run.
#include "app/ui/qt_startup.h"

#include <QDesktopServices>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "app/recordings_folder.h"
#include "app/system_probe.h"
#include "app/ui/main_window.h"
#include "app/voice_engine_sign_in.h"
#include "calling/voice_engine.h"
#include "dialogs/audio_wizard.h"
#include "dialogs/dialog_call_prompts.h"
#include "dialogs/network_wizard.h"
#include "dialogs/record_window.h"
#include "dialogs/session_settings_parts.h"
#include "dialogs/sign_in_dialog.h"
#include "packs/device_pack_manager.h"
#include "platform/widgets/qt_desktop_shell.h"
#include "platform/widgets/window_run.h"
#include "service/account_pages.h"
#include "service/guest_mode.h"
#include "platform/local_channel.h"
#include "platform/window_messages.h"

namespace qv {

// Start-up pauses the handset-state checks around the audio wizard itself.
void QtStartupUi::RunAudioWizard() {
  AudioWizardParts parts;
  parts.profile = &profile_;
  parts.handsetPacks = [] { return InstalledDevicePackNames(); };
  qv::RunAudioWizard(nullptr, parts);
}
// The wizard gets a getter instead of a pointer, so the engine is built only if the wizard asks
// for it. Outside a sign-in pass the getter returns null.
void QtStartupUi::RunNetworkWizard() {
  RunNetworkSetupWizard(nullptr, {&profile_, [this] { return engine_.voiceEngine(); }});
}

// The backend comes back to this owner for the engine on each call, so one backend serves every
// pass although the engine is replaced in between. It dereferences the pointer without a check, so
// it may be used only between CreateVoiceEngine() and DeleteVoiceEngine().
QtEngineOwner::QtEngineOwner(const Profile& profile, MessageBoxes& boxes)
    : profile_(profile),
      boxes_(boxes),
      signIn_(std::make_unique<VoiceEngineSignIn>(
          [this]() -> VoiceEngine& { return *voiceEngine(); })) {}

// Defined here because the header only forward-declares VoiceEngine and SignInBackend, and
// unique_ptr needs the complete types to delete them.
QtEngineOwner::~QtEngineOwner() = default;

VoiceEngine* QtEngineOwner::voiceEngine() {
  if (!voice_ && wanted_) {
    VoiceEngine::Parts parts;
    parts.profile = &profile_;
    parts.boxes = &boxes_;
    voice_ = std::make_unique<VoiceEngine>(std::move(parts));
  }
  return voice_.get();
}

SignInBackend& QtEngineOwner::signIn() { return *signIn_; }

void QtEngineOwner::DeleteVoiceEngine() {
  // Pointers and references taken from voiceEngine() earlier dangle from here on. Clearing the
  // flag keeps a late caller from building another engine before the next CreateVoiceEngine().
  voice_.reset();
  wanted_ = false;
}

void QtEngineOwner::PauseCheckPhoneState(bool pause) {
  // Goes through voiceEngine(), so within a pass this call builds the engine if nothing has used
  // it yet; outside one it does nothing.
  if (VoiceEngine* voice = voiceEngine()) voice->PauseCheckPhoneState(pause ? 1 : 0);
}

namespace {

// The record window's view of the voice engine.
class VoiceEngineRecording : public RecordingControl {
 public:
  // The folder is fixed for the life of this object, while the engine is only borrowed and must
  // outlive it.
  VoiceEngineRecording(VoiceEngine& voice, std::string folder)
      : voice_(voice), folder_(std::move(folder)) {}
  int CallState() override { return voice_.GetCallState(); }
  void StartRecording() override { voice_.StartRecording(); }
  void StopRecording() override { voice_.StopRecording(); }
  std::string RecordingsFolder() override { return folder_; }
  void OpenFolder(const std::string& folder) override {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
  }

 private:
  VoiceEngine& voice_;
  std::string folder_;
};

}  // namespace

SignInDialogResult QtStartupUi::RunSignInDialog(const SignInDialogInput& input) {
  // This only marks the engine as wanted and builds nothing. A pass that already has one keeps it
  // when the dialog runs again.
  if (!engine_.HasVoiceEngine()) engine_.CreateVoiceEngine();
  SignInDialog dialog(input, engine_.signIn(), profile_);
  // Shown first, then the engine starts (an automatic sign-in starts it before showing).
  QTimer::singleShot(100, &dialog, [this] { engine_.voiceEngine(); });
  // The timer above has the dialog as its context, so if the dialog is gone before the 100 ms are
  // over, the engine start is dropped with it.
  dialog.Run();
  return dialog.signInResult();
}

// The window is declared last and so destroyed first, while the shell, pages, link, recording and
// prompts it was given still exist. Keep that order when adding parts.
void QtStartupUi::RunMainWindow(CallLists lists) {
  VoiceEngine* voice = engine_.voiceEngine();
  if (!voice) return;
  QtDesktopShell shell;
  AccountPages pages(voice->serviceClient(), shell);
  VoiceEngineWindowLink link(*voice);
  VoiceEngineRecording recording(*voice, RecordingsFolder(profile_));
  // The prompts are a part of the window and must exist before it, so they start with no owner and
  // get one once the window is built.
  DialogCallPrompts prompts(*voice, profile_, engine_.boxes(), nullptr);
  ClientEnvironment environment;
  environment.osKind = DetectOperatingSystem();
  // Read once, so the call report's environment and the window work with the same number.
  const int generation = EngineGeneration();
  MainWindowDependencies parts{profile_, *voice, link, recording, engine_.boxes(), pages, shell,
                               prompts, CallReportEnvironment{generation, FirewallKind},
                               environment, generation, lists,
                               SessionSettingsParts(*voice, profile_, engine_.boxes(), pages, languages_)};
  MainWindow window(parts);
  prompts.SetOwnerWindow(&window);
  // The engine's state changes reach the window's device pack.
  voice->SetDevicePackNotifier(
      [&window](int status) { window.controller().NotifyDevicePack(status); });
  window.SetLanguagePacks(languages_);
  mainWindow_ = &window;
  SetMainWindow(&window);
  RunWindowUntilDone(window);
  SetMainWindow(nullptr);
  // The notifier holds a reference to the local window, but the engine lives on after this method.
  // It has to be removed before the window is destroyed, or the next status change would reach a
  // dead object.
  voice->SetDevicePackNotifier(nullptr);
  mainWindow_ = nullptr;
}

bool QtStartupPlatform::SignalStarter() { return qv::SignalStarter(); }

// The qv:: prefix picks the free function; without it the method would call itself without end.
char QtStartupPlatform::DetectPersonalFirewall() { return qv::DetectPersonalFirewall(); }

void QtStartupPlatform::ReleaseInstanceLock() { lock_.Release(); }

bool QtStartupPlatform::StartProgram(const std::string& program) {
  // The whole string is the program's path and no arguments are passed, so spaces in it don't
  // split it. The started process survives this one's exit.
  return QProcess::startDetached(QString::fromStdString(program), {});
}

}  // namespace qv
