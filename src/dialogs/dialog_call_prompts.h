// dialog_call_prompts.h  the questions before a call, asked with the real dialogs.
#pragma once

#include <memory>

#include "calling/call_prompts.h"
#include "platform/widgets/qt_message_boxes.h"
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

  // The window the calls are started from: the prompts and their boxes belong to it, so
  // they stay above it and come along when it is raised.
  void SetOwnerWindow(QWidget* owner);

  bool RunCallPrompt(const DialNumber& number, bool needed, CallPromptAnswer& answer) override;
  bool RunCarrierDialog(const std::string& number, const std::vector<std::string>& carrierIds,
                        int& chosenCarrier) override;
  void ShowCarrierNotice(const std::string& text, const std::string& caption) override;

  IncomingAnswer AskToAnswer(const std::string& caller) override;
  void WithdrawAnswerQuestion() override;
  void AnswerOpenQuestion(IncomingAnswer answer) override;

 private:
  // Boxes of the owner window while there is one, else the program's.
  MessageBoxes& Boxes();

  CallEngine& engine_;
  const Profile& profile_;
  MessageBoxes& boxes_;
  QWidget* parent_;
  std::unique_ptr<QtMessageBoxes> ownerBoxes_;
  AnswerCallBox answerBox_;
};

}  // namespace qv
