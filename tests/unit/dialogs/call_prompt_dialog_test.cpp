// The call prompt offscreen: what it shows for each setting, its checks on OK, the guest
// memory, and the cases where it never shows itself.
#include "dialogs/call_prompt_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <functional>

#include "calling/call_prompt_plan.h"
#include "platform/message_box.h"
#include "qt_application_environment.h"
#include "service/guest_mode.h"
#include "service/product_choice.h"
#include "service/product_list.h"
#include "skin/xml/xml_parser.h"
#include "unit/calling/lists_test_profile.h"
#include "dialog_accessibility.h"

namespace qv {
namespace {

// Runs the real CallPromptDialog against a temporary profile, a parsed list of two products and
// message boxes that only record their text. Settings in the profile decide which rows appear, or
// whether the dialog answers by itself without showing. Where it does show, a test passes its user
// actions to Run(), which carries them out inside the modal loop, and then reads the result and
// answer(). Remembered answers, the product count and guest mode outlast a dialog: SetUp clears
// the first two, while a test that turns guest mode on must turn it off itself.
struct RecordingBoxes : MessageBoxes {
  std::vector<std::string> texts;
  MessageBoxAnswer Show(const std::string& text, const std::string&, MessageBoxButtons,
                        MessageBoxIcon) override {
    texts.push_back(text);
    return MessageBoxAnswer::Ok;
  }
};

struct PromptFixture : ::testing::Test {
  testing::TempProfile temp;
  ProductList products;
  RecordingBoxes boxes;

  void SetUp() override {
    ForgetCallPromptAnswers();
    ResetProductCountForTesting();
    std::string reply =
        "<xml><product><id>100002</id><name>QuorvinMonthly</name><balance>300</balance>"
        "<status>1</status></product><product><id>100005</id><name>QuorvinPrepaid</name>"
        "<balance>120000</balance><status>1</status></product></xml>";
    // Products keep the order of the reply: the monthly one, 100002, is row 0 of the list and the
    // prepaid one, 100005, is row 1.
    XmlParser(products).Parse(reply.data(), static_cast<std::ptrdiff_t>(reply.size()));
  }

  // The user ID and password are passed for guests too, so a guest's empty fields are the dialog's
  // decision and not missing input.
  CallPromptContext Context(bool guest = false) {
    return CallPromptContext{temp.profile, products, "demo", "demo1234", guest, boxes};
  }

  // The dialog names its controls by their numeric id, so the lookup is by that text. It gives
  // null when the id or the type does not match.
  template <typename T>
  static T* Control(QDialog& dialog, int id) {
    return dialog.findChild<T*>(QString::number(id));
  }

