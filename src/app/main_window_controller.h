// main_window_controller.h  what the main window does, apart from its widgets: the
// opening steps, the message table, timer 100, element clicks, the keyboard, the menu
// commands, skin changes and the manager protocol. The window only routes to it.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/clock_display.h"
#include "ads/ad_banner.h"
#include "calling/call_engine.h"
#include "calling/call_handlers.h"
#include "calling/call_history.h"
#include "calling/call_prompts.h"
#include "calling/call_screen.h"
#include "calling/call_window_links.h"
#include "calling/redial_list.h"
#include "control/manager_session.h"
#include "packs/device_pack_manager.h"
#include "platform/message_box.h"
#include "service/account_pages.h"
#include "service/service_client.h"
#include "skin/skin_call_screen.h"
#include "skin/skin_window.h"

namespace qv {

class LcdGroup;
class NumberEntryGroup;
class MediaGroup;
class LanguagePackManager;
class Profile;
class ServiceClient;
class SkinDescription;
class SkinElement;

// The voice engine's operations the window uses besides the call's own.
class MainWindowEngine {
 public:
  virtual ~MainWindowEngine() = default;
  virtual void ApplyNetworkSettings() = 0;
  virtual void ApplyAudioSettings(int checkDevices) = 0;
  virtual std::uint16_t GetPlayVolume() = 0;
  virtual std::uint16_t GetRecordVolume() = 0;
  virtual void SetPlayVolume(std::uint16_t volume) = 0;
  virtual void SetRecordVolume(std::uint16_t volume) = 0;
  virtual void PlayKeyTone(char key) = 0;
  virtual void HangUp() = 0;
  virtual void SetCallWaiting(bool on) = 0;
  // The engine's line quality (the indicator frame).
  virtual int NetQuality() = 0;
};

// The window itself, as the widgets provide it.
class MainWindowHost {
 public:
  virtual ~MainWindowHost() = default;
  // Ends the modal run of the window.
  virtual void CloseWindow() = 0;
  virtual void Minimise() = 0;
  virtual void HideWindow() = 0;
  virtual void ShowNormal() = 0;
  virtual void BringToFront() = 0;
  // Size, shape and paint the window from the skin (none: an empty window).
  virtual void AttachSkin(SkinDescription* skin, bool topmost) = 0;
  virtual void RepaintAll() = 0;
  virtual void StartClockTimer() = 0;
  virtual void StopClockTimer() = 0;
  virtual void SetWaitCursor(bool wait) = 0;
  virtual void WaitPumping(int milliseconds) = 0;
  virtual void ShowTooltip(const std::string& text) = 0;
  virtual void HideTooltip() = 0;
  virtual void ShowRecordWindow(bool show) = 0;
  virtual void OpenSettings(int page) = 0;
  virtual void CreateTrayIcon() = 0;
  virtual void PostMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // A prompt or message box of the program is open and waits for the user.
  virtual bool PromptOpen() { return false; }
};

struct MainWindowParts {
  const Profile& profile;
  CallEngine& callEngine;
  MainWindowEngine& engine;
  MessageBoxes& boxes;
  AccountPages& pages;
  DesktopShell& shell;
  CallPrompts& prompts;
  MainWindowHost& host;
  CallReportEnvironment reportEnvironment;
  // The operating system; the device facts are filled in when the window opens.
  ClientEnvironment clientEnvironment;
  // The process's lists (the Application's), shared with the windows before and after.
  RedialList& redialList;
  CallHistory& callHistory;
};

// Menu commands (the tray menu's and the skin's).
enum MainWindowCommand : unsigned {
  kCommandExit = 32771,
  kCommandRestore = 32772,
  kCommandGeneral = 32773,
  kCommandAddressBook = 32775,
  kCommandAddContact = 32776,
  kCommandTutorial = 32778,
  kCommandSupport = 32779,
  kCommandSound = 32780,
  kCommandAddFunds = 32781,
  kCommandNetwork = 32782,
  kCommandSkin = 32783,
  kCommandDebug = 32784,
  kCommandMyAccount = 32786,
  kCommandSignOut = 32787,
  kCommandViewRates = 32788,
  kCommandDialing = 32789,
  kCommandWhatIs = 32790,
  kCommandInfo = 32791,
  kCommandStore = 32792,
};

class MainWindowController : public AdBannerLinks,
                             public CallWindowLinks,
                             public ManagerController,
                             public SkinListSource {
 public:
  explicit MainWindowController(MainWindowParts parts);
  ~MainWindowController() override;
  MainWindowController(const MainWindowController&) = delete;
  MainWindowController& operator=(const MainWindowController&) = delete;

  // Opening steps from the skin on; false when the skin failed ("A5", empty window).
  bool Open();
  // The window is going away: timer, skin and catalogue.
  void Close();

  // The message table; false for a message that is not the window's.
  bool HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  void OnCommand(unsigned command);
  void OnClockTimer();
  void OnTooltipTimer();
  // A typed character; false when the default handling should have it.
  bool OnCharacter(char c);
  // The window's minimise and restore commands (the flag and "ICON HIDE").
  void OnMinimised();
  void OnRestored();

  void SetManagerSession(ManagerSession* session) { managerSession_ = session; }
  void SetLanguagePacks(LanguagePackManager* languages) { languages_ = languages; }
  SkinDescription* skin() const { return skin_.get(); }
  CallHandlers& calls() { return *calls_; }
  RedialList& redialList() { return parts_.redialList; }
  CallHistory& callHistory() { return parts_.callHistory; }
  bool minimised() const { return minimised_; }
  bool showRates() const { return showRates_; }

  // The device packs while the window is open (none before Open and after Close).
  DevicePackManager* devicePacks() { return devicePacks_.get(); }
  // The telephone state for the active device pack (the engine's state changes).
  void NotifyDevicePack(int status);

  // What a call shows, on the current skin.
  CallScreen& screen() { return screen_; }

  // CallWindowLinks.
  bool PausedByManager() override;
  bool ShowRates() override { return showRates_; }
  void PostRedial(const DialNumber& number) override;
  void PostFollowUp(int code) override;
  void WaitPumping(int milliseconds) override;
  void OpenServicePage(const std::string& linkId) override;
  void NotifyCallConnected() override;
  void NotifyCallEnded() override;
  void NotifyBalance(const std::string& balanceText) override;

  // ManagerController.
  void BringToFront() override;
  bool IsIdle() override;
  bool ReadyToDial() override;
  bool InConnectedCall() override;
  void Dial(const std::string& countryCode, const std::string& number) override;
  void HandsetKey(char key, int kind) override;
  void PackInstalled(int kind, const std::string& fileName) override;
  // Kind 1 of the installed-pack notice.
  void LanguagePackInstalled(const std::string& fileName);
  void ShowMessages(int firstId, int secondId) override;
  void ShowBalance(const std::string& text) override;
  void SetCallWaiting(bool on) override;
  void HangUp() override;
  std::string UserId() override;
  ManagerBalance Balance() override;

  // AdBannerLinks: the banner threads' requests (from their own threads).
  bool FetchAd(const std::string& fileName, std::string& data,
               const std::atomic<bool>& stop) override;
  void ReloadGroup(int groupId) override;
  void RepaintGroup(int groupId) override;

  // SkinListSource: the rows of the skin's drop-down lists.
  std::optional<std::vector<std::string>> Rows(int attr) override;
  std::optional<std::intptr_t> RedialEntry(const std::string& formattedNumber) override;

 private:
  // lParam values of RedialChosen besides a redial entry's position + 1.
  static constexpr std::intptr_t kRedialLastDialled = 0;
  static constexpr std::intptr_t kRedialPending = -1;

  bool LoadSkin();
  // The banner threads live exactly as long as the skin's ad groups.
  void StartBanners();
  void DropSkin();
  void PlaceAndAttachSkin();
  void SetSlidersFromEngine();
  void ShowCallState();
  void OnElementClicked(const SkinElement& element);
  void OnDialKey();
  void ExitRequested();
  void SignOutRequested();
  void Restart();
  void OnListHover(std::uintptr_t wParam, std::intptr_t lParam);
  void OnSkinChanged();
  void OpenDevicePacks();
  void SkinPackInstalled(const std::string& fileName);
  void DevicePackInstalled(const std::string& fileName);
  void OpenErrorPage();
  void ShowBalanceText(const std::string& text);
  void TypeIntoNumber(char c);
  int CallState();
  // Every start of a call from the window runs through here, so a dial request can tell
  // that one is already on its way (its prompt open, its number checked with the service).
  void StartingCall(const std::function<void()>& start);
  // The code of a menu row as last built (the menus leave out pages the service lacks).
  int MenuCode(int listAttr, std::intptr_t row) const;

  LcdGroup* Lcd() const;
  NumberEntryGroup* NumberEntry() const;
  MediaGroup* Media() const;

  MainWindowParts parts_;
  SkinCallScreen screen_;
  std::unique_ptr<CallHandlers> calls_;
  std::unique_ptr<SkinDescription> skin_;
  std::vector<std::unique_ptr<AdBanner>> banners_;
  std::unique_ptr<DevicePackManager> devicePacks_;
  ManagerSession* managerSession_ = nullptr;
  LanguagePackManager* languages_ = nullptr;

  LastCallLength lastCallLength_;
  std::string lastCallText_;
  std::string lastBalanceText_;
  std::map<int, std::vector<MenuRow>> menuRows_;
  DialNumber pendingRedial_;
  bool minimised_ = false;
  bool showRates_ = false;
  bool dialKeyBusy_ = false;
  bool closeBusy_ = false;
  bool liftPauseForOneCall_ = false;
  int callsStarting_ = 0;
};

}  // namespace qv
