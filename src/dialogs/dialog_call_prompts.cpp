// dialog_call_prompts.cpp  builds each prompt for one call and reads its answer.
#include "dialogs/dialog_call_prompts.h"

#include "calling/call_engine.h"
#include "calling/call_prompt_plan.h"
#include "dialogs/call_prompt_dialog.h"
#include "dialogs/select_carrier_dialog.h"
#include "platform/widgets/prompt_owner.h"
#include "service/guest_mode.h"
#include "service/product_list.h"
#include "service/service_client.h"

namespace qv {

// Asks the questions around a call in dialogs and hands the answers back. RunCallPrompt and
// RunCarrierDialog set their output parameter only when the dialog was accepted, so a cancelled
// one leaves it untouched. SetOwnerWindow decides which window the dialogs and notices belong to.
// Incoming calls share one answerBox_, through which an open question can be withdrawn or answered
// from outside.
DialogCallPrompts::DialogCallPrompts(CallEngine& engine, const Profile& profile,
                                     MessageBoxes& boxes, QWidget* parent)
    : engine_(engine), profile_(profile), boxes_(boxes), parent_(parent) {
  // parent_ is already set; this call is needed to create ownerBoxes_.
  SetOwnerWindow(parent);
}

void DialogCallPrompts::SetOwnerWindow(QWidget* owner) {
  parent_ = owner;
  // Destroys the boxes of the previous owner, so a reference from Boxes() must not be kept across
  // a change of owner.
  ownerBoxes_ = owner ? std::make_unique<QtMessageBoxes>(owner) : nullptr;
}

MessageBoxes& DialogCallPrompts::Boxes() {
  return ownerBoxes_ ? static_cast<MessageBoxes&>(*ownerBoxes_) : boxes_;
}

bool DialogCallPrompts::RunCallPrompt(const DialNumber& number, bool needed,
                                      CallPromptAnswer& answer) {
  static const ProductList kNoProducts;
  ServiceClient* client = engine_.serviceClient();
  CallPromptContext context{profile_,
                            client ? client->products() : kNoProducts,
                            engine_.AccountUserId(),
                            engine_.AccountPassword(),
                            GuestMode() != 0,
                            Boxes()};
  // Most calls ask nothing: no dialog is built for them (its widgets and their icons cost
  // time at every dial and memory from the first).
  const CallPromptPlan plan = PlanCallPrompt(context, number, needed);
  if (const std::optional<bool> settled = SettledWithoutAsking(plan)) {
    if (*settled) answer = plan.answer;
    return *settled;
  }
  CallPromptDialog dialog(context, number, parent_ ? parent_ : PromptOwner());
  if (dialog.Ask(plan) != QDialog::Accepted) return false;
  answer = dialog.answer();
  return true;
}

bool DialogCallPrompts::RunCarrierDialog(const std::string& number,
                                         const std::vector<std::string>& carrierIds,
                                         int& chosenCarrier) {
  SelectCarrierDialog dialog(number, carrierIds, kCarrierFilePath,
                             parent_ ? parent_ : PromptOwner());
  if (dialog.exec() != QDialog::Accepted) return false;
  chosenCarrier = dialog.chosenCarrier();
  return true;
}

void DialogCallPrompts::ShowCarrierNotice(const std::string& text, const std::string& caption) {
  Boxes().Show(text, caption, MessageBoxButtons::Ok, MessageBoxIcon::Warning);
}

IncomingAnswer DialogCallPrompts::AskToAnswer(const std::string& caller) {
  return answerBox_.Ask(caller, parent_);
}

void DialogCallPrompts::WithdrawAnswerQuestion() { answerBox_.Withdraw(); }

void DialogCallPrompts::AnswerOpenQuestion(IncomingAnswer answer) {
  // Every value other than kAccept reaches the box as false.
  answerBox_.Answer(answer == IncomingAnswer::kAccept);
}

}  // namespace qv
