// qt_startup.h  start-up's windows, engine and platform steps, made of real Qt parts.
#pragma once

#include "app/application.h"

namespace qv {

class SingleInstanceLock;
class MainWindow;

class SignInBackend;

class QtStartupUi : public StartupUi {
 public:
  QtStartupUi(SignInBackend& signIn, const Profile& profile) : signIn_(signIn), profile_(profile) {}
  void RunAudioWizard() override;
  void RunNetworkWizard() override;
  SignInDialogResult RunSignInDialog(const SignInDialogInput& input) override;
  void RunMainWindow() override;

  // The main window while it runs, for a second copy's raise request.
  MainWindow* runningMainWindow() const { return mainWindow_; }

 private:
  SignInBackend& signIn_;
  const Profile& profile_;
  MainWindow* mainWindow_ = nullptr;
};

// Owns the voice engine between sign-in and sign-out.
class QtEngineOwner : public EngineOwner {
 public:
  bool HasVoiceEngine() const override { return created_; }
  void CreateVoiceEngine() override { created_ = true; }
  void DeleteVoiceEngine() override { created_ = false; }
  void PauseCheckPhoneState(bool) override {}

 private:
  bool created_ = false;
};

class QtStartupPlatform : public StartupPlatform {
 public:
  explicit QtStartupPlatform(SingleInstanceLock& lock) : lock_(lock) {}
  bool SignalStarter() override;
  char DetectPersonalFirewall() override;
  void ReleaseInstanceLock() override;
  bool StartProgram(const std::string& program) override;

 private:
  SingleInstanceLock& lock_;
};

}  // namespace qv
