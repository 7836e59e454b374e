// call_prompt_plan.cpp  the call prompt's rows, products and remembered answer.
#include "calling/call_prompt_plan.h"

#include <cstdio>
#include <cstdlib>

#include "service/price_format.h"
#include "service/product_choice.h"
#include "service/product_list.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Decides whether a call needs the prompt, what the prompt shows and what its answer means.
// PlanCallPrompt gives a ready answer, a refusal or a layout to ask with; in the last case
// AcceptCallPrompt turns the dialog's entries into the answer. Accepted answers stay in static
// memory, and a plan made with needed false simply returns the last one, so it relies on an
// earlier call having stored it. Guests have a second memory, filled only by their own prompts.
std::string CountryCodeOf(const DialNumber& number) {
  return number.CountryCode() == DialNumber::kNoCountryCode ? std::string() : number.CountryCode();
}

// Stops at the first character that is not a digit: "12 ab" gives 12, and "ab" gives 0. No digit
// is added once the value passes 99999999, so the result is at most 999999999 and fits 32 bits.
std::int32_t LeadingNumber(const std::string& text) {
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || value > 99999999) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

void Remember(CallPromptMemory& memory, const CallPromptAnswer& answer) {
  memory.userId = answer.userId;
  memory.password = answer.password;
  memory.product = answer.product;
  memory.remembered = answer.rememberPassword;
}

}  // namespace

bool IsUsOrCanadaNumber(const DialNumber& number) {
  return IsMonthlyArea(CountryCodeOf(number), number.Number(), false);
}

CallPromptMemory& LastCallPromptAnswer() {
  static CallPromptMemory memory;
  return memory;
}

CallPromptMemory& GuestCallPromptAnswer() {
  static CallPromptMemory memory;
  return memory;
}

void ForgetCallPromptAnswers() {
  LastCallPromptAnswer() = {};
  GuestCallPromptAnswer() = {};
}

std::optional<bool> SettledWithoutAsking(const CallPromptPlan& plan) {
  switch (plan.outcome) {
    case CallPromptPlan::Outcome::kAnswered:
      return true;
    case CallPromptPlan::Outcome::kRefused:
      return false;
    case CallPromptPlan::Outcome::kAsk:
      break;
  }
  return std::nullopt;
}

CallPromptPlan PlanCallPrompt(const CallPromptContext& context, const DialNumber& number,
                              bool needed) {
  CallPromptPlan plan;
  if (!needed) {
    const CallPromptMemory& memory = LastCallPromptAnswer();
    plan.outcome = CallPromptPlan::Outcome::kAnswered;
    plan.answer = {memory.userId, memory.password, memory.product, memory.remembered};
    return plan;
  }

  if (context.guest) {
    plan.guest = true;
    plan.items = {{kMonthlyKind, false, 0}, {kPrepaidKind, false, 0}};
    // Only a guest's own answer: a signed-in account's must never be offered to a guest.
    const CallPromptMemory& memory = GuestCallPromptAnswer();
    if (memory.remembered) {
      plan.userId = memory.userId;
      plan.password = memory.password;
      plan.rememberTicked = true;
    }
    return plan;
  }

  const Profile& profile = context.profile;
  const bool askPassword = profile.GetAskPassword() != 0;
  const bool askProduct = profile.GetSelectProductMethod() == kAskEachCall;
  plan.rememberTicked = !askPassword;
  plan.userId = context.accountUserId;
  plan.password = askPassword ? std::string() : context.accountPassword;

  if (!askProduct && !askPassword) {
    std::int32_t code = 0;
    // Nothing is asked, but a product is still needed. A refusal returns before Remember, so the
    // last answer stays as it was.
    if (!ChooseProductForCall(context.products, profile, CountryCodeOf(number), number.Number(),
                              context.boxes, code)) {
      plan.outcome = CallPromptPlan::Outcome::kRefused;
      return plan;
    }
    plan.outcome = CallPromptPlan::Outcome::kAnswered;
    plan.answer = {context.accountUserId, context.accountPassword, code, true};
    Remember(LastCallPromptAnswer(), plan.answer);
    return plan;
  }
  // Asked for the password only: no product is chosen here, so the service chooses.
  if (askProduct) {
    for (const ProductInfo& product : context.products.products()) {
      char text[300];
      // Text beyond 299 characters is cut, which does not affect the choice because the product
      // code is kept beside it.
      std::snprintf(text, sizeof text, "%s (%s)", product.name.c_str(),
                    product.balanceDisplay.c_str());
      plan.items.push_back({text, true, std::atoi(product.code.c_str())});
    }
  }

  plan.showProductRow = askProduct;
  plan.showUserRow = false;
  plan.showPasswordRow = askPassword;
  // The user row is always hidden here, hence the first 20. Asking only for the password gives 20
  // + 20 + 0 = 40, only for the product 20 + 0 + 40 = 60, and for both 20.
  plan.shrinkBy = kOneLineRowHeight + (askProduct ? 0 : kOneLineRowHeight) +
                  (askPassword ? 0 : kPasswordRowHeight);
  return plan;
}

CallPromptFocus AcceptCallPrompt(const CallPromptPlan& plan, const CallPromptEntries& entries,
                                 CallPromptAnswer& answer) {
  // Only shown rows are checked; an empty hidden field would send the focus to a row the user
  // cannot see.
  if (plan.showUserRow && entries.userId.empty()) return CallPromptFocus::kUserId;
  if (plan.showPasswordRow && entries.password.empty()) return CallPromptFocus::kPassword;
  answer.userId = entries.userId;
  answer.password = entries.password;
  // Stands when the product row is hidden or no valid item is selected; it is 0 in a plan that
  // asks.
  answer.product = plan.answer.product;
  if (plan.showProductRow && entries.selectedItem >= 0 &&
      static_cast<std::size_t>(entries.selectedItem) < plan.items.size()) {
    const CallPromptItem& item = plan.items[static_cast<std::size_t>(entries.selectedItem)];
    answer.product = item.hasProduct ? item.productCode : LeadingNumber(item.text);
  }
  answer.rememberPassword = entries.rememberPassword;
  Remember(LastCallPromptAnswer(), answer);
  if (plan.guest) Remember(GuestCallPromptAnswer(), answer);
  return CallPromptFocus::kNone;
}

}  // namespace qv