  // Runs the dialog; `whileShown` acts on it once it is up (and must end it).
  int Run(CallPromptDialog& dialog, std::function<void()> whileShown, bool* shown = nullptr) {
    // Queued before exec(), so it fires as soon as the modal loop runs. With the dialog as its
    // context it is dropped if the dialog is destroyed first. When exec() returns without a loop,
    // `shown` keeps the value the caller gave it.
    QTimer::singleShot(0, &dialog, [&dialog, whileShown, shown] {
      if (shown) *shown = dialog.isVisible();
      whileShown();
      if (dialog.isVisible()) dialog.reject();  // never leave a test hanging
    });
    return dialog.exec();
  }
};

const DialNumber kUsNumber("011", "1", "4155551234");
// Same country code as the US number. Only the area code, 809 against 415, tells that it lies
// outside the monthly product's area.
const DialNumber kCaribbeanNumber("011", "1", "8095551234");

// With no password to ask and automatic choice, exec() accepts straight away: it picks the monthly
// product for a US number and takes the password from the context.
TEST_F(PromptFixture, NothingToAskNeverShowsTheDialog) {
  temp.profile.SetAskPassword(0);
  temp.profile.SetSelectProductMethod(0);
  CallPromptDialog dialog(Context(), kUsNumber);
  bool ran = false;
  QTimer::singleShot(0, &dialog, [&] { ran = dialog.isVisible(); dialog.reject(); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.answer().product, 100002);
  EXPECT_EQ(dialog.answer().password, "demo1234");
  // The timer is still pending because no loop ran. Handling it now records whether the dialog was
  // visible after all.
  QApplication::processEvents();
  EXPECT_FALSE(ran);
}

TEST_F(PromptFixture, AnAutomaticRedialAnswersWithTheLastAnswer) {
  LastCallPromptAnswer() = {"demo", "demo1234", 100005, false};
  CallPromptDialog dialog(Context(), kUsNumber);
  // Without this the default settings would ask for the password. The 100005 comes from the
  // remembered answer; automatic choice would give 100002 for this number.
  dialog.setNeeded(false);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.answer().product, 100005);
}

// Method 1 takes the product named in the profile. The refusal comes from inside exec(), with one
// message and no prompt to end, so Run() is not needed.
TEST_F(PromptFixture, TheNamedMonthlyProductOutsideItsAreaIsRefusedWithString170) {
  temp.profile.SetAskPassword(0);
  temp.profile.SetSelectProductMethod(1);
  temp.profile.SetProductName("QuorvinMonthly");
  CallPromptDialog dialog(Context(), kCaribbeanNumber);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{
      "Invalid number : Please make sure our monthly product is for US and Canada only."});
}

TEST_F(PromptFixture, WithTheDefaultSettingsALondonNumberAsksOnlyThePassword) {
  // "ASK PASSWORD" 1 and automatic choice: nothing is chosen or refused before the prompt.
  CallPromptDialog dialog(Context(), DialNumber("011", "44", "2079460000"));
  bool shown = false;
  int result = Run(dialog, [&] {
    EXPECT_FALSE(Control<QComboBox>(dialog, CallPromptDialog::kProductList)->isVisible());
    Control<QLineEdit>(dialog, CallPromptDialog::kPasswordEdit)->setText("demo1234");
    dialog.accept();
  }, &shown);
  EXPECT_TRUE(shown);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(dialog.answer().password, "demo1234");
  // No product is settled at this stage, and 0 says so in the answer.
  EXPECT_EQ(dialog.answer().product, 0);
}

TEST_F(PromptFixture, AGuestsPromptIsEmptyAfterASignedInCall) {
  {
    CallPromptDialog signedIn(Context(), kUsNumber);
    Run(signedIn, [&] {
      Control<QLineEdit>(signedIn, CallPromptDialog::kPasswordEdit)->setText("demo1234");
      Control<QCheckBox>(signedIn, CallPromptDialog::kRememberPassword)->setChecked(true);
      signedIn.accept();
    });
    // Stops the test here on failure, while guest mode is still off; an early return further down
    // would leave it on for later tests.
    ASSERT_EQ(signedIn.result(), QDialog::Accepted);
  }
  SetGuestMode(1);
  CallPromptDialog guest(Context(true), kUsNumber);
  Run(guest, [&] {
    // The signed-in user ticked the box to remember the password, so these checks fail if the two
    // kinds of user share one memory.
    EXPECT_EQ(Control<QLineEdit>(guest, CallPromptDialog::kUserIdEdit)->text().toStdString(), "");
    EXPECT_EQ(Control<QLineEdit>(guest, CallPromptDialog::kPasswordEdit)->text().toStdString(),
              "");
    EXPECT_FALSE(Control<QCheckBox>(guest, CallPromptDialog::kRememberPassword)->isChecked());
    guest.reject();
  });
  SetGuestMode(0);
}

TEST_F(PromptFixture, ProductAndPasswordAskedTheUserIdRowHidden) {
  temp.profile.SetAskPassword(1);
  temp.profile.SetSelectProductMethod(2);
  CallPromptDialog dialog(Context(), kUsNumber);
  bool shown = false;
  int result = Run(dialog, [&] {
    auto* list = Control<QComboBox>(dialog, CallPromptDialog::kProductList);
    auto* user = Control<QLineEdit>(dialog, CallPromptDialog::kUserIdEdit);
    auto* password = Control<QLineEdit>(dialog, CallPromptDialog::kPasswordEdit);
    auto* remember = Control<QCheckBox>(dialog, CallPromptDialog::kRememberPassword);
    // A failed ASSERT leaves only this callback. Run() then rejects the dialog, so the test still
    // ends.
    ASSERT_EQ(list->count(), 2);
    // The balance 120000 from the reply is shown as 120000 / 10000 = 12.00 dollars.
    EXPECT_EQ(list->itemText(1).toStdString(), "QuorvinPrepaid ($12.00)");
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(user->isVisible());
    EXPECT_TRUE(password->isVisible());
    EXPECT_TRUE(remember->isVisible());
    EXPECT_FALSE(remember->isChecked());
    // The hidden user ID row takes its height out of the full 180, so the dialog shrinks instead
    // of leaving a gap.
    EXPECT_EQ(dialog.height(), 180 - kOneLineRowHeight);
    // Pictures are saved only when the variable names a directory; the checks do not depend on it.
    if (const char* shot = std::getenv("QV_SCREENSHOT_DIR")) {
      dialog.grab().save(QString(shot) + "/call_prompt_product.png");
    }

    dialog.accept();  // empty password: stays open
    EXPECT_TRUE(dialog.isVisible());
    password->setText("demo1234");
    list->setCurrentIndex(1);
    remember->setChecked(true);
    dialog.accept();
  }, &shown);
  EXPECT_TRUE(shown);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.answer().product, 100005);
  EXPECT_EQ(dialog.answer().userId, "demo");
  EXPECT_TRUE(dialog.answer().rememberPassword);
}

