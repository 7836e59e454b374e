// application.cpp  start-up in its fixed order; every window runs modally from here.
#include "app/application.h"

#include "app/recordings_folder.h"
#include "app/startup_state.h"
#include "app/system_probe.h"
#include "base/string_table.h"
#include "base/trace_log.h"
#include "packs/language_pack_manager.h"
#include "packs/update_handover.h"
#include "platform/message_box.h"
#include "service/guest_mode.h"
#include "settings/profile.h"

namespace qv {

StartupState& Startup() {
  static StartupState state;
  return state;
}

namespace {

bool OutsideNetworkTypes(int type) { return type < 0 || type > 5; }

std::string Cut(const std::string& text, std::size_t bufferSize) {
  return text.size() > bufferSize - 1 ? text.substr(0, bufferSize - 1) : text;
}

}  // namespace

bool Application::InitInstance(const std::vector<std::string>& arguments) {
  if (!parts_.platform.SignalStarter()) {
    parts_.messages.Show(LoadString(2), LoadString(3), MessageBoxButtons::Ok,
                         MessageBoxIcon::Error);
    return false;
  }
  DetectOperatingSystem();
  TellEngineTheRecordingsFolder(RecordingsFolder(parts_.profile));
  buffers_ = ParseCommandLine(arguments);
  parts_.languages.ScanLanguagePacks();

  bool firstPass = true;
  while (RunOnePass(firstPass)) firstPass = false;

  ShutDown();
  return false;
}

void Application::PrepareNetwork(bool firstPass) {
  const Profile& profile = parts_.profile;
  StartupState& state = Startup();
  if (profile.CheckFirstInstallation()) {
    parts_.engine.PauseCheckPhoneState(true);
    parts_.ui.RunAudioWizard();
    parts_.engine.PauseCheckPhoneState(false);
    parts_.ui.RunNetworkWizard();
    // A wizard that ended without a detected type (cancelled, or none on this platform)
    // leaves the network unknown: the first sign-in finds it.
    if (OutsideNetworkTypes(profile.GetOrgNetworkType())) state.NetworkDetectPending = 1;
    return;
  }
  if (!firstPass) {
    state.NetworkDetectPending = 0;
    return;
  }
  const int type = profile.GetNetworkType();
  const int orgType = profile.GetOrgNetworkType();
  if (profile.GetNetworkAutoDetect() != 0 || OutsideNetworkTypes(type) ||
      OutsideNetworkTypes(orgType) || ((type == 5 || orgType == 5) && profile.GetUseProxy() == 0))
    state.NetworkDetectPending = 1;
  if (profile.GetNetworkDetect() != 100) {
    state.NetworkDetectPending = 1;
    profile.SetNetworkDetect(100);
  }
}

bool Application::RunOnePass(bool firstPass) {
  const Profile& profile = parts_.profile;
  StartupState& state = Startup();
  parts_.languages.LoadLanguagePack();
  if (!parts_.engine.HasVoiceEngine()) parts_.engine.CreateVoiceEngine();
  PrepareNetwork(firstPass);
  FirewallKind = parts_.platform.DetectPersonalFirewall();

  SignInDialogInput input;
  input.autoSignIn =
      !buffers_.host.empty() && !buffers_.user.empty() && !buffers_.password.empty();
  if (firstPass) {
    location_ = profile.GetLocation();
    std::string text;
    profile.GetHostname(text, kHostBufferSize);  // an absent value empties the host
    buffers_.host = text;
    std::string user, password;
    if (profile.GetCredentials(user, password, kUserBufferSize)) {
      buffers_.user = user;
      buffers_.password = password;
    }
    if (profile.GetAutoLogin() == 1 && profile.GetRememberPassword() == 1 &&
        !buffers_.host.empty() && !buffers_.user.empty() && !buffers_.password.empty()) {
      TraceLog(kTraceInfo, "AutoLogin ON");
      input.autoSignIn = true;
    }
  }
  input.location = location_;
  input.host = buffers_.host;
  // An automatic sign-in needs the credentials it signs in with, remembered or not (given
  // on the command line, or kept in the buffers over a restart).
  if (profile.GetRememberPassword() == 1) input.rememberPassword = true;
  if (input.rememberPassword || input.autoSignIn) {
    input.user = buffers_.user;
    input.password = buffers_.password;
  }
  input.signedOut = state.SignedOut != 0;

  const SignInDialogResult result = parts_.ui.RunSignInDialog(input);
  if (!result.accepted) return false;

  state.SignedOut = 0;
  buffers_.host = Cut(result.host, kHostBufferSize);
  location_ = result.location;
  profile.SetLocation(result.location);
  profile.SetHostname(buffers_.host);
  TraceLog(kTraceInfo, "Host: %s", buffers_.host.c_str());
  KeepOrForgetCredentials(result);
  buffers_.user = Cut(result.user, kUserBufferSize);
  buffers_.password = Cut(result.password, kPasswordBufferSize);

  parts_.ui.RunMainWindow({redialList_, callHistory_});
  if (state.ExitAfterMainWindow != 0) return false;
  if (state.SignedOut) {
    buffers_.user.clear();
    buffers_.password.clear();
    if (parts_.engine.HasVoiceEngine()) parts_.engine.DeleteVoiceEngine();
  }
  state.ExitAfterMainWindow = 1;
  return true;
}

void Application::KeepOrForgetCredentials(const SignInDialogResult& result) {
  const Profile& profile = parts_.profile;
  // A session without a confirmed account (a guest login, or one the service let go on as
  // a guest) has nothing to remember: the remembered account stays for the next start.
  if (GuestMode()) return;
  profile.SetRememberPassword(result.rememberPassword ? 1 : 0);
  if (result.rememberPassword) {
    profile.SetCredentials(result.user, result.password);
  } else {
    // Not to be remembered: the password goes; the user ID alone is no secret.
    profile.ForgetPassword();
  }
}

void Application::ShutDown() {
  parts_.platform.ReleaseInstanceLock();
  if (parts_.engine.HasVoiceEngine()) parts_.engine.DeleteVoiceEngine();
  HandOverUpdaterFiles(parts_.profile);
  parts_.languages.UnloadLanguagePack();
  // The updater starts after the log is closed; the line says it is about to.
  const std::string updater = UpdaterToStart(parts_.profile);
  if (!updater.empty()) TraceLog(kTraceInfo, "start updater %s", updater.c_str());
  TraceLogStop();
  StartUpdaterIfAsked(parts_.profile,
                      [this](const std::string& program) { return parts_.platform.StartProgram(program); });
}

}  // namespace qv
