// call_events.cpp  what the engine's status, error and handset events do.

#include "base/last_error_code.h"
#include "base/string_table.h"
#include "base/trace_log.h"
#include "calling/call_engine.h"
#include "calling/call_errors.h"
#include "calling/call_handlers.h"
#include "calling/call_history.h"
#include "calling/call_screen.h"
#include "calling/call_window_links.h"
#include "calling/number_conversion.h"
#include "calling/redial_list.h"
#include "platform/message_box.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Turns engine events into changes of the display, the redial budget, the call history and the
// report. OnCallStatus runs statuses one at a time and in order; RunCallStatus stores the state
// and picks its step. The ending step stamps the end time, which the report sent by the idle step
// needs to measure the call. Errors leave a code in LastErrorCode, and the idle step reads it
// through RedialWanted to choose between a redial and an ending sound.
constexpr int kDialingMessage = 6;
constexpr int kCallMessage = 7;
constexpr int kHangingUpMessage = 8;
constexpr int kOneSecond = 1000;
constexpr int kDevicePackInProgress = 3;
constexpr int kDevicePackConnected = 4;
constexpr const char* kBusyEnding = "sound/busy.wav";
constexpr const char* kThankYouEnding = "sound/thankyou.wav";

// Compares the whole code: "V21" matches, while an empty code or a decorated one such as "V21-B"
// does not.
bool IsRedialCode(const std::string& code) {
  for (const char* c : {"V9", "V10", "V11", "V14", "V15", "V21", "P4"}) {
    if (code == c) return true;
  }
  return false;
}

}  // namespace

bool CallHandlers::RedialWanted() const {
  return parts_.engine.call().connectTime == 0 && IsRedialCode(LastErrorCode());
}

void CallHandlers::PlayEnding(bool busy) {
  if (CTarqWrapper* tarq = parts_.engine.engine()) {
    if (busy) {
      tarq->play_ending(kBusyEnding, 2);
    } else {
      tarq->play_ending(kThankYouEnding, 1);
    }
  }
}

std::string CallHandlers::SendCallReport() {
  std::string balance;
  try {
    qv::SendCallReport(parts_.engine, parts_.profile, parts_.reportEnvironment, Now(), balance);
  } catch (...) {
    TraceLog(kTraceError, "exception in call report");
  }
  return balance;
}

void CallHandlers::OnCallStatus(int state) {
  // A running step may pump window messages, which can deliver the next status right here. If 5
  // arrives while the step for 4 is still running, it is queued and OnEnding starts only after
  // OnConnected has returned.
  if (statusStepRunning_) {
    deferredStatuses_.push_back(state);
    return;
  }
  statusStepRunning_ = true;
  RunCallStatus(state);
  // A queued step can let further statuses in, so the queue is read again after each one; the flag
  // stays set meanwhile to keep them in order.
  while (!deferredStatuses_.empty()) {
    const int next = deferredStatuses_.front();
    deferredStatuses_.pop_front();
    RunCallStatus(next);
  }
  statusStepRunning_ = false;
  if (offerDeferred_) {
    offerDeferred_ = false;
    OnIncomingCall(1);
  }
}

void CallHandlers::RunCallStatus(int state) {
  try {
    TraceLog(kTraceInfo, "call status : %d", state);
    // 0 means "no change": the stored state stays, or the next call would be refused.
    if (state == 0) return;
    // Must be worked out before SetCallState overwrites the old state. Going from 1 straight to 3
    // or 4 skips the dialling state 2, and with an accepted caller it marks the start of the
    // incoming call.
    const bool callBegins = parts_.engine.call().callState == 1 && (state == 3 || state == 4);
    if (callBegins && acceptedCaller_) BeginIncomingCall();
    if (state == 2) acceptedCaller_.reset();  // a call out: an answer that never took is void
    parts_.engine.SetCallState(state);
    // A new call's states replace the idle texts an error is still holding back.
    if (state != 1) idleTextsPending_ = false;
    switch (state) {
      case 1: OnIdle(); break;
      case 2: OnDialing(); break;
      case 4: OnConnected(); break;
      case 5: OnEnding(); break;
      default: parts_.screen.SetDialKeyFace(DialKeyFace::kHangUp); break;
    }
  } catch (...) {
    TraceLog(kTraceError, "exception in call status");
  }
}

