// answer_call_box.cpp  string 174 under the program's name, Yes and No, the caller below.
#include "dialogs/answer_call_box.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "base/string_table.h"
#include "platform/widgets/standard_buttons.h"

namespace qv {
namespace {
constexpr int kProgramNameString = 3;
constexpr int kAnswerQuestionString = 174;
}  // namespace

IncomingAnswer AnswerCallBox::Ask(const std::string& caller, QWidget* parent) {
  QMessageBox box(parent);
  box.setObjectName("answerCallBox");
  box.setWindowTitle(QString::fromStdString(LoadString(kProgramNameString)));
  box.setText(QString::fromStdString(LoadString(kAnswerQuestionString)));
  box.setInformativeText(QString::fromStdString(caller));
  box.setIcon(QMessageBox::Warning);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  NameStandardButtons(box);
  box.setDefaultButton(QMessageBox::Yes);
  withdrawn_ = false;
  box_ = &box;
  const int result = box.exec();
  box_.clear();
  if (withdrawn_) return IncomingAnswer::kWithdrawn;
  return result == QMessageBox::Yes ? IncomingAnswer::kAccept : IncomingAnswer::kReject;
}

void AnswerCallBox::Withdraw() {
  if (!box_) return;
  withdrawn_ = true;
  box_->done(QMessageBox::Cancel);
}

void AnswerCallBox::Answer(bool accept) {
  if (!box_) return;
  // Through the button, so the answer is exactly what a click on it gives.
  if (QAbstractButton* button = box_->button(accept ? QMessageBox::Yes : QMessageBox::No))
    button->click();
}

}  // namespace qv