TEST_F(PromptFixture, GuestsSeeEveryRowAndTheirRememberedAnswer) {
  SetGuestMode(1);
  {
    CallPromptDialog dialog(Context(true), kUsNumber);
    Run(dialog, [&] {
      auto* list = Control<QComboBox>(dialog, CallPromptDialog::kProductList);
      auto* user = Control<QLineEdit>(dialog, CallPromptDialog::kUserIdEdit);
      // Guests see the bare names, without the balance that a signed-in user gets behind the
      // prepaid one.
      EXPECT_EQ(list->itemText(0).toStdString(), "QuorvinMonthly");
      EXPECT_EQ(list->itemText(1).toStdString(), "QuorvinPrepaid");
      EXPECT_TRUE(user->isVisible());
      dialog.accept();  // empty user ID: stays open
      EXPECT_TRUE(dialog.isVisible());
      user->setText("visitor");
      Control<QLineEdit>(dialog, CallPromptDialog::kPasswordEdit)->setText("pw123");
      Control<QCheckBox>(dialog, CallPromptDialog::kRememberPassword)->setChecked(true);
      dialog.accept();
    });
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // For a guest the answer carries 0, though both products were listed.
    EXPECT_EQ(dialog.answer().product, 0);
  }
  // A new dialog object, so what it shows must come from the memory kept outside the first one.
  CallPromptDialog next(Context(true), kUsNumber);
  Run(next, [&] {
    EXPECT_EQ(Control<QLineEdit>(next, CallPromptDialog::kUserIdEdit)->text().toStdString(),
              "visitor");
    EXPECT_EQ(Control<QLineEdit>(next, CallPromptDialog::kPasswordEdit)->text().toStdString(),
              "pw123");
    EXPECT_TRUE(Control<QCheckBox>(next, CallPromptDialog::kRememberPassword)->isChecked());
    if (const char* shot = std::getenv("QV_SCREENSHOT_DIR")) {
      next.grab().save(QString(shot) + "/call_prompt_guest.png");
    }
    next.reject();
  });
  SetGuestMode(0);
}

TEST_F(PromptFixture, EveryControlIsNamedAndTabFollowsTheRows) {
  CallPromptDialog dialog(Context(), kUsNumber);
  EXPECT_TRUE(testing_support::UnnamedControls(dialog).empty());
  // Starts at the product list and follows the tab chain for four controls. The dialog is never
  // run, so names and order must be in place once it is built.
  EXPECT_EQ(testing_support::TabOrderFrom(dialog.findChild<QComboBox*>(), 4),
            (std::vector<std::string>{"Product", "User ID", "Password", "Remember Password"}));
}

}  // namespace
}  // namespace qv
