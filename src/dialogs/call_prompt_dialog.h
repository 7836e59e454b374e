// call_prompt_dialog.h  asks for the product and the password before a call (template 140).
#pragma once

#include <QDialog>

#include "calling/call_prompt_plan.h"
#include "calling/dial_number.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qv {

class CallPromptDialog : public QDialog {
  Q_OBJECT

 public:
  // Control identifiers, also the controls' object names.
  static constexpr int kProductList = 1073;
  static constexpr int kProductLabel = 1063;
  static constexpr int kUserIdEdit = 1011;
  static constexpr int kUserIdLabel = 1104;
  static constexpr int kPasswordEdit = 1061;
  static constexpr int kPasswordLabel = 1064;
  static constexpr int kRememberPassword = 1075;

  CallPromptDialog(const CallPromptContext& context, const DialNumber& number,
                   QWidget* parent = nullptr);

  // 0 for an automatic redial: the dialog answers with the last answer and never shows.
  void setNeeded(bool needed) { needed_ = needed; }

  // Decides what to ask first: answers or refuses at once when there is nothing to ask.
  int exec() override;
  // Asks what `plan` (an Outcome::kAsk plan for this dialog's context and number) asks.
  int Ask(const CallPromptPlan& plan);
  const CallPromptAnswer& answer() const { return answer_; }
  const CallPromptPlan& plan() const { return plan_; }

  void accept() override;

 private:
  void ApplyPlan();

  CallPromptContext context_;
  DialNumber number_;
  bool needed_ = true;
  CallPromptPlan plan_;
  CallPromptAnswer answer_;

  QComboBox* products_ = nullptr;
  QLabel* productLabel_ = nullptr;
  QLineEdit* userId_ = nullptr;
  QLabel* userIdLabel_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLabel* passwordLabel_ = nullptr;
  QCheckBox* remember_ = nullptr;
};

}  // namespace qv
