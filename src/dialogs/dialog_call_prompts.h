// dialog_call_prompts.h  the questions before a call, asked with the real dialogs.
#pragma once

#include "calling/call_prompts.h"
#include "dialogs/answer_call_box.h"

class QWidget;

namespace qv {

class CallEngine;
class MessageBoxes;
class Profile;

class DialogCallPrompts : public CallPrompts {
 public:
  DialogCallPrompts(CallEngine& engine, const Profile& profile, MessageBoxes& boxes,
                    QWidget* parent);

  bool RunCallPrompt(const DialNumber& number, bool needed, CallPromptAnswer& answer) override;
  bool RunCarrierDialog(const std::string& number, const std::vector<std::string>& carrierIds,
                        int& chosenCarrier) override;

  IncomingAnswer AskToAnswer(const std::string& caller) override;
  void WithdrawAnswerQuestion() override;

 private:
  CallEngine& engine_;
  const Profile& profile_;
  MessageBoxes& boxes_;
  QWidget* parent_;
  AnswerCallBox answerBox_;
};

}  // namespace qv
