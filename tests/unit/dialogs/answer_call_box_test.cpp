// The answer question offscreen: the user's Yes or No, and the caller's end closing it.
#include "dialogs/answer_call_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "qt_application_environment.h"

namespace qv {
namespace {

// Runs `step` on the open box once its modal loop runs.
void WhenOpen(const std::function<void(QMessageBox&)>& step) {
  QTimer::singleShot(0, [step] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box && box->objectName() == "answerCallBox" && box->isVisible()) {
        step(*box);
        return;
      }
    }
    ADD_FAILURE() << "no answer question open";
  });
}

TEST(AnswerCallBox, AsksWithTheCallerAndTakesTheUsersAnswer) {
  struct Case {
    QMessageBox::StandardButton button;
    IncomingAnswer answer;
  };
  for (const Case& c : {Case{QMessageBox::Yes, IncomingAnswer::kAccept},
                        Case{QMessageBox::No, IncomingAnswer::kReject}}) {
    AnswerCallBox question;
    QString text, caller;
    WhenOpen([&](QMessageBox& box) {
      text = box.text();
      caller = box.informativeText();
      box.button(c.button)->click();
    });
    EXPECT_EQ(question.Ask("15550001111", nullptr), c.answer);
    EXPECT_EQ(text.toStdString(), "Do you want to anwer the call?");
    EXPECT_EQ(caller.toStdString(), "15550001111");
    EXPECT_FALSE(question.isOpen());
  }
}

TEST(AnswerCallBox, TheCallersEndClosesTheQuestion) {
  AnswerCallBox question;
  question.Withdraw();  // nothing open: nothing happens
  bool wasOpen = false, stayedOpen = false;
  WhenOpen([&](QMessageBox& box) {
    wasOpen = question.isOpen();
    question.Withdraw();
    // Should the box stay open, No ends it and the test fails rather than hangs.
    QPointer<QMessageBox> still(&box);
    QTimer::singleShot(2000, [still, &stayedOpen] {
      if (!still) return;
      stayedOpen = true;
      still->button(QMessageBox::No)->click();
    });
  });
  EXPECT_EQ(question.Ask("15550002222", nullptr), IncomingAnswer::kWithdrawn);
  EXPECT_TRUE(wasOpen);
  EXPECT_FALSE(stayedOpen) << "the question stayed open after the caller's end";
  EXPECT_FALSE(question.isOpen());
  // The next call is asked afresh.
  WhenOpen([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  EXPECT_EQ(question.Ask("15550003333", nullptr), IncomingAnswer::kAccept);
}

}  // namespace
}  // namespace qv
