// answer_call_box.h  the question whether to take an incoming call; the call's end closes
// it, so a Yes can never be given to a caller who has gone.
#pragma once

#include <string>

#include <QPointer>

#include "calling/call_prompts.h"

class QMessageBox;
class QWidget;

namespace qv {

class AnswerCallBox {
 public:
  // Modal until the user answers or Withdraw closes it.
  IncomingAnswer Ask(const std::string& caller, QWidget* parent);
  void Withdraw();
  // Presses Yes (accept) or No on the open question.
  void Answer(bool accept);
  bool isOpen() const { return !box_.isNull(); }

 private:
  QPointer<QMessageBox> box_;
  bool withdrawn_ = false;
};

}  // namespace qv
