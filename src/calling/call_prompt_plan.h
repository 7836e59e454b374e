// call_prompt_plan.h  what the call prompt asks before a call, and what its answer is. The
// dialog shows the plan; everything it decides lives here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calling/call_prompts.h"
#include "calling/dial_number.h"

namespace qv {

class MessageBoxes;
class Profile;
class ProductList;

// A United States or Canada number: country code 1 (or none, with an 11-character
// 1-number) outside the 22 other areas of country code 1.
bool IsUsOrCanadaNumber(const DialNumber& number);

// An answer kept for later calls.
struct CallPromptMemory {
  std::string userId;
  std::string password;
  std::int32_t product = 0;
  bool remembered = false;  // "Remember Password" was ticked
};
// The last answer of any prompt, which the automatic redial answers with.
CallPromptMemory& LastCallPromptAnswer();
// The last answer of a guest's prompt, which fills the next guest prompt when remembered.
CallPromptMemory& GuestCallPromptAnswer();
// At sign-out: the next user must not call with this user's answers.
void ForgetCallPromptAnswers();

struct CallPromptItem {
  std::string text;
  bool hasProduct = false;  // the guest items carry no product
  std::int32_t productCode = 0;
};

// Rows the dialog can hide, and how much shorter each makes it.
inline constexpr int kOneLineRowHeight = 20;
inline constexpr int kPasswordRowHeight = 40;

struct CallPromptPlan {
  enum class Outcome { kAnswered, kRefused, kAsk };
  Outcome outcome = Outcome::kAsk;
  bool guest = false;
  CallPromptAnswer answer;  // kAnswered; for kAsk the product when no product row is shown

  bool showProductRow = true;
  bool showUserRow = true;
  bool showPasswordRow = true;
  bool rememberTicked = false;
  std::vector<CallPromptItem> items;  // the first is selected
  std::string userId;
  std::string password;
  int shrinkBy = 0;  // pixels taken off the dialog's height
};

struct CallPromptContext {
  const Profile& profile;
  const ProductList& products;
  std::string accountUserId;
  std::string accountPassword;
  bool guest = false;
  MessageBoxes& boxes;
};

// Decides before the dialog shows. The product is chosen only when nothing is asked; a
// refusal (the monthly product outside its area) has then already been shown to the user.
CallPromptPlan PlanCallPrompt(const CallPromptContext& context, const DialNumber& number,
                              bool needed);

// A plan that asks nothing is settled: true (its answer stands) or false (refused); nullopt
// when the dialog has to ask.
std::optional<bool> SettledWithoutAsking(const CallPromptPlan& plan);

// What the dialog's controls hold when OK is pressed.
struct CallPromptEntries {
  std::string userId;
  std::string password;
  int selectedItem = -1;
  bool rememberPassword = false;
};

enum class CallPromptFocus { kNone, kUserId, kPassword };

// OK: returns where the focus must go when a shown field is empty (nothing is remembered
// then); kNone with `answer` filled and remembered otherwise.
CallPromptFocus AcceptCallPrompt(const CallPromptPlan& plan, const CallPromptEntries& entries,
                                 CallPromptAnswer& answer);

}  // namespace qv