void CallHandlers::OnIdle() {
  CallScreen& screen = parts_.screen;
  // Decided before the report goes out: its request keeps messages going, and an error handled
  // meanwhile could replace the code.
  const bool redial = RedialWanted();
  screen.SetDialKeyFace(DialKeyFace::kDial);
  screen.ClearNumber();
  std::string balance = SendCallReport();
  // The engine sends an error and both end states at once: the error's line keeps its
  // second, and the idle texts follow it.
  if (errorsShowing_ > 0) {
    idleTextsPending_ = true;
  } else {
    ShowIdleTexts();
  }
  if (parts_.window.ShowRates()) screen.SetBalance(balance);
  screen.SetAdGroupVisible(true);
  screen.SetAccountPanelVisible(false);
  parts_.window.NotifyBalance(balance);
  // With a retry count of 2, two failed calls with a redial code are each redialled, taking the
  // budget from 2 to 1 to 0. A third such failure refills it to 2 and plays the busy ending
  // instead.
  if (redial && dialRetryCount_ >= 1) {
    if (dialRetriesLeft_ > 0) {
      --dialRetriesLeft_;
      parts_.window.PostRedial(lastDialled_);
      return;
    }
    dialRetriesLeft_ = dialRetryCount_;
    PlayEnding(true);
  } else {
    PlayEnding(parts_.engine.call().connectTime == 0);
  }
  parts_.engine.call().incoming = false;
  screen.FocusMainWindow();
}

void CallHandlers::ShowIdleTexts() {
  parts_.screen.SetPhoneNumber("");
  ShowIdle();
}

std::string CallHandlers::CallNumberText() const { return DialledText(lastDialled_); }

void CallHandlers::OnDialing() {
  CallScreen& screen = parts_.screen;
  screen.SetMessageIds(kDialingMessage, 0);
  screen.SetPhoneNumber(CallNumberText());
  screen.SetBalance("");
  parts_.redialList.AddToRedialList(lastDialled_);
  // A code left from the previous call would keep OnEnding from showing its message and would be
  // reported and judged for redial again.
  SetLastErrorCode("");
  screen.SetDialKeyFace(DialKeyFace::kHangUp);
  parts_.engine.NotifyDevicePack(kDevicePackInProgress);
}

void CallHandlers::OnConnected() {
  CallScreen& screen = parts_.screen;
  CallSession& call = parts_.engine.call();
  call.connectTime = Now();
  // Until EndCall sets a time, the zero makes the report count the duration as 0.
  call.endTime = 0;
  // A minute charged at the end of the last call must not spare this call's first minute.
  SetMinuteCharged(false);
  if (call.incoming) {
    FillIncomingAccountPanel();
  } else {
    RefreshBillingInfo(parts_.engine, account_, true);
  }
  ShowConnectedCall();
  parts_.window.NotifyCallConnected();
  parts_.engine.NotifyDevicePack(kDevicePackConnected);
  screen.FocusMainWindow();
}

void CallHandlers::ShowConnectedCall() {
  CallScreen& screen = parts_.screen;
  screen.SetDialKeyFace(DialKeyFace::kHangUp);
  screen.SetMessageIds(kCallMessage, 0);
  if (parts_.engine.call().incoming) screen.SetPhoneNumber(parts_.engine.call().destination);
  // Works on a copy, so hiding the rates does not erase the time available from account_.
  AccountPanelTexts texts = account_.texts;
  if (!parts_.window.ShowRates()) texts.timeAvailable.clear();
  screen.SetAccountPanel(texts);
  screen.SetAccountPanelVisible(true);
  screen.SetAdGroupVisible(false);
}

