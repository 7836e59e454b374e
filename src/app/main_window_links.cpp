// main_window_links.cpp  the main window as the call session and the manager program see it:
// redials and follow-ups it posts, what a call tells the manager, the manager's requests.
#include "app/main_window_controller.h"

#include "app/startup_state.h"
#include "base/last_error_code.h"
#include "base/string_table.h"
#include "base/trace_log.h"
#include "packs/pack_file_name.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_messages.h"

namespace qv {
namespace {

// Carries traffic both ways between the call session and the manager session. Redials and
// follow-ups are posted as window messages instead of being run in place, and the start of a call,
// its end and a new balance go on to the manager only when a session is set. In the other
// direction, a dial request must first pass the checks on call state, open prompts and
// callsStarting_ before it reaches calls_. lastBalanceText_ is shared: both directions write it
// and Balance() reads it back.
constexpr int kProgramNameString = 3;
constexpr int kSkinInstalledString = 139;
constexpr int kDevicePackInstalledString = 138;

}  // namespace

// --- CallWindowLinks ----------------------------------------------------------------------

bool MainWindowController::PausedByManager() {
  // Without a session nothing is paused. Dial() lifts the pause while it starts its own call, so a
  // call the manager asks for goes through even though the manager has paused calling.
  return managerSession_ && managerSession_->paused() && !liftPauseForOneCall_;
}

void MainWindowController::PostRedial(const DialNumber& number) {
  // There is room for one number: a second post before the message is handled replaces the first.
  // The number must be stored before posting, because the message carries only kRedialPending and
  // not the number.
  pendingRedial_ = number;
  parts_.host.PostMessage(kRedialChosen, 1, kRedialPending);
}

void MainWindowController::PostFollowUp(int code) {
  parts_.host.PostMessage(kMsgCallFollowUp, static_cast<std::uintptr_t>(code), 0);
}

void MainWindowController::WaitPumping(int milliseconds) { parts_.host.WaitPumping(milliseconds); }

void MainWindowController::OpenServicePage(const std::string& linkId) {
  if (linkId == "error") OpenErrorPage();
  else parts_.pages.OpenLinkPage(linkId);
}

void MainWindowController::NotifyCallConnected() {
  parts_.host.ShowRecordWindow(true);
  if (!managerSession_) return;
  const CallSession& call = parts_.callEngine.call();
  managerSession_->OnCallConnected({static_cast<std::uint32_t>(call.connectTime), call.destination,
                                    call.billingText, std::to_string(call.rate)});
}

void MainWindowController::NotifyCallEnded() {
  parts_.host.ShowRecordWindow(false);
  // 301 reports the end of a call the manager was told had started (300).
  const CallSession& call = parts_.callEngine.call();
  if (managerSession_ && call.connectTime != 0)
    managerSession_->OnCallEnded(static_cast<std::uint32_t>(call.endTime));
}

void MainWindowController::NotifyBalance(const std::string& balanceText) {
  // Stored before SendBalance() so that Balance(), which reads this text, already gives the new
  // one. Unlike ShowBalanceText(), this leaves the screen alone.
  lastBalanceText_ = balanceText;
  if (managerSession_) managerSession_->SendBalance();
}

// --- ManagerController --------------------------------------------------------------------

void MainWindowController::BringToFront() {
  // An open prompt is on top already; raising the window could only cover it.
  if (parts_.host.PromptOpen()) return;
  parts_.host.BringToFront();
}

bool MainWindowController::IsIdle() { return CallState() == 1; }

// Call state 1 alone is not enough: a start that is still at its prompt or number check may not
// have changed the state yet, and callsStarting_ covers that gap.
bool MainWindowController::ReadyToDial() {
  return IsIdle() && callsStarting_ == 0 && !parts_.host.PromptOpen();
}

void MainWindowController::StartingCall(const std::function<void()>& start) {
  // A count and not a flag, so that a start nested in another (0, 1, 2, 1, 0) keeps ReadyToDial()
  // false until the outer one has returned.
  ++callsStarting_;
  start();
  --callsStarting_;
}

bool MainWindowController::InConnectedCall() { return CallState() == 4; }

// Nothing is queued: a request that comes at a busy moment or without a number is dropped, and the
// caller gets no result.
void MainWindowController::Dial(const std::string& countryCode, const std::string& number) {
  // The session has written the request to the trace.
  if (!ReadyToDial() || number.empty()) return;
  liftPauseForOneCall_ = true;
  StartingCall([&] { calls_->Redial(false, DialNumber("011", countryCode, number)); });
  liftPauseForOneCall_ = false;
}

void MainWindowController::HandsetKey(char key, int kind) {
  if (kind == 1) {
    screen_.ClearNumber();
    return;
  }
  if (kind != 0 && kind != 2) return;
  // An "actiontec" handset sounds its own key tones.
  const bool packPlaysTones = devicePacks_ && devicePacks_->VendorCode() == kVendorActiontec;
  // Kind 2 performs the same key action as kind 0 but without a tone. The 's' key sounds as '#',
  // the digit it types during a call, while 'f' neither sounds nor acts.
  if (kind == 0 && key != 'f' && !packPlaysTones) parts_.engine.PlayKeyTone(key == 's' ? '#' : key);
  switch (key) {
    case 'e': calls_->OnHandsetKey(kHandsetHangUpKey); return;
    case 's':
      // The order decides what 's' means: answering comes first, then starting a call when ready,
      // then typing '#' when not idle. If the state is idle but a prompt is open or a start is
      // under way, the key does nothing.
      if (calls_->AnswerFromHandset()) return;
      if (ReadyToDial()) StartingCall([this] { calls_->StartCall(); });
      else if (!IsIdle()) screen_.AppendDigit('#');
      return;
    case 'f': return;
    default: screen_.AppendDigit(key); return;
  }
}

void MainWindowController::PackInstalled(int kind, const std::string& fileName) {
  const std::string caption = LoadString(kProgramNameString);
  switch (kind) {
    case 0: SkinPackInstalled(fileName); return;
    case 1: LanguagePackInstalled(fileName); return;
    case 2: DevicePackInstalled(fileName); return;
    default:
      return;
  }
}

void MainWindowController::SkinPackInstalled(const std::string& fileName) {
  // An empty name is accepted and still leads to the notice and the rescan; a name that fails the
  // check gets neither.
  if (!fileName.empty() && !IsPackFileName(fileName, ".qvz")) {
    TraceLog(kTraceError, "installed skin: not a package name");
    return;
  }
  parts_.boxes.Show(LoadString(kSkinInstalledString), LoadString(kProgramNameString),
                    MessageBoxButtons::Ok, MessageBoxIcon::Information);
  ProcessSkinCatalogue().Rescan();
}

void MainWindowController::DevicePackInstalled(const std::string& fileName) {
  // The installer may name the pack it put into "device"; a name that is no bare pack
  // file name there is nobody's pack.
  if (!fileName.empty() && !IsPackFileName(fileName, ".so")) {
    TraceLog(kTraceError, "installed device pack: not a pack name");
    return;
  }
  // The manager exists only while the window is open; otherwise just the notice is shown. The scan
  // comes before activation so that the new pack is known when one is chosen.
  if (devicePacks_) {
    devicePacks_->ScanDevicePacks();
    devicePacks_->ActivateDevicePack();
  }
  parts_.boxes.Show(LoadString(kDevicePackInstalledString), LoadString(kProgramNameString),
                    MessageBoxButtons::Ok, MessageBoxIcon::Warning);
}

void MainWindowController::ShowMessages(int firstId, int secondId) { screen_.SetMessageIds(firstId, secondId); }

void MainWindowController::ShowBalance(const std::string& text) { ShowBalanceText(text); }

void MainWindowController::ShowBalanceText(const std::string& text) {
  lastBalanceText_ = text;
  screen_.SetBalance(text);
}

void MainWindowController::SetCallWaiting(bool on) { parts_.engine.SetCallWaiting(on); }

void MainWindowController::HangUp() {
  parts_.engine.HangUp();
  screen_.ClearNumber();
}

std::string MainWindowController::UserId() { return parts_.callEngine.AccountUserId(); }

ManagerBalance MainWindowController::Balance() {
  // The answer mixes sources: the product comes from the current call, the plan and rate from the
  // account record, and the text from the last balance stored.
  const AccountRecord& record = calls_->accountRecord();
  return {static_cast<std::uint32_t>(parts_.callEngine.call().billedProduct),
          record.texts.callingPlan, std::to_string(record.rate), lastBalanceText_};
}

}  // namespace qv
