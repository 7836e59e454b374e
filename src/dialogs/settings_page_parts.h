// settings_page_parts.h  what the settings sheet and its pages are built from: the Profile,
// the facts of the running session and the ways back to the main window. Every function may
// be empty; a page then behaves as if the fact were unknown (not idle, no names, no list).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace qv {

class CallHistory;
class DesktopShell;
class MessageBoxes;
class ProductList;
class Profile;
class RedialList;

// The service configuration's SOCKS server, for "I'll use quorvin socks proxy server".
struct SocksServer {
  std::string host;
  int port = 0;
};

struct SettingsPageParts {
  const Profile* profile = nullptr;
  MessageBoxes* boxes = nullptr;

  // Call state 1: no call in progress.
  std::function<bool()> isIdle;
  std::function<bool()> guestMode;
  // The signed-in account's user ID.
  std::function<std::string()> accountUserId;
  // Whether a typed password unlocks a guarded setting (the account's, or any in guest mode).
  std::function<bool(const std::string& typed)> passwordAccepted;
  // Shows the password prompt; none when it was cancelled.
  std::function<std::optional<std::string>(QWidget* parent)> askPassword;

  // The voice engine's names of a playback and a recording device.
  std::function<std::string(int id)> playDeviceName;
  std::function<std::string(int id)> recordDeviceName;
  // Pauses (true) and resumes the engine's handset-state checks around the audio wizard.
  std::function<void(bool pause)> pauseHandsetChecks;
  // The wizards, modal over `parent`; false when the wizard could not run.
  std::function<bool(QWidget* parent)> runAudioWizard;
  std::function<bool(QWidget* parent)> runNetworkWizard;
  std::function<std::optional<SocksServer>()> socksServer;

  // Account web pages by identifier, with a page name appended ("tutorial", "settings.html").
  std::function<void(const std::string& identifier)> openAccountPage;
  std::function<void(const std::string& identifier, const std::string& extra)> openWebPage;

  // Posts one of the program's window messages to the main window.
  std::function<void(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)>
      postToMainWindow;
  // Keeps the main window above all others, or not, without moving or sizing it.
  std::function<void(bool topmost)> setMainWindowTopmost;

  // File names of the installed language packs ("language/res*.so").
  std::function<std::vector<std::string>()> languagePackFiles;
  // The language pack manager's display name for a language identifier.
  std::function<std::string(const std::string& identifier)> languageName;

  // The session's lists, kept by the main window.
  RedialList* redialList = nullptr;
  CallHistory* callHistory = nullptr;
  std::function<const ProductList*()> products;
  // The window's two remaining-redial counters, set when "DIALRETRY" is applied.
  std::function<void(int retries)> setRemainingRedials;

  // Opens the log file and folders of the Debug page.
  DesktopShell* shell = nullptr;
};

}  // namespace qv
