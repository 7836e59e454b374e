// main_window_controller.cpp  every path that the user or the engine can take through the
// main window; the widgets only deliver them here.
#include "app/main_window_controller.h"

#include "app/keypad_keys.h"
#include "app/startup_state.h"
#include "base/last_error_code.h"
#include "base/string_table.h"
#include "base/trace_log.h"
#include "calling/billing_display.h"
#include "calling/call_prompt_plan.h"
#include "calling/country_table_source.h"
#include "calling/voice_engine_events.h"
#include "service/guest_mode.h"
#include "service/service_client.h"
#include "settings/profile.h"
#include "skin/animation_element.h"
#include "skin/button_element.h"
#include "skin/list_colors.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_description.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/skin_messages.h"

namespace qv {
namespace {

constexpr int kProgramNameString = 3;
constexpr int kExitDuringCallString = 146;
constexpr int kSignOutDuringCallString = 153;
// The first of four consecutive strings: OnListHover adds the element number 0 to 3, which gives
// strings 97 to 100.
constexpr int kTooltipFirstString = 97;
constexpr int kIncomingCallString = 190;


// The result is the page number for OpenSettings, or -1 for a command that has no page, which
// OnCommand then ignores.
int SettingsPageOfCommand(unsigned command) {
  switch (command) {
    case kCommandGeneral: return 0;
    case kCommandSound: return 1;
    case kCommandNetwork: return 2;
    case kCommandSkin: return 3;
    case kCommandDialing: return 4;
    case kCommandDebug: return 5;
    case kCommandInfo: return 6;
    default: return -1;
  }
}

}  // namespace

// screen_ is handed functions rather than a skin pointer, because skin_ is replaced on a skin
// change and is null when loading fails; each call finds the skin of that moment.
MainWindowController::MainWindowController(MainWindowParts parts)
    : parts_(parts),
      screen_([this] { return skin_.get(); }, [this] { parts_.host.BringToFront(); }) {
  calls_ = std::make_unique<CallHandlers>(
      CallParts{parts_.callEngine, parts_.profile, screen_, *this, parts_.prompts, parts_.boxes,
                parts_.redialList, parts_.callHistory, parts_.reportEnvironment});
  SetSkinListSource(this);
}

// The skin list source is one setting shared by the process. It is withdrawn only while it still
// names this window, so that a controller registered later keeps its place.
MainWindowController::~MainWindowController() {
  Close();
  if (CurrentSkinListSource() == this) SetSkinListSource(nullptr);
}

// The code here treats state 1 as idle, 2 and 3 as a call being set up, and 4 as connected. Exit,
// sign-out, restart and the dial key's call start all insist on 1.
int MainWindowController::CallState() { return parts_.callEngine.call().callState; }

// Null when no skin is loaded, when the skin lacks the group, or when the group is of another
// type. Skins need not have the group, so callers test the result each time; NumberEntry and Media
// work the same way.
LcdGroup* MainWindowController::Lcd() const {
  return skin_ ? dynamic_cast<LcdGroup*>(skin_->FindGroup(kGroupLcd)) : nullptr;
}

NumberEntryGroup* MainWindowController::NumberEntry() const {
  return skin_ ? dynamic_cast<NumberEntryGroup*>(skin_->FindGroup(kGroupDialNumberEdit)) : nullptr;
}

MediaGroup* MainWindowController::Media() const {
  return skin_ ? dynamic_cast<MediaGroup*>(skin_->FindGroup(kGroupMedia)) : nullptr;
}

bool MainWindowController::LoadSkin() {
  // The number entry starts with the profile's country code; before any was stored, with
  // the code of the user's own country, so a first national number dials as typed.
  std::string countryCode;
  if (!parts_.profile.GetCountryCode(countryCode)) countryCode = UserLocaleCallingCode();
  SetSkinCountryCode(countryCode);
  skin_ = std::make_unique<SkinDescription>();
  if (!skin_->LoadDescription()) {
    TraceLog(kTraceError, "fail to create skin");
  } else if (!skin_->LoadImages()) {
    TraceLog(kTraceError, "fail to prepare skin");
  } else {
    return true;
  }
  // A skin that failed halfway is dropped, so a non-null skin_ has both its description and its
  // images after this method. The code set next is what OpenErrorPage passes on, until something
  // replaces it.
  skin_.reset();
  SetLastErrorCode("A5");
  return false;
}

// Also called after a skin change in which no skin could be loaded; the host is then handed a null
// skin.
void MainWindowController::PlaceAndAttachSkin() {
  parts_.host.AttachSkin(skin_.get(), parts_.profile.GetTopWindow() == 1);
}

void MainWindowController::SetSlidersFromEngine() {
  if (MediaGroup* media = Media()) {
    media->SetMicrophoneLevel(parts_.engine.GetRecordVolume());
    media->SetSpeakerLevel(parts_.engine.GetPlayVolume());
  }
}

// The skin comes first, because nothing else is started when it fails. Network and audio settings
// follow, then the device packs and the report to the service, which describes the audio devices
// just set up. The banners and the clock timer start near the end, when the display is filled and
// the skin attached.
bool MainWindowController::Open() {
  if (!LoadSkin()) {
    parts_.host.AttachSkin(nullptr, false);
    return false;
  }
  parts_.engine.ApplyNetworkSettings();
  parts_.engine.ApplyAudioSettings(1);
  OpenDevicePacks();
  ServiceClient* service = parts_.callEngine.serviceClient();
  // Without a service client the rates stay hidden, and OnClockTimer passes no balance to the
  // display.
  showRates_ = service && service->config().showRate() != 0;

  if (LcdGroup* lcd = Lcd()) {
    lcd->SetIndicator(0);
    lcd->SetTime(ClockText(std::time(nullptr)), false);
    lcd->SetMessageIds(5, 10);
  }
  // The call report goes out whether or not rates are shown; showRates_ decides only about
  // displaying the balance it returns.
  const std::string balance = calls_->SendCallReport();
  if (showRates_) ShowBalanceText(balance);
  if (service) {
    // The device facts are those the audio set-up above has just learned.
    ClientEnvironment environment = parts_.clientEnvironment;
    environment.playDevice = PlayDeviceName();
    environment.recordDevice = RecordDeviceName();
    environment.audioCheck = static_cast<int>(AudioDeviceCheckResult());
    service->ClientInfoRequest(environment);
  }
  SetSlidersFromEngine();
  PlaceAndAttachSkin();
  StartBanners();
  // A guest session skips loading the redial list, which belongs to the process and outlives this
  // window.
  if (!GuestMode()) parts_.redialList.LoadRedialList(calls_->LastDialledNumber());
  parts_.host.CreateTrayIcon();
  parts_.host.StartClockTimer();
  return true;
}

void MainWindowController::OpenDevicePacks() {
  // A pack posts from its own thread; the host queues the key for the window's thread.
  DevicePackWindow window{[this](char key, int kind) {
    // Going through unsigned char keeps a key above 0x7f from being sign-extended: where char is
    // signed, -1 travels as 255, and HandleMessage casts it back to the same char.
    parts_.host.PostMessage(kMsgDevicePackKey, static_cast<unsigned char>(key), kind);
    return true;
  }};
  devicePacks_ = std::make_unique<DevicePackManager>(parts_.profile, std::move(window));
  devicePacks_->ScanDevicePacks();
  devicePacks_->ActivateDevicePack();
}

// There is no manager before Open has reached OpenDevicePacks or after Close; a notice is then
// dropped.
void MainWindowController::NotifyDevicePack(int status) {
  if (devicePacks_) devicePacks_->NotifyDevicePack(status);
}

// The destructor runs this too, so each step must bear being repeated on a window that is already
// closed or was never opened.
void MainWindowController::Close() {
  parts_.host.StopClockTimer();
  // The pack's thread ends here, before the window it posts to goes.
  devicePacks_.reset();
  DropSkin();
  ForgetSkinCatalogue();
  minimised_ = false;
}

void MainWindowController::DropSkin() {
  // Destroying a banner joins its thread, so this can block until a download in progress has given
  // up. Clearing the list later would leave a thread calling SetFrame on a destroyed element.
  banners_.clear();  // each thread has ended before its element goes
  if (!skin_) return;
  // Mouse tracking and focus are let go while the elements still exist, since skin_.reset()
  // destroys them.
  AbandonSkinTracking();
  DropElementFocus();
  skin_.reset();
}

// Banners are appended, so DropSkin has to have emptied the list first; otherwise a group would
// get a second thread. Each ad group gets one banner of its own.
void MainWindowController::StartBanners() {
  if (!skin_) return;
  for (const auto& group : skin_->groups()) {
    if (group->groupId() != kGroupAd) continue;
    // This is null when element 0 is absent or is no AnimationElement. The banner accepts that:
    // its Step then does nothing but ask for a wait of 3000 ms.
    auto* banner = dynamic_cast<AnimationElement*>(group->FindElement(0));
    banners_.push_back(std::make_unique<AdBanner>(banner, group->groupId(), *this));
  }
}

// True means the message is one of ours, even if there was nothing to do, such as a slider message
// for a skin without a media group. False leaves it to the caller. The meaning of wParam and
// lParam differs by message.
bool MainWindowController::HandleMessage(unsigned message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
  switch (message) {
    case kMsgCommand: OnCommand(static_cast<unsigned>(wParam)); return true;
    case kElementClicked: {
      // A posted click may arrive after a skin change: only an element of this skin counts.
      auto* element = reinterpret_cast<const SkinElement*>(wParam);
      if (skin_ && element &&
          skin_->FindElement(element->groupId(), element->elementId()) == element)
        OnElementClicked(*element);
      return true;
    }
    case kSliderReleased:
      if (MediaGroup* media = Media()) {
        // lParam tells which slider was released, and the level is read back from the media group
        // rather than from the message. A slider without a level leaves the engine's volume alone.
        if (lParam == MediaGroup::kMicrophone && media->MicrophoneLevel())
          parts_.engine.SetRecordVolume(static_cast<std::uint16_t>(*media->MicrophoneLevel()));
        else if (lParam == MediaGroup::kSpeaker && media->SpeakerLevel())
          parts_.engine.SetPlayVolume(static_cast<std::uint16_t>(*media->SpeakerLevel()));
      }
      return true;
    case kEntryDone:
      if (NumberEntryGroup* entry = NumberEntry()) {
        switch (lParam) {
          case NumberEntryGroup::kCodeEdit: entry->ReadCode(); break;
          case NumberEntryGroup::kCodeList: entry->TakeChosenCode(); break;
          case NumberEntryGroup::kNumberEdit: entry->ReadNumber(); break;
          case NumberEntryGroup::kNumberList: entry->TakeChosenNumber(); break;
          default: break;
        }
      }
      return true;
    case kRedialChosen: {
      DialNumber number = calls_->LastDialledNumber();
      if (lParam == kRedialPending) {
        number = pendingRedial_;
      } else if (lParam != kRedialLastDialled) {
        const auto& entries = parts_.redialList.Entries();
        // List choices count from 1: with three entries, 3 takes entries[2] and 4 is dropped. The
        // entry is copied into `number`, so a later change to the list does not alter the call
        // being started.
        if (lParam < 1 || static_cast<std::size_t>(lParam) > entries.size()) return true;
        number = entries[static_cast<std::size_t>(lParam - 1)];
      }
      // The lambda refers to the local `number` and wParam, so StartingCall must run it before
      // returning and may not keep it for later.
      StartingCall([&] { calls_->Redial(wParam != 0, number); });
      return true;
    }
    case kDirectoryChosen:
      OpenDirectoryChoice(MenuCode(kAttrDirectoryList, lParam), parts_.pages, parts_.shell,
                          parts_.profile);
      return true;
    case kAccountMenuChosen: {
      const std::string page = AccountMenuPage(MenuCode(kAttrAccountList, lParam));
      // An empty page name means that the chosen entry has no page, and nothing opens.
      if (!page.empty()) parts_.pages.OpenLinkPage(page);
      return true;
    }
    case kSettingsMenuChosen: parts_.host.OpenSettings(static_cast<int>(lParam)); return true;
    case kHelpMenuChosen: {
      const int code = MenuCode(kAttrHelpList, lParam);
      // Help code 2 goes to the error page, which needs the last error code as well as a page
      // name; the other codes map to plain link pages.
      if (code == 2) {
        OpenErrorPage();
      } else {
        const std::string page = HelpMenuPage(code);
        if (!page.empty()) parts_.pages.OpenLinkPage(page);
      }
      return true;
    }
    case kListHover: OnListHover(wParam, lParam); return true;
    case kReloadGroupImages:
      // wParam is a group number, not a pointer, so a request that arrives after a skin change
      // finds the new skin's group or none at all.
      if (skin_)
        if (SkinGroup* group = skin_->FindGroup(static_cast<int>(wParam))) {
          skin_->ReloadGroupImages(*group);
          parts_.host.RepaintAll();
        }
      return true;
    case kMsgRepaintGroup:
      if (skin_)
        if (SkinGroup* group = skin_->FindGroup(static_cast<int>(wParam)))
          if (SkinWindow* window = CurrentSkinWindow())
            window->Invalidate(QRect(group->x(), group->y(), group->width(), group->height()));
      return true;
    case kMsgCallStatus: calls_->OnCallStatus(static_cast<int>(wParam)); return true;
    case kMsgCallError: calls_->OnCallError(static_cast<int>(wParam)); return true;
    case kMsgIncomingCall: calls_->OnIncomingCall(static_cast<std::uint32_t>(wParam)); return true;
    case kMsgDevicePackKey:
      // As the handset key of the copy-data message, which a pack would send.
      BringToFront();
      HandsetKey(static_cast<char>(wParam), static_cast<int>(lParam));
      return true;
    case kMsgHandsetKey: calls_->OnHandsetKey(static_cast<std::uint32_t>(wParam)); return true;
    case kMsgCallFollowUp: calls_->OnCallFollowUp(static_cast<int>(wParam)); return true;
    case kMsgAudioSettings:
      // The settings are applied first, so that the device pack is activated and the sliders are
      // read with the new audio set-up in force.
      parts_.engine.ApplyAudioSettings(static_cast<int>(wParam));
      if (devicePacks_) devicePacks_->ActivateDevicePack();
      SetSlidersFromEngine();
      return true;
    case kMsgNetworkSettings: parts_.engine.ApplyNetworkSettings(); return true;
    case kMsgVolumeChange:
      if (MediaGroup* media = Media()) {
        // lParam 0 is the microphone and any other value the speaker. The level goes to the slider
        // alone; the engine's volume is not set from here.
        if (lParam == 0) media->SetMicrophoneLevel(static_cast<int>(wParam));
        else media->SetSpeakerLevel(static_cast<int>(wParam));
      }
      return true;
    case kMsgSkinChanged: OnSkinChanged(); return true;
    case kMsgLanguageChanged: Restart(); return true;
    case kMsgClose: ExitRequested(); return true;
    default: return false;
  }
}

void MainWindowController::OnCommand(unsigned command) {
  switch (command) {
    case kCommandExit: ExitRequested(); return;
    case kCommandRestore:
      parts_.host.ShowNormal();
      parts_.host.BringToFront();
      // OnMinimised ignores a window it believes minimised, so without this the next minimise
      // would not hide the window for a profile that asks for it.
      minimised_ = false;
      return;
    case kCommandSignOut: SignOutRequested(); return;
    case kCommandMyAccount: parts_.pages.OpenLinkPage(AccountMenuPage(0)); return;
    case kCommandAddFunds: parts_.pages.OpenLinkPage("addfund"); return;
    case kCommandViewRates: parts_.pages.OpenLinkPage("viewrate"); return;
    case kCommandStore: parts_.pages.OpenLinkPage("store"); return;
    case kCommandAddressBook: parts_.pages.OpenLinkPage("address book"); return;
    case kCommandAddContact: parts_.pages.OpenLinkPage("add contact"); return;
    case kCommandTutorial: parts_.pages.OpenLinkPage("tutorial"); return;
    case kCommandSupport: parts_.pages.OpenLinkPage("faq"); return;
    case kCommandWhatIs: OpenErrorPage(); return;
    default: {
      // Commands without a case of their own are tried as settings pages; one that is unknown
      // there too gives -1 and does nothing.
      const int page = SettingsPageOfCommand(command);
      if (page >= 0) parts_.host.OpenSettings(page);
      return;
    }
  }
}

void MainWindowController::OpenErrorPage() { parts_.pages.OpenWebPage("error", LastErrorCode()); }

void MainWindowController::ExitRequested() {
  if (closeBusy_) return;  // the first request still waits in its message box
  // The window closes only when idle. In any other state the user gets a warning with an OK
  // button, and the request is forgotten rather than carried out after the call.
  if (CallState() == 1) {
    parts_.host.CloseWindow();
    return;
  }
  closeBusy_ = true;
  parts_.boxes.Show(LoadString(kExitDuringCallString), LoadString(kProgramNameString),
                    MessageBoxButtons::Ok, MessageBoxIcon::Warning);
  closeBusy_ = false;
}

void MainWindowController::SignOutRequested() {
  if (CallState() != 1) {
    parts_.boxes.Show(LoadString(kSignOutDuringCallString), LoadString(kProgramNameString),
                      MessageBoxButtons::Ok, MessageBoxIcon::Warning);
    return;
  }
  ForgetCallPromptAnswers();
  // Both flags must be set before the window closes, because Application::RunOnePass reads them
  // once RunMainWindow returns. ExitAfterMainWindow 0 keeps its loop going, and SignedOut 1 makes
  // it clear the user and password and delete the voice engine before the next sign-in dialog.
  Startup().ExitAfterMainWindow = 0;
  Startup().SignedOut = 1;
  parts_.host.CloseWindow();
}

// SignedOut is left alone, so RunOnePass keeps the user and password. With host, user and password
// all filled, the next pass asks for an automatic sign-in. During a call nothing happens, and the
// restart is not queued.
void MainWindowController::Restart() {
  if (CallState() != 1) return;
  Startup().ExitAfterMainWindow = 0;
  parts_.host.CloseWindow();
}

void MainWindowController::OnMinimised() {
  // The system button's click calls this directly after Minimise, so a further report of the same
  // minimise must have no effect.
  if (minimised_) return;
  minimised_ = true;
  if (parts_.profile.GetIconHide() == 1) parts_.host.HideWindow();
}

void MainWindowController::OnRestored() {
  if (!minimised_) return;
  // Cleared before ShowNormal, so that a restore reported from inside that call returns at the
  // test above instead of showing the window again.
  minimised_ = false;
  parts_.host.ShowNormal();
}

// The time element shows the first that applies: the running length of a connected call, the
// blinking length of the last call, that length held steady if the profile asks for it, or the
// clock. Without a display group it returns at once, and the last-call ticks stand still too.
void MainWindowController::OnClockTimer() {
  LcdGroup* lcd = Lcd();
  if (!lcd) return;
  CallSession& call = parts_.callEngine.call();
  const std::time_t now = std::time(nullptr);
  const int state = call.callState;
  if (state == 4) {
    // A call connected 65 seconds ago shows 00:01:05. Elapsed time comes from the clock and not
    // from counted ticks, so a late or lost tick does no harm.
    const long long elapsed = static_cast<long long>(now - call.connectTime);
    const std::string balance = RunningBalanceText(parts_.callEngine, elapsed);
    lcd->SetStatus(LengthText(elapsed), parts_.engine.NetQuality(),
                   showRates_ ? std::optional<std::string>(balance) : std::nullopt);
    return;
  }
  bool clear = false;
  const long long length = lastCallLength_.Tick(call.connectTime, call.endTime, clear);
  // Tick asks for this on its seventh tick. With both times zero it returns 0 from then on, and
  // the display falls through to the branches below.
  if (clear) call.connectTime = call.endTime = 0;
  if (length != 0) {
    // The text is kept beyond the clearing of the times, since the next branch goes on showing it
    // in place of the clock while GetShowLastCallInfo is not 0.
    lastCallText_ = LengthText(length);
    lcd->SetTime(lastCallText_, true);
    lcd->SetIndicator(0);
  } else if (parts_.profile.GetShowLastCallInfo() != 0 && !lastCallText_.empty()) {
    lcd->SetStatus(lastCallText_, 0, std::nullopt);
  } else if (state == 1) {
    // An idle line reports quality 0; a call in any other state reaching this point shows the
    // engine's current reading.
    lcd->SetStatus(ClockText(now), 0, std::nullopt);
  } else {
    lcd->SetStatus(ClockText(now), parts_.engine.NetQuality(), std::nullopt);
  }
}

void MainWindowController::OnTooltipTimer() {
  parts_.host.HideTooltip();
}

void MainWindowController::OnListHover(std::uintptr_t wParam, std::intptr_t lParam) {
  // Both parameters zero mean that the pointer has left the list.
  if (wParam == 0 && lParam == 0) {
    OnTooltipTimer();
    return;
  }
  // The group sits in the low 16 bits and the element in the next 16: 0x20000 plus the group
  // number is element 2, whose tip is string 99. Masking rules out negative numbers, so the upper
  // bound is the one test needed.
  const int group = static_cast<int>(wParam & 0xffff);
  const int element = static_cast<int>((wParam >> 16) & 0xffff);
  if (group != kGroupFunction || element > 3) return;
  parts_.host.ShowTooltip(LoadString(kTooltipFirstString + element));
}

// False hands the character to default handling. An exception is logged and the character counts
// as used, which keeps the exception from passing out through Qt's event loop.
bool MainWindowController::OnCharacter(char c) {
  try {
    const KeyMeaning meaning = MeaningOfCharacter(c);
    switch (meaning.action) {
      case KeyAction::Digit:
        // The tone and the appended character can differ: 'a' plays the tone of '2' but is
        // appended as 'a'. A tone of 0 plays nothing.
        if (meaning.tone) parts_.engine.PlayKeyTone(meaning.tone);
        screen_.AppendDigit(c);
        return true;
      case KeyAction::AppendQuiet: screen_.AppendDigit(c); return true;
      case KeyAction::DeleteLast:
        // With both groups in a skin, the number entry takes the deletion and the LCD is left
        // alone.
        if (NumberEntryGroup* entry = NumberEntry()) entry->DeleteLastDigit();
        else if (LcdGroup* lcd = Lcd()) lcd->DeleteLastDigit();
        return true;
      case KeyAction::Dial: OnDialKey(); return true;
      case KeyAction::Swallow: return true;
      case KeyAction::Other: return false;
    }
  } catch (...) {
    TraceLog(kTraceInfo, "exception in onchar");
  }
  return true;
}

void MainWindowController::OnElementClicked(const SkinElement& element) {
  try {
    const int id = element.elementId();
    switch (element.groupId()) {
      case kGroupDialButtons: {
        char key = 0;
        // Ids 0 to 9 are the digits themselves, 10 is the star and 11 the hash; id 7 gives '7'.
        // Any other id leaves `key` at 0, so it neither sounds nor appends.
        if (id >= 0 && id <= 9) key = static_cast<char>('0' + id);
        else if (id == 10) key = '*';
        else if (id == 11) key = '#';
        if (!key) return;
        parts_.engine.PlayKeyTone(key);
        screen_.AppendDigit(key);
        return;
      }
      case kGroupSystem:
        if (id == 0) {
          parts_.host.Minimise();
          OnMinimised();
        } else if (id == 1) {
          ExitRequested();
        } else if (id == 2) {
          if (std::optional<std::string> sibling = element.GetSkinName())
            ProcessSkinCatalogue().SwapSkinFile(*sibling);
        }
        return;
      case kGroupFunction:
        if (id == 2) parts_.host.OpenSettings(0);
        else if (id == 4) parts_.pages.OpenLinkPage("home");
        return;
      case kGroupDialBox:
        if (id == 0) {
          OnDialKey();
        } else if (id == 1) {
          screen_.ClearNumber();
        } else if (id == 2 && !PausedByManager()) {
          StartingCall([this] { calls_->StartCall(); });
        }
        return;
      case kGroupAd: parts_.pages.OpenLinkPage("ad"); return;
      default: return;
    }
  } catch (...) {
    TraceLog(kTraceInfo, "exception in itemclicked");
  }
}

// One key both dials and hangs up, and Enter comes here as well. The button's toggled face
// decides, not the call state, so the face must be kept in step with the call.
void MainWindowController::OnDialKey() {
  auto* key = skin_ ? dynamic_cast<DButtonElement*>(skin_->FindElement(kGroupDialBox, 0)) : nullptr;
  if (key && key->toggled()) {
    parts_.engine.HangUp();
    // The face goes back at once, without waiting for the engine to report the end, so the next
    // press is taken as a dial.
    screen_.SetDialKeyFace(DialKeyFace::kDial);
    return;
  }
  // The call state alone does not stop a second press that arrives while StartCall is still
  // running, since it may still be 1 then; dialKeyBusy_ drops that press.
  if (CallState() != 1 || dialKeyBusy_) return;
  dialKeyBusy_ = true;
  StartingCall([this] { calls_->StartCall(); });
  dialKeyBusy_ = false;
}

// A newly loaded skin knows nothing of the call in progress, so OnSkinChanged calls this to put
// message, number and key face back according to the call state.
void MainWindowController::ShowCallState() {
  CallSession& call = parts_.callEngine.call();
  switch (call.callState) {
    case 1:
      if (LcdGroup* lcd = Lcd()) lcd->SetTime(ClockText(std::time(nullptr)), false);
      screen_.SetMessageIds(5, 10);
      // The balance last shown is reused, so a change of skin sends no new request for it.
      if (showRates_) ShowBalanceText(lastBalanceText_);
      if (managerSession_) managerSession_->SendBalance();
      break;
    case 2:
    case 3:
      // An answered call being set up shows the caller, not "Dialing...".
      screen_.SetMessageIds(call.incoming ? kIncomingCallString : 6, 0);
      screen_.SetPhoneNumber(call.incoming ? call.destination : calls_->CallNumberText());
      screen_.SetDialKeyFace(DialKeyFace::kHangUp);
      parts_.callEngine.NotifyDevicePack(3);
      break;
    case 4:
      // As on connecting, without asking the service again.
      screen_.SetPhoneNumber(calls_->CallNumberText());
      calls_->ShowConnectedCall();
      parts_.host.ShowRecordWindow(true);
      parts_.callEngine.NotifyDevicePack(4);
      break;
    case 5:
      // With an error code set, message 8 is not put up.
      if (LastErrorCode().empty()) screen_.SetMessageIds(8, 0);
      break;
    default:
      break;
  }
}

void MainWindowController::OnSkinChanged() {
  parts_.host.StopClockTimer();
  parts_.host.SetWaitCursor(true);
  DialNumber number;
  // The typed number lives in the skin's groups, so it is read before DropSkin destroys them and
  // written to the new ones afterwards. The source, colours and error code are likewise copied
  // beforehand.
  screen_.GetDialledValue(number);
  // A skin that does not load gives way to the one shown until now, so the window never
  // ends up empty after a switch.
  const std::optional<SkinSource> shown = skin_ ? skin_->source() : std::nullopt;
  const ListColors shownColors = CurrentListColors();
  const std::string errorCode = LastErrorCode();
  DropSkin();
  bool loaded = LoadSkin();
  // If no skin was shown before, or the catalogue cannot return to it, there is no second attempt
  // and the code A5 stays.
  if (!loaded && shown && ProcessSkinCatalogue().ReturnTo(*shown)) {
    TraceLog(kTraceError, "fail to change skin, so back to %s", shown->title.c_str());
    // The failed skin may already have changed the list colours, so the old ones are put back
    // before the old skin loads again.
    RestoreListColors(shownColors);
    loaded = LoadSkin();
    // The failed load set A5, but a working skin is on show again, so the code from before the
    // switch returns; ShowCallState reads it in state 5.
    if (loaded) SetLastErrorCode(errorCode);
  }
  if (loaded) {
    // The new groups are filled before the window is given the skin. The number goes in first,
    // because ShowCallState may replace it with that of a current call.
    screen_.SetDialledValue(number);
    ShowCallState();
    SetSlidersFromEngine();
  }
  // The rest runs whatever the outcome. If no skin could be loaded, the host gets a null skin and
  // StartBanners returns at once, but the timer and the cursor are still restored.
  PlaceAndAttachSkin();
  StartBanners();
  parts_.host.RepaintAll();
  parts_.host.StartClockTimer();
  parts_.host.SetWaitCursor(false);
}

}  // namespace qv
