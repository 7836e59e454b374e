// call_prompts.h  the questions asked before a call: the call prompt (product, user ID and
// password) and the carrier choice; and the question whether to take an incoming call.
// Dialogs implement it; tests answer from a script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calling/dial_number.h"

namespace qv {

struct CallPromptAnswer {
  std::string userId;
  std::string password;
  std::int32_t product = 0;
  bool rememberPassword = false;
};

// What became of the question whether to take an incoming call.
enum class IncomingAnswer { kAccept, kReject, kWithdrawn };

class CallPrompts {
 public:
  virtual ~CallPrompts() = default;

  // False for Cancel (including a refusal the prompt showed itself). With `needed` false
  // nothing is asked: the answer remembered from the last prompt comes back at once.
  virtual bool RunCallPrompt(const DialNumber& number, bool needed, CallPromptAnswer& answer) = 0;

  // The carrier dialog for `number` over the service's carriers. False for Cancel; on OK
  // `chosenCarrier` is the chosen carrier's number or CarrierChoice::kNoCarrier.
  virtual bool RunCarrierDialog(const std::string& number,
                                const std::vector<std::string>& carrierIds,
                                int& chosenCarrier) = 0;

  // The service's message before a call (the carrier check's notice), under `caption` with
  // a warning icon; it belongs to the window the call was started from.
  virtual void ShowCarrierNotice(const std::string& text, const std::string& caption) = 0;
  // Asks whether to take the call from `caller`. kWithdrawn when WithdrawAnswerQuestion
  // closed the question before the user answered it (the caller gave up).
  virtual IncomingAnswer AskToAnswer(const std::string& caller) = 0;
  // Closes the open AskToAnswer question; nothing when none is open.
  virtual void WithdrawAnswerQuestion() = 0;
  // Answers the open AskToAnswer question as its Yes (kAccept) or No (kReject) would, for
  // an answer given elsewhere (the desktop notice); nothing when none is open.
  virtual void AnswerOpenQuestion(IncomingAnswer answer) = 0;
};

}  // namespace qv
