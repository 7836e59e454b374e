// call_handlers.h  the life of a call: starting it, checking and dialling the number, and
// what each engine event changes. The main window routes its messages here.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>
#include <string>

#include "calling/billing_display.h"
#include "calling/call_report.h"
#include "calling/dial_number.h"

namespace qv {

class CallEngine;
class CallHistory;
class CallPrompts;
class IncomingCallNotice;
class CallScreen;
class CallWindowLinks;
class MessageBoxes;
class Profile;
class RedialList;

// The handset's hang-up key (engine event 6).
inline constexpr std::uint32_t kHandsetHangUpKey = 101;

// Everything a call talks to. The main window owns the objects and outlives the handlers.
struct CallParts {
  CallEngine& engine;
  const Profile& profile;
  CallScreen& screen;
  CallWindowLinks& window;
  CallPrompts& prompts;
  MessageBoxes& boxes;
  RedialList& redialList;
  CallHistory& callHistory;
  CallReportEnvironment reportEnvironment;
};

class CallHandlers {
 public:
  // Reads "DIALRETRY" into DialRetryCount and DialRetriesLeft.
  explicit CallHandlers(CallParts parts);

  // The dial key, the handset's "#" while idle, the keyboard.
  void StartCall();
  // Message 0x404: a redial entry or the automatic redial of the last number.
  void Redial(bool automatic, const DialNumber& number);
  // 1 when the engine was asked to dial. Mode 1 marks an automatic redial.
  int PlaceCall(const std::string& number, int mode, std::string userId,
                const std::string& password, std::int32_t product);

  void OnCallStatus(int state);       // 0x500
  void OnCallError(int error);        // 0x600
  void OnCallFollowUp(int code);      // 0x4400
  void OnIncomingCall(std::uint32_t value1);  // 0x900
  void OnHandsetKey(std::uint32_t key);       // 0xa00
  // A handset taken off the hook while a call rings: the open answer question closes as
  // if the user had accepted. False when no question is open.
  bool AnswerFromHandset();
  void EndCall(std::time_t time);

  // Run when the main window opens and after a skin change.
  std::string SendCallReport();

  // Whether the call that just ended should be dialled again.
  bool RedialWanted() const;

  // What the display shows of a connected call (after a skin change too).
  void ShowConnectedCall();
  // The number of the current call as the display shows it: as the user typed it.
  std::string CallNumberText() const;

  DialNumber& LastDialledNumber() { return lastDialled_; }
  const AccountRecord& accountRecord() const { return account_; }
  int DialRetryCount() const { return dialRetryCount_; }
  int DialRetriesLeft() const { return dialRetriesLeft_; }
  // The settings' new "DIALRETRY": both counters start from it.
  void SetDialRetries(int retries) { dialRetryCount_ = dialRetriesLeft_ = retries; }

  // The desktop notice that goes with the answer question; none by default.
  void SetIncomingCallNotice(IncomingCallNotice* notice) { notice_ = notice; }

  // For tests: the clock every handler reads.
  void SetClockForTesting(std::time_t (*clock)()) { clock_ = clock; }

 private:
  // Prompt, password check, dial: -1 stopped before dialling (cancel, wrong password),
  // else PlaceCall's result.
  int PromptAndPlace(const DialNumber& value, bool automatic);
  void ShowForOneSecond(int messageId);
  void ShowIdle();
  // The phone number and message lines of the idle state.
  void ShowIdleTexts();
  void OfferDialHelp();
  void PlayEnding(bool busy);
  std::time_t Now() const { return clock_ ? clock_() : std::time(nullptr); }

  // One status at a time: a status that arrives while another one's step still runs (its
  // report or balance request keeps the window's messages going) waits for it to finish.
  void RunCallStatus(int state);
  void OnIdle();
  void OnDialing();
  void OnConnected();
  void OnEnding();

  // Incoming calls.
  void OfferIncomingCall();
  void IncomingCallGone();
  void RestoreAfterRinging();
  // The accepted incoming call's first state: the call's fields start afresh.
  void BeginIncomingCall();
  void FillIncomingAccountPanel();

  CallParts parts_;
  DialNumber lastDialled_;
  AccountRecord account_;
  int dialRetryCount_ = 0;
  int dialRetriesLeft_ = 0;
  // Error lines on screen for their second, and idle texts waiting for them to pass.
  int errorsShowing_ = 0;
  bool idleTextsPending_ = false;
  // The invalid-number error asked for the dialling help offer.
  bool offerDialHelp_ = false;
  std::time_t (*clock_)() = nullptr;

  bool statusStepRunning_ = false;
  std::deque<int> deferredStatuses_;
  bool offerDeferred_ = false;     // an incoming call came during a status step
  bool askingToAnswer_ = false;    // the answer question is open
  bool handsetAnswered_ = false;   // ... and the handset has taken the call
  bool ringingShown_ = false;      // the display shows the ringing call
  std::optional<std::string> acceptedCaller_;  // answered; its call has not begun yet
  IncomingCallNotice* notice_ = nullptr;
};

}  // namespace qv
