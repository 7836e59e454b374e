// sign_in_flow.h  what the sign-in dialog decides, apart from its widgets: automatic
// sign-in, network detection before signing in, and the checks of "Login".
#pragma once

#include <functional>
#include <string>

namespace qv {

class Profile;

// The voice engine and service client, as the sign-in dialog uses them.
class SignInBackend {
 public:
  virtual ~SignInBackend() = default;
  // Both the engine and the service client exist.
  virtual bool CanDetectNetwork() const = 0;
  virtual int DetectorCount() const = 0;
  // Starts the engine's detection against detector entry `index`; false when the entry
  // cannot be used.
  virtual bool StartNetworkCheck(int index) = 0;
  // True while the detection runs; `type` holds the result once it has ended.
  virtual bool NetworkCheckRunning(int& type) = 0;
  virtual void ApplyNetworkSettings() = 0;
  // The sign-in sequence; it shows its own messages. 1 or 0.
  virtual int SignIn(int site, const std::string& host, const std::string& user,
                     const std::string& password) = 0;
  // The service host the sign-in ended on.
  virtual std::string CurrentHost() const = 0;
};

// The detection over the detector entries: the first type other than 5 wins; 5 when
// every entry gives 5 or there is none. Writes "NETWORK TYPE" and "ORG NETWORK TYPE" and
// applies them. `wait` keeps the windows alive between polls (short steps).
int DetectNetworkType(SignInBackend& backend, const Profile& profile,
                      const std::function<void(int ms)>& wait);

// The values of the sign-in dialog when "Login" is pressed.
struct LoginForm {
  int site = 0;
  std::string siteHost;
  std::string user;
  std::string password;
  bool guest = false;
  bool rememberPassword = false;
};

enum class LoginStep {
  FocusUser,       // the user ID is empty
  FocusPassword,   // the password is empty
  NeedLocation,    // no site host yet: ask for it with the Location dialog
  SignedIn,        // the dialog ends with OK
  Failed,          // the sign-in failed; the dialog stays
};

// Runs "Login" once the dialog's values are taken. `askLocation` opens the Location dialog
// on the site host text and returns false on Cancel.
struct LoginOutcome {
  LoginStep step;
  std::string host;  // on SignedIn: the host the service client ended on
};
LoginOutcome RunLogin(LoginForm& form, const std::string& userHandedIn, SignInBackend& backend,
                      const Profile& profile,
                      const std::function<bool(std::string& siteHost)>& askLocation,
                      const std::function<void(int ms)>& wait);

// Automatic sign-in before the dialog is shown. True when signed in (`host` then holds the
// service client's host); false leaves the dialog to open normally.
bool TryAutoSignIn(int site, const std::string& host, const std::string& user,
                   const std::string& password, SignInBackend& backend, const Profile& profile,
                   const std::function<void(int ms)>& wait, std::string& signedInHost);

// Ten asterisks stand in both fields while "Guest Login" is ticked, and are sent as such.
inline constexpr const char* kGuestFieldText = "**********";

}  // namespace qv
