// The questions before a call belong to the window the call was started from: the call
// prompt and the service's carrier notice are its children, so they stay above it.
#include "dialogs/dialog_call_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "calling/call_engine.h"
#include "calling/call_prompt_plan.h"
#include "platform/message_box.h"
#include "qt_application_environment.h"
#include "unit/calling/lists_test_profile.h"

namespace qv {
namespace {

struct NoEngine : CallEngine {
  CallSession session;
  CTarqWrapper* engine() override { return nullptr; }
  ServiceClient* serviceClient() override { return nullptr; }
  CallSession& call() override { return session; }
  void SetCallState(int state) override { session.callState = state; }
  bool GatekeeperFailed(GatekeeperKind) override { return false; }
  void MarkGatekeeperFailed(GatekeeperKind) override {}
  void SwitchGatekeeper(GatekeeperKind, bool) override {}
  void NotifyDevicePack(int) override {}
  std::string AccountUserId() override { return "demo"; }
  std::string AccountPassword() override { return "demo1234"; }
  const std::uint32_t* CallStatisticsWords() override { return words; }
  void EmptyCallStatistics() override {}
  std::uint32_t words[kCallStatisticsWords] = {};
};

struct ProgramBoxes : MessageBoxes {
  std::vector<std::string> texts;
  MessageBoxAnswer Show(const std::string& text, const std::string&, MessageBoxButtons,
                        MessageBoxIcon) override {
    texts.push_back(text);
    return MessageBoxAnswer::Ok;
  }
};

struct OwnedPromptsTest : ::testing::Test {
  testing::TempProfile temp;
  NoEngine engine;
  ProgramBoxes programBoxes;
  QWidget owner;
  DialogCallPrompts prompts{engine, temp.profile, programBoxes, nullptr};

  void SetUp() override {
    ForgetCallPromptAnswers();
    owner.show();
  }
};

TEST_F(OwnedPromptsTest, TheCarrierNoticeAndTheCallPromptBelongToTheOwnerWindow) {
  prompts.SetOwnerWindow(&owner);
  struct {
    QWidget* parent = nullptr;
    QString text;
  } notice;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    notice.parent = modal->parentWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) notice.text = box->text();
    static_cast<QDialog*>(modal)->reject();
  });
  prompts.ShowCarrierNotice("Rates change on Monday.", "QuorvinKestivane");
  EXPECT_EQ(notice.parent, &owner);
  EXPECT_EQ(notice.text.toStdString(), "Rates change on Monday.");
  EXPECT_TRUE(programBoxes.texts.empty());

  temp.profile.SetAskPassword(1);  // the prompt shows itself for the password
  QWidget* promptParent = nullptr;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    promptParent = modal->parentWidget();
    static_cast<QDialog*>(modal)->reject();
  });
  CallPromptAnswer answer;
  EXPECT_FALSE(prompts.RunCallPrompt(DialNumber("011", "44", "2079460000"), true, answer));
  EXPECT_EQ(promptParent, &owner);
}

TEST_F(OwnedPromptsTest, WithoutAnOwnerTheProgramsBoxesShowTheNotice) {
  prompts.ShowCarrierNotice("Rates change on Monday.", "QuorvinKestivane");
  EXPECT_EQ(programBoxes.texts, std::vector<std::string>{"Rates change on Monday."});
}

}  // namespace
}  // namespace qv
