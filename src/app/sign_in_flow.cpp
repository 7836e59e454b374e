// sign_in_flow.cpp  the order of the sign-in steps; the dialog only shows them.
#include "app/sign_in_flow.h"

#include "app/startup_state.h"
#include "service/guest_mode.h"
#include "settings/profile.h"

namespace qv {

namespace {

// A detection against a near detector ends within milliseconds: a long poll step would
// hold the sign-in (and the main window after it) for most of the step.
constexpr int kNetworkCheckPollMs = 20;

}  // namespace

// Entries are tried one at a time in index order, and the call returns only when the last check it
// started has ended, so its length depends on the backend.
int DetectNetworkType(SignInBackend& backend, const Profile& profile,
                      const std::function<void(int ms)>& wait) {
  int found = 5;
  for (int index = 0; index < backend.DetectorCount(); ++index) {
    // An entry that cannot start is skipped without a wait.
    if (!backend.StartNetworkCheck(index)) continue;
    // Reset for each entry, so a check that ends without writing a type counts as 5 and the loop
    // moves on.
    int type = 5;
    while (backend.NetworkCheckRunning(type)) wait(kNetworkCheckPollMs);
    if (type != 5) {
      found = type;
      break;
    }
  }
  // Written even when nothing was found, so a 5 replaces the type of an earlier detection.
  profile.SetNetworkType(found);
  profile.SetOrgNetworkType(found);
  backend.ApplyNetworkSettings();
  return found;
}

namespace {

void DetectWhenPending(SignInBackend& backend, const Profile& profile,
                       const std::function<void(int ms)>& wait) {
  if (Startup().NetworkDetectPending && backend.CanDetectNetwork())
    DetectNetworkType(backend, profile, wait);
  // Cleared whether or not a check ran: with a backend that cannot detect, the request is dropped
  // and not kept for a later sign-in.
  Startup().NetworkDetectPending = 0;
}

}  // namespace

bool TryAutoSignIn(int site, const std::string& host, const std::string& user,
                   const std::string& password, SignInBackend& backend, const Profile& profile,
                   const std::function<void(int ms)>& wait, std::string& signedInHost) {
  DetectWhenPending(backend, profile, wait);
  // On failure signedInHost keeps whatever the caller put in it.
  if (backend.SignIn(site, host, user, password) != 1) return false;
  signedInHost = backend.CurrentHost();
  return true;
}

LoginOutcome RunLogin(LoginForm& form, const std::string& userHandedIn, SignInBackend& backend,
                      const Profile& profile,
                      const std::function<bool(std::string& siteHost)>& askLocation,
                      const std::function<void(int ms)>& wait) {
  if (form.guest) form.rememberPassword = false;
  if (form.user.empty()) return {LoginStep::FocusUser, {}};
  if (form.password.empty()) return {LoginStep::FocusPassword, {}};
  // Happens before the location question, so it stands even when the login then ends in
  // NeedLocation.
  if (form.user != userHandedIn) profile.SetSelectProductMethod(0);
  if (form.siteHost.empty()) {
    // The dialog edits a copy, so text typed before a Cancel does not reach the form.
    std::string edited = form.siteHost;
    if (askLocation && askLocation(edited)) form.siteHost = edited;
    // Reached after a Cancel, an accepted blank text, or when no askLocation was given.
    if (form.siteHost.empty()) return {LoginStep::NeedLocation, {}};
  }
  const std::string host = form.siteHost;
  DetectWhenPending(backend, profile, wait);
  // Set before SignIn and written both ways, so a normal login after a guest one switches the mode
  // off again.
  SetGuestMode(form.guest ? 1 : 0);
  if (backend.SignIn(form.site, host, form.user, form.password) != 1)
    return {LoginStep::Failed, {}};
  return {LoginStep::SignedIn, backend.CurrentHost()};
}

}  // namespace qv
