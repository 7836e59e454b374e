// qt_startup.h  start-up's windows, engine and platform steps, made of real Qt parts.
#pragma once

#include <memory>

#include "app/application.h"

namespace qv {

class LanguagePackManager;

class SingleInstanceLock;
class MainWindow;

class MessageBoxes;
class VoiceEngine;
class SignInBackend;
class QtEngineOwner;

class QtStartupUi : public StartupUi {
 public:
  QtStartupUi(QtEngineOwner& engine, const Profile& profile) : engine_(engine), profile_(profile) {}
  void RunAudioWizard() override;
  void RunNetworkWizard() override;
  SignInDialogResult RunSignInDialog(const SignInDialogInput& input) override;
  void RunMainWindow(CallLists lists) override;

  // The main window while it runs, for a second copy's raise request.
  MainWindow* runningMainWindow() const { return mainWindow_; }
  // The Application's packs, which an installed-pack notice rescans.
  void SetLanguagePacks(LanguagePackManager* languages) { languages_ = languages; }

 private:
  QtEngineOwner& engine_;
  const Profile& profile_;
  MainWindow* mainWindow_ = nullptr;
  LanguagePackManager* languages_ = nullptr;
};

// Owns the voice engine between sign-in and sign-out: a fresh engine and service client for
// every pass of the sign-in loop. The engine's sound and SIP start-up takes a while, so the
// engine asked for by the pass is built when first used, which lets the sign-in dialog
// appear first.
class QtEngineOwner : public EngineOwner {
 public:
  QtEngineOwner(const Profile& profile, MessageBoxes& boxes);
  ~QtEngineOwner() override;
  bool HasVoiceEngine() const override { return wanted_; }
  void CreateVoiceEngine() override { wanted_ = true; }
  void DeleteVoiceEngine() override;
  void PauseCheckPhoneState(bool pause) override;

  // Empty outside a sign-in pass; built on the first call within one.
  VoiceEngine* voiceEngine();
  // The sign-in dialog's backend for this pass (it builds the engine when it needs it).
  SignInBackend& signIn();
  const Profile& profile() const { return profile_; }
  MessageBoxes& boxes() const { return boxes_; }

 private:
  const Profile& profile_;
  MessageBoxes& boxes_;
  bool wanted_ = false;
  std::unique_ptr<VoiceEngine> voice_;
  std::unique_ptr<SignInBackend> signIn_;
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
