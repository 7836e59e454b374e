// application.h  the life of the process: one copy, the launcher check, the sign-in loop,
// and the hand-over to the updater at the end.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"
#include "calling/call_history.h"
#include "calling/redial_list.h"

namespace qv {

class Profile;
class MessageBoxes;
class LanguagePackManager;

// What the sign-in dialog is handed, and what it gives back.
struct SignInDialogInput {
  int location = 0;
  std::string host;
  bool rememberPassword = false;
  std::string user;
  std::string password;
  bool signedOut = false;
  bool autoSignIn = false;
};

struct SignInDialogResult {
  bool accepted = false;  // OK; anything else ends the program
  int location = 0;
  std::string host;
  bool rememberPassword = false;
  std::string user;
  std::string password;
};

// The lists of the whole process, which every main window shares: a sign-out keeps them.
struct CallLists {
  RedialList& redialList;
  CallHistory& callHistory;
};

// The windows and the engine, as start-up sees them. The real program shows Qt windows;
// tests answer from a script.
class StartupUi {
 public:
  virtual ~StartupUi() = default;
  virtual void RunAudioWizard() = 0;
  virtual void RunNetworkWizard() = 0;
  virtual SignInDialogResult RunSignInDialog(const SignInDialogInput& input) = 0;
  // Runs the main window until it ends; it sets ExitAfterMainWindow/SignedOut as it ends.
  virtual void RunMainWindow(CallLists lists) = 0;
};

class EngineOwner {
 public:
  virtual ~EngineOwner() = default;
  virtual bool HasVoiceEngine() const = 0;
  virtual void CreateVoiceEngine() = 0;
  virtual void DeleteVoiceEngine() = 0;  // shuts down first
  virtual void PauseCheckPhoneState(bool pause) = 0;
};

// Platform steps of start-up and shut-down.
class StartupPlatform {
 public:
  virtual ~StartupPlatform() = default;
  // Signals the launcher's starter; false when the program was not started by it.
  virtual bool SignalStarter() = 0;
  virtual char DetectPersonalFirewall() = 0;
  // Gives up the single-instance lock before shut-down.
  virtual void ReleaseInstanceLock() = 0;
  virtual bool StartProgram(const std::string& program) = 0;
};

struct ApplicationParts {
  const Profile& profile;
  StartupUi& ui;
  EngineOwner& engine;
  StartupPlatform& platform;
  MessageBoxes& messages;
  LanguagePackManager& languages;
};

class Application {
 public:
  explicit Application(ApplicationParts parts)
      : parts_(parts), redialList_(parts.profile), callHistory_(parts.profile) {}

  // Everything after the single-instance check. Returns false, always: the process ends.
  bool InitInstance(const std::vector<std::string>& arguments);

  // The buffers start-up keeps for the whole run.
  const CommandLineValues& buffers() const { return buffers_; }
  const RedialList& redialList() const { return redialList_; }
  const CallHistory& callHistory() const { return callHistory_; }

 private:
  void PrepareNetwork(bool firstPass);
  bool RunOnePass(bool firstPass);  // false leaves the loop
  void KeepOrForgetCredentials(const SignInDialogResult& result);
  void ShutDown();

  ApplicationParts parts_;
  RedialList redialList_;
  CallHistory callHistory_;
  CommandLineValues buffers_;
  int location_ = 0;
};

}  // namespace qv