void CallHandlers::OnEnding() {
  if (LastErrorCode().empty()) parts_.screen.SetMessageIds(kHangingUpMessage, 0);
  EndCall(Now());
  parts_.window.NotifyCallEnded();
}

void CallHandlers::EndCall(std::time_t time) {
  CallSession& call = parts_.engine.call();
  call.endTime = time;
  if (call.connectTime == 0) return;
  parts_.callHistory.AddToCallHistory(call.destination, call.billingText,
                                      FormatCallDuration(call.endTime - call.connectTime));
}

void CallHandlers::OnCallError(int error) {
  try {
    SetLastCallErrorNumber(error);
    CallError entry = LookUpCallError(error);
    if (!entry.known) TraceLog(kTraceInfo, "Unknown error %d", error);
    if (entry.codeRule == CallErrorCode::kSet) SetLastErrorCode(entry.code);
    // Stays silent because the idle step will redial. The code has to be stored first, as
    // RedialWanted reads it.
    if (AsksRedialRule(entry.followUp) && dialRetriesLeft_ > 0 && RedialWanted()) return;
    // Decided now: by the time the follow-up runs, the idle state has refilled the budget.
    if (entry.followUp == CallErrorFollowUp::kRedialOrNumberHelp) {
      offerDialHelp_ = dialRetriesLeft_ == 0;
    }
    if (HasFollowUpMessage(entry.followUp)) parts_.window.PostFollowUp(error);
    TraceLog(kTraceError, "%s", entry.text.c_str());
    parts_.screen.SetMessages(entry.text, "");
    parts_.screen.SetPhoneNumber("");
    ++errorsShowing_;
    // Lowers the count even when the wait throws; a count left too high would hold back the idle
    // texts of later calls.
    struct Shown {
      int& count;
      ~Shown() { --count; }
    } shown{errorsShowing_};
    parts_.window.WaitPumping(kOneSecond);
  } catch (...) {
    TraceLog(kTraceInfo, "exception in err display");
  }
  try {
    // When a second error arrives during the first one's wait, its own return finds the count at 1
    // and skips this; the first then reaches 0 and shows the texts once.
    if (errorsShowing_ == 0 && idleTextsPending_) {
      idleTextsPending_ = false;
      ShowIdleTexts();
    }
  } catch (...) {
    TraceLog(kTraceInfo, "exception in err display");
  }
}

void CallHandlers::OnCallFollowUp(int code) {
  try {
    switch (code) {
      case 1:
      case 8:
        parts_.engine.MarkGatekeeperFailed(GatekeeperKind::kEngine);
        break;
      case 9:
      case 11:
      case 12:
        parts_.engine.MarkGatekeeperFailed(GatekeeperKind::kReflector);
        break;
      case 104:
        if (offerDialHelp_) {
          // Cleared before the offer opens, so a further 104 message does not repeat it.
          offerDialHelp_ = false;
          OfferDialHelp();
        }
        break;
      default:
        break;
    }
  } catch (...) {
    TraceLog(kTraceError, "exception in call follow-up");
  }
}

void CallHandlers::OnHandsetKey(std::uint32_t key) {
  try {
    // Tested first because 101 also lies in the range that is appended as a digit below.
    if (key == kHandsetHangUpKey) {
      if (CTarqWrapper* tarq = parts_.engine.engine()) tarq->Hangup();
      parts_.screen.ClearNumber();
      parts_.screen.SetDialKeyFace(DialKeyFace::kDial);
      return;
    }
    if (key == '#' && parts_.engine.call().callState == 1) {
      StartCall();
      return;
    }
    if (key > 0 && key < 256) parts_.screen.AppendDigit(static_cast<char>(key));
  } catch (...) {
    TraceLog(kTraceError, "exception in handset key");
  }
}

}  // namespace qv
