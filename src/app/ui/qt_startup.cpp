// qt_startup.cpp  every window runs modally on the one UI thread.
#include "app/ui/qt_startup.h"

#include <QProcess>

#include "app/service_sign_in.h"
#include "app/system_probe.h"
#include "app/ui/main_window.h"
#include "dialogs/sign_in_dialog.h"
#include "platform/local_channel.h"
#include "platform/window_messages.h"

namespace qv {

// The audio and network wizards arrive with the wizard work; a first run goes straight on.
void QtStartupUi::RunAudioWizard() {}
void QtStartupUi::RunNetworkWizard() {}

QtEngineOwner::QtEngineOwner(const Profile& profile, MessageBoxes& boxes)
    : profile_(profile), boxes_(boxes) {}

QtEngineOwner::~QtEngineOwner() = default;

void QtEngineOwner::CreateVoiceEngine() {
  service_ = std::make_unique<ServiceClient>(profile_);
  signIn_ = std::make_unique<ServiceSignIn>(*service_, boxes_);
}

void QtEngineOwner::DeleteVoiceEngine() {
  signIn_.reset();
  service_.reset();
}

SignInDialogResult QtStartupUi::RunSignInDialog(const SignInDialogInput& input) {
  if (!engine_.HasVoiceEngine()) engine_.CreateVoiceEngine();
  SignInDialog dialog(input, *engine_.signIn(), profile_);
  dialog.exec();
  return dialog.signInResult();
}

void QtStartupUi::RunMainWindow() {
  MainWindow window;
  mainWindow_ = &window;
  SetMainWindow(&window);
  window.exec();
  SetMainWindow(nullptr);
  mainWindow_ = nullptr;
}

bool QtStartupPlatform::SignalStarter() { return qv::SignalStarter(); }

char QtStartupPlatform::DetectPersonalFirewall() { return qv::DetectPersonalFirewall(); }

void QtStartupPlatform::ReleaseInstanceLock() { lock_.Release(); }

bool QtStartupPlatform::StartProgram(const std::string& program) {
  return QProcess::startDetached(QString::fromStdString(program), {});
}

}  // namespace qv
