// qt_startup.h  start-up's windows, engine and platform steps, made of real Qt parts.
#pragma once

#include <memory>

#include "app/application.h"

namespace qv {

class SingleInstanceLock;
class MainWindow;

class MessageBoxes;
class VoiceEngine;
class VoiceEngineSignIn;
class QtEngineOwner;

class QtStartupUi : public StartupUi {
 public:
  QtStartupUi(QtEngineOwner& engine, const Profile& profile) : engine_(engine), profile_(profile) {}
  void RunAudioWizard() override;
  void RunNetworkWizard() override;
  SignInDialogResult RunSignInDialog(const SignInDialogInput& input) override;
  void RunMainWindow() override;

  // The main window while it runs, for a second copy's raise request.
  MainWindow* runningMainWindow() const { return mainWindow_; }

 private:
  QtEngineOwner& engine_;
  const Profile& profile_;
  MainWindow* mainWindow_ = nullptr;
};

// Owns the voice engine between sign-in and sign-out: a fresh engine and service client for
// every pass of the sign-in loop.
class QtEngineOwner : public EngineOwner {
 public:
  QtEngineOwner(const Profile& profile, MessageBoxes& boxes);
  ~QtEngineOwner() override;
  bool HasVoiceEngine() const override { return signIn_ != nullptr; }
  void CreateVoiceEngine() override;
  void DeleteVoiceEngine() override;
  void PauseCheckPhoneState(bool pause) override;

  // Empty outside a sign-in pass.
  VoiceEngine* voiceEngine() const { return voice_.get(); }
  VoiceEngineSignIn* signIn() const { return signIn_.get(); }
  const Profile& profile() const { return profile_; }
  MessageBoxes& boxes() const { return boxes_; }

 private:
  const Profile& profile_;
  MessageBoxes& boxes_;
  std::unique_ptr<VoiceEngine> voice_;
  std::unique_ptr<VoiceEngineSignIn> signIn_;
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
