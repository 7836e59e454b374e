// The call prompt's decisions: which numbers count as United States or Canada, what is
// asked, the products offered, the guest memory and the monthly product's area.
#include <gtest/gtest.h>

#include "calling/call_prompt_plan.h"
#include "call_session_fixture.h"

namespace qv::testing {
namespace {

// Country code 1 is not sufficient: 809 and 649 are turned down by their area code. With the code
// empty or "0" the number itself must carry the leading 1 and be complete, so 14155551234 counts
// and the ten digits 1415555123 do not.
TEST(CallPromptMarking, UnitedStatesAndCanadaNumbers) {
  struct Case { const char* code; const char* number; bool marked; };
  for (Case c : {Case{"1", "4155551234", true}, Case{"1", "8095551234", false},
                 Case{"1", "6495551234", false}, Case{"", "14155551234", true},
                 Case{"", "18095551234", false}, Case{"0", "14155551234", true},
                 Case{"", "1415555123", false}, Case{"44", "2079460000", false},
                 Case{"", "44155551234", false}}) {
    EXPECT_EQ(IsUsOrCanadaNumber(DialNumber("011", c.code, c.number)), c.marked)
        << c.code << " " << c.number;
  }
}

struct PromptRig {
  CallSessionRig rig;
  // Built anew for each plan, so profile settings changed between two plans are taken into
  // account.
  CallPromptContext Context(bool guest = false) {
    return CallPromptContext{rig.profile(), rig.client->products(), "demo", "demo1234", guest,
                             rig.boxes};
  }
};

const DialNumber kUsNumber("011", "1", "4155551234");
const DialNumber kCaribbeanNumber("011", "1", "8095551234");

TEST(CallPromptPlan, NotNeededAnswersWithTheLastAnswer) {
  PromptRig p;
  // The last answer is shared by the whole process and is written here through the returned
  // reference, standing in for an earlier call.
  LastCallPromptAnswer() = {"demo", "demo1234", 100005, true};
  CallPromptPlan plan = PlanCallPrompt(p.Context(), kUsNumber, false);
  EXPECT_EQ(plan.outcome, CallPromptPlan::Outcome::kAnswered);
  EXPECT_EQ(plan.answer.product, 100005);
  EXPECT_EQ(plan.answer.password, "demo1234");
}

TEST(CallPromptPlan, NothingToAskAnswersAtOnceWithTheAutomaticProduct) {
  PromptRig p;
  // Asking for no password and choosing the product automatically leaves no question open, so the
  // plan is answered without a dialog.
  p.rig.profile().SetAskPassword(0);
  p.rig.profile().SetSelectProductMethod(0);
  CallPromptPlan plan = PlanCallPrompt(p.Context(), kUsNumber, true);
  EXPECT_EQ(plan.outcome, CallPromptPlan::Outcome::kAnswered);
  EXPECT_EQ(plan.answer.userId, "demo");
  EXPECT_EQ(plan.answer.password, "demo1234");
  EXPECT_EQ(plan.answer.product, 100002);  // the monthly product with minutes left
  EXPECT_TRUE(plan.answer.rememberPassword);
  // An answer reached without asking is stored as the last answer too, so a later call that needs
  // no prompt can reuse it.
  EXPECT_EQ(LastCallPromptAnswer().product, 100002);
}

const DialNumber kLondonNumber("011", "44", "2079460000");

// Automatic choice works around the area limit: the monthly product 100002 would be first, but
// both numbers lie outside its area, so 100005 is taken without a message.
TEST(CallPromptPlan, OutsideTheMonthlyAreaTheOtherProductIsTaken) {
  PromptRig p;  // the demo account: a monthly and a prepaid product
  p.rig.profile().SetAskPassword(0);
  p.rig.profile().SetSelectProductMethod(0);
  for (const DialNumber& number : {kCaribbeanNumber, kLondonNumber}) {
    CallPromptPlan plan = PlanCallPrompt(p.Context(), number, true);
    EXPECT_EQ(plan.outcome, CallPromptPlan::Outcome::kAnswered) << number.FullNumber();
    EXPECT_EQ(plan.answer.product, 100005) << number.FullNumber();
  }
  EXPECT_TRUE(p.rig.boxes.texts.empty());
}

TEST(CallPromptPlan, TheNamedMonthlyProductOutsideItsAreaIsRefused) {
  PromptRig p;
  p.rig.profile().SetAskPassword(0);
  // Method 1 takes the product named in the profile. No other may replace it, so a number outside
  // its area ends in a refusal and one message box.
  p.rig.profile().SetSelectProductMethod(1);
  p.rig.profile().SetProductName("QuorvinMonthly");
  CallPromptPlan plan = PlanCallPrompt(p.Context(), kLondonNumber, true);
  EXPECT_EQ(plan.outcome, CallPromptPlan::Outcome::kRefused);
  EXPECT_EQ(p.rig.boxes.texts, std::vector<std::string>{
      "Invalid number : Please make sure our monthly product is for US and Canada only."});
}

TEST(CallPromptPlan, AskingForTheProductListsTheAccountsProducts) {
  PromptRig p;
  p.rig.profile().SetAskPassword(1);
  p.rig.profile().SetSelectProductMethod(2);
  // The number lies outside the monthly area, yet the monthly product is still listed when the
  // user chooses.
  CallPromptPlan plan = PlanCallPrompt(p.Context(), kCaribbeanNumber, true);
  ASSERT_EQ(plan.outcome, CallPromptPlan::Outcome::kAsk);
  ASSERT_EQ(plan.items.size(), 2u);
  EXPECT_EQ(plan.items[0].text, "QuorvinMonthly (300 mins)");
  EXPECT_EQ(plan.items[1].text, "QuorvinPrepaid ($12.00)");
  EXPECT_TRUE(plan.showProductRow);
  EXPECT_FALSE(plan.showUserRow);
  EXPECT_TRUE(plan.showPasswordRow);
  EXPECT_FALSE(plan.rememberTicked);
  EXPECT_EQ(plan.password, "");
  // A signed-in user needs no user row. The dialog shrinks by that one row, while the product and
  // password rows stay.
  EXPECT_EQ(plan.shrinkBy, kOneLineRowHeight);

  CallPromptAnswer answer;
  // An empty password is not accepted: the return value names the field to go back to. The second
  // try passes, and index 1 selects the second item, the prepaid product.
  EXPECT_EQ(AcceptCallPrompt(plan, {"demo", "", 1, false}, answer), CallPromptFocus::kPassword);
  EXPECT_EQ(AcceptCallPrompt(plan, {"demo", "demo1234", 1, true}, answer), CallPromptFocus::kNone);
  EXPECT_EQ(answer.product, 100005);
  EXPECT_TRUE(answer.rememberPassword);
  EXPECT_EQ(LastCallPromptAnswer().product, 100005);
}

TEST(CallPromptPlan, ARememberedPasswordHidesItsRow) {
  PromptRig p;
  p.rig.profile().SetAskPassword(0);
  p.rig.profile().SetSelectProductMethod(2);
  CallPromptPlan plan = PlanCallPrompt(p.Context(), kUsNumber, true);
  EXPECT_FALSE(plan.showPasswordRow);
  EXPECT_TRUE(plan.rememberTicked);
  EXPECT_EQ(plan.password, "demo1234");
  // Two rows are hidden, the user row and the password row. The stored password is already in the
  // plan, so accepting needs no input for it.
  EXPECT_EQ(plan.shrinkBy, kOneLineRowHeight + kPasswordRowHeight);
}

TEST(CallPromptPlan, AskingOnlyThePasswordChoosesAndRefusesNothing) {
  // Both methods would act on the London number if nothing were asked: 0 by switching products, 1
  // by refusing. Once the password is asked, neither happens.
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    PromptRig p;
    p.rig.profile().SetAskPassword(1);
    p.rig.profile().SetSelectProductMethod(method);
    p.rig.profile().SetProductName("QuorvinMonthly");
    CallPromptPlan plan = PlanCallPrompt(p.Context(), kLondonNumber, true);
    ASSERT_EQ(plan.outcome, CallPromptPlan::Outcome::kAsk);
    EXPECT_TRUE(p.rig.boxes.texts.empty());
    EXPECT_FALSE(plan.showProductRow);
    EXPECT_EQ(plan.shrinkBy, 2 * kOneLineRowHeight);
    CallPromptAnswer answer;
    // -1 stands for no selection, since the product row is hidden.
    AcceptCallPrompt(plan, {"demo", "demo1234", -1, false}, answer);
    EXPECT_EQ(answer.product, 0);  // the service chooses
  }
}

TEST(CallPromptPlan, GuestsChooseAProductKindAndAreRemembered) {
  PromptRig p;
  CallPromptPlan plan = PlanCallPrompt(p.Context(true), kUsNumber, true);
  ASSERT_EQ(plan.items.size(), 2u);
  // Guests have no account whose balance could be shown, so the items carry bare product names
  // without minutes or money.
  EXPECT_EQ(plan.items[0].text, "QuorvinMonthly");
  EXPECT_EQ(plan.items[1].text, "QuorvinPrepaid");
  EXPECT_TRUE(plan.showProductRow && plan.showUserRow && plan.showPasswordRow);
  EXPECT_FALSE(plan.rememberTicked);
  EXPECT_EQ(plan.userId, "");

  CallPromptAnswer answer;
  // The missing user id sends the focus back although password and product are filled in.
  EXPECT_EQ(AcceptCallPrompt(plan, {"", "pw", 0, true}, answer), CallPromptFocus::kUserId);
  EXPECT_EQ(AcceptCallPrompt(plan, {"visitor", "pw", 1, true}, answer), CallPromptFocus::kNone);
  // Choosing the second kind does not give an account's product number: for a guest the answer
  // stays 0.
  EXPECT_EQ(answer.product, 0);

  // The ticked answer is offered again to the next guest, including its password.
  CallPromptPlan next = PlanCallPrompt(p.Context(true), kUsNumber, true);
  EXPECT_EQ(next.userId, "visitor");
  EXPECT_EQ(next.password, "pw");
  EXPECT_TRUE(next.rememberTicked);
}

// The last answer and the guest's remembered entries are separate memories. The first holds the
// account's password for redialling, and the second must not be filled from it, even when the
// signed-in user ticked the box.
TEST(CallPromptPlan, AGuestIsNeverOfferedASignedInAccountsAnswer) {
  PromptRig p;
  // A signed-in call with nothing asked, then one that asked the password (ticked).
  p.rig.profile().SetAskPassword(0);
  p.rig.profile().SetSelectProductMethod(0);
  EXPECT_EQ(PlanCallPrompt(p.Context(), kUsNumber, true).outcome,
            CallPromptPlan::Outcome::kAnswered);
  p.rig.profile().SetAskPassword(1);
  CallPromptPlan asked = PlanCallPrompt(p.Context(), kUsNumber, true);
  CallPromptAnswer answer;
  AcceptCallPrompt(asked, {"demo", "demo1234", -1, true}, answer);
  EXPECT_EQ(LastCallPromptAnswer().password, "demo1234");  // for the automatic redial

  CallPromptPlan guest = PlanCallPrompt(p.Context(true), kUsNumber, true);
  EXPECT_EQ(guest.userId, "");
  EXPECT_EQ(guest.password, "");
  EXPECT_FALSE(guest.rememberTicked);
}

// Both memories are filled by one ticked guest answer, and a single call has to empty them: the
// last answer as well as what the next guest is offered.
TEST(CallPromptPlan, SignOutForgetsEveryAnswer) {
  PromptRig p;
  CallPromptPlan plan = PlanCallPrompt(p.Context(true), kUsNumber, true);
  CallPromptAnswer answer;
  AcceptCallPrompt(plan, {"visitor", "pw", 1, true}, answer);
  ForgetCallPromptAnswers();
  EXPECT_EQ(LastCallPromptAnswer().password, "");
  CallPromptPlan next = PlanCallPrompt(p.Context(true), kUsNumber, true);
  EXPECT_EQ(next.userId, "");
  EXPECT_EQ(next.password, "");
  EXPECT_FALSE(next.rememberTicked);
}

TEST(CallPromptPlan, AGuestWhoDidNotTickRememberIsForgotten) {
  PromptRig p;
  CallPromptPlan plan = PlanCallPrompt(p.Context(true), kUsNumber, true);
  CallPromptAnswer answer;
  // The answer is accepted like a ticked one. The last argument being false is what keeps it from
  // being offered to the next guest.
  AcceptCallPrompt(plan, {"visitor", "pw", 0, false}, answer);
  CallPromptPlan next = PlanCallPrompt(p.Context(true), kUsNumber, true);
  EXPECT_EQ(next.userId, "");
  EXPECT_FALSE(next.rememberTicked);
}

}  // namespace
}  // namespace qv::testing
