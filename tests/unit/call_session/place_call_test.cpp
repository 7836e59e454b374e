// Starting a call: the typed number's conversion and checks, the prompt and password, the
// gatekeepers, and the carrier choice and its messages.
#include <gtest/gtest.h>

#include "base/last_error_code.h"
#include "call_session_fixture.h"
#include "service/guest_mode.h"

namespace qv::testing {
namespace {

// Starts calls in the ways the handlers offer and compares the engine's lines, written as number,
// mode and route after the word Dial, with what should have been dialled. PlaceCall takes a number
// and credentials directly and runs the number checks, gatekeeper switches and carrier choice. The
// rig's Dial and the handlers' Redial come in earlier, where the prompt, the password check and
// the last dialled number matter. Answers and service replies have to be scripted beforehand,
// because the questions are asked within the call under test. Two tables, for typed numbers and
// for carrier messages, feed parameterized tests.
struct TypedNumberCase {
  const char* name;
  const char* typed;
  const char* dialled;  // nullptr: the engine is not asked to dial
  bool helpOffered;
};

// Letters follow the phone keypad: ABC gives 222, DEF 333 and G 4, so 1-800-ABC-DEFG becomes
// 18002223334. Length is judged after the conversion: "(12) 3-4" leaves four digits and "011 123"
// leaves three once the prefix is gone, and both are refused without a help offer. The last row
// has 26 digits once its spaces are dropped, and the first 21 are dialled. An address keeps its
// dots and skips the digit rules.
const TypedNumberCase kTypedNumbers[] = {
    {"letters become keypad digits", "1-800-ABC-DEFG", "18002223334", false},
    {"lower-case letters too", "1-800-abc-defg", "18002223334", false},
    {"international prefix is dropped", "011 44 2079 4601", "4420794601", false},
    {"ten-character 1-number into 809", "1809555123", "1809555123", false},
    {"ten-character 1-number into 212", "1212555123", nullptr, true},
    {"eleven-character 1-number", "12125551234", "12125551234", false},
    {"address dialled as typed", "10.0.0.1", "10.0.0.1", false},
    {"too short after conversion", "(12) 3-4", nullptr, false},
    {"too short once 011 is gone", "011 123", nullptr, false},
    {"leading zero", "0044 20 7946", nullptr, true},
    {"cut after 21 characters", "44 1234 5678 9012 3456 7890 1234", "441234567890123456789", false},
};

// Holds no state of its own; each row builds a new rig in the test body, so the rows cannot affect
// each other.
class TypedNumberTest : public ::testing::TestWithParam<TypedNumberCase> {};

TEST_P(TypedNumberTest, DialsOrRefusesAsTheChecksSay) {
  const TypedNumberCase& c = GetParam();
  CallSessionRig rig;
  int placed = rig.handlers->PlaceCall(c.typed, 0, "Demo", "demo1234", 100005);

  std::vector<std::string> dials = rig.tarq.CallsStartingWith("Dial ");
  if (c.dialled) {
    EXPECT_EQ(placed, 1);
    // Stops here when the count is wrong, because the next line reads the first element.
    ASSERT_EQ(dials.size(), 1u);
    EXPECT_EQ(dials[0], std::string("Dial ") + c.dialled + " 0 0");
    EXPECT_EQ(rig.engine.session.destination, c.dialled);
    // The test passes Demo and the engine gets demo: the user id is lowered on the way, while the
    // password and product go through unchanged.
    EXPECT_EQ(rig.tarq.CallsStartingWith("put_billingInfo"),
              std::vector<std::string>{"put_billingInfo demo demo1234 100005"});
  } else {
    EXPECT_EQ(placed, 0);
    EXPECT_TRUE(dials.empty());
  }
  // Counted for each row, so a help box for a number that should simply be dialled or refused
  // fails as well.
  EXPECT_EQ(rig.boxes.texts.size(), c.helpOffered ? 1u : 0u);
  if (c.helpOffered) {
    EXPECT_NE(rig.boxes.texts[0].find("Would you like more help"), std::string::npos);
  }
  EXPECT_TRUE(rig.links.pages.empty());  // the help offer was answered No
}

INSTANTIATE_TEST_SUITE_P(PlaceCall, TypedNumberTest, ::testing::ValuesIn(kTypedNumbers),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, so two rows may not differ in punctuation alone. "leading
                           // zero" becomes leading_zero.
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can have.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(PlaceCall, YesToTheHelpOfferOpensTheTutorial) {
  CallSessionRig rig;
  // Queued first because the box opens inside PlaceCall. Yes opens the page but does not rescue
  // the number, so the result is still 0.
  rig.boxes.answers.push_back(MessageBoxAnswer::Yes);
  EXPECT_EQ(rig.handlers->PlaceCall("0123456789", 0, "demo", "demo1234", 0), 0);
  EXPECT_EQ(rig.links.pages, std::vector<std::string>{"tutorial"});
}

TEST(PlaceCall, FailedGatekeepersAreSwitchedBeforeDialling) {
  CallSessionRig rig;
  // Both are marked as failed, so one call has to switch both; the list compared below also fixes
  // the order, engine before reflector.
  rig.engine.engineFailed = true;
  rig.engine.reflectorFailed = true;
  rig.handlers->PlaceCall("14155551234", 0, "demo", "demo1234", 0);
  std::vector<std::string> switches;
  for (const std::string& line : rig.engine.log) {
    if (line.rfind("switch", 0) == 0) switches.push_back(line);
  }
  EXPECT_EQ(switches, (std::vector<std::string>{"switch engine next", "switch reflector next"}));
}

TEST(PlaceCall, NothingHappensWithoutAnEngine) {
  CallSessionRig rig;
  // A missing engine must be noticed before it is used; the call then counts as not placed.
  rig.engine.tarq = nullptr;
  EXPECT_EQ(rig.handlers->PlaceCall("14155551234", 0, "demo", "demo1234", 0), 0);
}

TEST(PlaceCall, GuestCallsHandTheGatekeeperAgainAndTheUserIdInLowerCase) {
  CallSessionRig rig;
  rig.Configure("<xml><tgk><ip>10.0.0.7</ip><port>5060</port></tgk></xml>");
  std::string address;
  int port = 0;
  rig.client->config().Gatekeeper(0, address, port);
  SetGuestMode(1);
  rig.handlers->PlaceCall("14155551234", 0, "GuestUser", "pw", 0);
  // The address is logged as one number with the first part highest: 10 * 16777216 + 7 = 167772167
  // for 10.0.0.7.
  EXPECT_EQ(rig.tarq.CallsStartingWith("put_tarqGateKeeper"),
            std::vector<std::string>{"put_tarqGateKeeper 167772167 5060"});
  EXPECT_EQ(rig.engine.session.userId, "guestuser");
}

TEST(StartCall, EmptyNumberWithNothingToRedialAsksForANumber) {
  CallSessionRig rig;
  rig.Dial("1", "");
  EXPECT_EQ(rig.screen.log, (std::vector<std::string>{"ids 11 0", "ids 5 10"}));
  EXPECT_EQ(rig.links.waits, 1);
  // No flag was recorded, so the prompt was not opened: the missing number is noticed first.
  EXPECT_TRUE(rig.prompts.neededFlags.empty());
}

TEST(StartCall, AnAddressIsDialledAndShownAsTypedWhateverTheCountryCode) {
  // A country code is normally put in front of the number, which would turn the address into
  // 4410.0.0.1 with code 44. The empty code and 0 must not get in its way either.
  for (const char* code : {"1", "44", "0", ""}) {
    SCOPED_TRACE(code);
    CallSessionRig rig;
    rig.Dial(code, "10.0.0.1");
    EXPECT_EQ(rig.prompts.promptedNumbers.size(), 1u);
    EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 10.0.0.1 0 0"});
    // The number is shown when the engine reports state 2, so the screen is checked only after it.
    rig.handlers->OnCallStatus(2);
    EXPECT_TRUE(rig.screen.Has("phone 10.0.0.1"));
  }
}

TEST(StartCall, EmptyNumberRedialsTheLastDialledNumber) {
  CallSessionRig rig;
  // LastDialledNumber gives access to the stored number itself, so the test can fill it without
  // placing a call. The redial takes the stored code 44, not the 1 passed to Dial below.
  rig.handlers->LastDialledNumber() = DialNumber("011", "44", "2079460000");
  rig.Dial("1", "");
  EXPECT_EQ(rig.prompts.promptedNumbers, std::vector<std::string>{"442079460000"});
  EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 442079460000 0 0"});
}

TEST(StartCall, APlacedCallBecomesTheLastDialledNumber) {
  CallSessionRig rig;
  rig.Dial("1", "4155551234");
  EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 14155551234 0 0"});
  // Kept in its parts, prefix, country code and number, although the engine gets the code and
  // number joined and without the 011.
  EXPECT_EQ(rig.handlers->LastDialledNumber(), DialNumber("011", "1", "4155551234"));
  EXPECT_FALSE(rig.screen.Has("clear"));
}

TEST(StartCall, ARefusedNumberIsCleared) {
  CallSessionRig rig;
  // Code and number join to 123, which is too short. The field is cleared and the refused number
  // is not remembered for a redial.
  rig.Dial("1", "23");
  EXPECT_TRUE(rig.tarq.CallsStartingWith("Dial ").empty());
  EXPECT_TRUE(rig.screen.Has("clear"));
  EXPECT_TRUE(rig.handlers->LastDialledNumber().IsEmpty());
}

TEST(StartCall, CancelledPromptDialsNothing) {
  CallSessionRig rig;
  rig.prompts.ok = false;
  rig.Dial("1", "4155551234");
  // The whole record is empty, so not even the billing information reached the engine.
  EXPECT_TRUE(rig.tarq.calls.empty());
}

TEST(StartCall, WrongPasswordShowsP1ForOneSecond) {
  CallSessionRig rig;
  rig.prompts.answer.password = "wrong";
  rig.Dial("1", "4155551234");
  EXPECT_TRUE(rig.tarq.CallsStartingWith("Dial ").empty());
  // The message goes up, one wait follows, and the idle display comes back as the last line.
  EXPECT_TRUE(rig.screen.Has("ids 50 0"));
  EXPECT_EQ(rig.screen.log.back(), "ids 5 10");
  EXPECT_EQ(rig.links.waits, 1);
}

TEST(StartCall, GuestPasswordsAreNotChecked) {
  CallSessionRig rig;
  SetGuestMode(1);
  // A password that does not match the account is refused in the test above; in guest mode it must
  // pass.
  rig.prompts.answer = {"guest", "anything", 0, false};
  rig.Dial("1", "4155551234");
  EXPECT_EQ(rig.tarq.CallsStartingWith("Dial ").size(), 1u);
}

TEST(StartCall, RememberPasswordDecidesAskPassword) {
  for (bool remember : {true, false}) {
    CallSessionRig rig;
    rig.prompts.answer.rememberPassword = remember;
    rig.Dial("1", "4155551234");
    // The stored flag is the reverse of the tick: remembering gives 0, not remembering gives 1.
    EXPECT_EQ(rig.profile().GetAskPassword(), remember ? 0 : 1);
  }
}

TEST(StartCall, RefusedWhilePausedOrDuringACall) {
  CallSessionRig rig;
  rig.links.paused = true;
  rig.Dial("1", "4155551234");
  // The pause is lifted before the state changes, so that the second attempt can be refused only
  // for the running call. The checks at the end cover both attempts.
  rig.links.paused = false;
  rig.engine.session.callState = 4;
  rig.Dial("1", "4155551234");
  EXPECT_TRUE(rig.tarq.calls.empty());
  EXPECT_TRUE(rig.prompts.neededFlags.empty());
}

TEST(StartCall, ASkinWithoutANumberGroupDialsNothing) {
  CallSessionRig rig;
  rig.screen.hasNumberGroup = false;
  rig.Dial("1", "4155551234");
  EXPECT_TRUE(rig.prompts.neededFlags.empty());
}

TEST(Redial, AutomaticRedialAsksNothingAndDialsInMode1) {
  CallSessionRig rig;
  rig.Dial("1", "4155551234");
  rig.handlers->Redial(true, rig.handlers->LastDialledNumber());
  // The first flag comes from the typed call and the second from the redial, which goes through
  // the prompts without needing an answer.
  EXPECT_EQ(rig.prompts.neededFlags, (std::vector<bool>{true, false}));
  EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "),
            (std::vector<std::string>{"Dial 14155551234 0 0", "Dial 14155551234 1 0"}));
  EXPECT_EQ(rig.tarq.CallsStartingWith("put_billingInfo").back(),
            "put_billingInfo demo demo1234 100005");
}

TEST(Redial, AChosenEntryIsShownAndRemembered) {
  CallSessionRig rig;
  DialNumber entry("011", "44", "2079460000");
  rig.handlers->Redial(false, entry);
  EXPECT_EQ(rig.handlers->LastDialledNumber(), entry);
  // The field shows country code and number joined, without the 011 prefix.
  EXPECT_TRUE(rig.screen.Has("value 442079460000"));
}

TEST(Redial, EmptyEntryAsksForANumber) {
  CallSessionRig rig;
  // Prefix and country code alone do not make a number; without the last part the entry counts as
  // empty.
  rig.handlers->Redial(false, DialNumber("011", "1", ""));
  EXPECT_TRUE(rig.screen.Has("ids 11 0"));
  EXPECT_TRUE(rig.tarq.calls.empty());
}

// Carriers: chosen by the user with "SELECT CARRIER", or by the service when it routes calls.
TEST(Carrier, SelectCarrierOffersTheServicesCarriers) {
  CallSessionRig rig;
  rig.profile().SetSelectCarrier(1);
  rig.service->replies["/md/config/checkc.php"] =
      "<xml><carrier><id>7fast</id></carrier><carrier><id>9cheap</id></carrier></xml>";
  // The chosen number is passed to the engine as the route, the last value of the Dial line.
  rig.prompts.carrier = 9;
  rig.handlers->PlaceCall("14155551234", 0, "demo", "demo1234", 0);

  std::vector<std::string> checks = rig.service->PathsWith("checkc.php");
  ASSERT_EQ(checks.size(), 1u);
  // Each character is percent-encoded, digits and letters too: %31%34%31 is 141, and %61%6c%6c is
  // the word all.
  EXPECT_NE(checks[0].find("?number=%31%34%31%35%35%35%35%31%32%33%34&carrier=%61%6c%6c"),
            std::string::npos)
      << checks[0];
  EXPECT_EQ(rig.prompts.carrierNumbers, std::vector<std::string>{"14155551234"});
  EXPECT_EQ(rig.prompts.offeredCarriers, (std::vector<std::string>{"7fast", "9cheap"}));
  EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 14155551234 0 9"});
}

TEST(Carrier, NoCarrierChosenRoutesTo1AndCancelDialsNothing) {
  CallSessionRig rig;
  rig.profile().SetSelectCarrier(1);
  // -1 stands for no choice made, and the call goes out on route 1. A cancelled question is
  // different: it gives up the call.
  rig.prompts.carrier = -1;
  rig.handlers->PlaceCall("14155551234", 0, "demo", "demo1234", 0);
  rig.prompts.carrierOk = false;
  EXPECT_EQ(rig.handlers->PlaceCall("14155551234", 0, "demo", "demo1234", 0), 0);
  // PlaceCall ran twice, so the single line shows that the cancelled one did not dial.
  EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 14155551234 0 1"});
}

struct CarrierMessageCase {
  const char* name;
  int storedVersion;
  int replyVersion;
  int stop;
  bool shown;
  bool dialled;
  int versionAfter;
};

// Stop counts only together with a message that is shown: row three has stop set, but its version
// is already stored, so the call goes out. Version 1000 is shown even when it equals the stored
// one and is not stored itself, so row five keeps its 5.
const CarrierMessageCase kCarrierMessages[] = {
    {"new version shown and stored", 2, 3, 0, true, true, 3},
    {"new version with stop", 2, 3, 1, true, false, 3},
    {"known version skipped, stop ignored", 3, 3, 1, false, true, 3},
    {"version 1000 always shown", 1000, 1000, 0, true, true, 1000},
    {"version 1000 stops", 5, 1000, 1, true, false, 5},
};

class CarrierMessageTest : public ::testing::TestWithParam<CarrierMessageCase> {};

TEST_P(CarrierMessageTest, MessageAndStopFollowTheVersion) {
  const CarrierMessageCase& c = GetParam();
  CallSessionRig rig;
  // With this setting the carrier check runs although the user has not turned on the choice of a
  // carrier.
  rig.Configure("<xml><config><usedcm>1</usedcm></config></xml>");
  rig.profile().SetMsgVersion(c.storedVersion);
  rig.service->replies["/md/config/checkc.php"] =
      "<xml><carrier><id>5abc</id></carrier><data>Rates change on Monday.</data><ver>" +
      std::to_string(c.replyVersion) + "</ver><stop>" + std::to_string(c.stop) + "</stop></xml>";
  int placed = rig.handlers->PlaceCall("14155551234", 0, "demo", "demo1234", 0);

  EXPECT_EQ(rig.prompts.notices, c.shown ? std::vector<std::string>{"Rates change on Monday."}
                                         : std::vector<std::string>{});
  EXPECT_TRUE(rig.boxes.texts.empty());  // the notice belongs to the prompts' window
  EXPECT_EQ(placed, c.dialled ? 1 : 0);
  if (c.dialled) {
    // The route is the number at the start of the carrier's id: 5abc gives 5.
    EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 14155551234 0 5"});
  }
  // Row two stores 3 although its call was stopped, so another attempt with the same reply would
  // be row three's case and would dial.
  EXPECT_EQ(rig.profile().GetMsgVersion(), c.versionAfter);
}

INSTANTIATE_TEST_SUITE_P(Carrier, CarrierMessageTest, ::testing::ValuesIn(kCarrierMessages),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(Carrier, ServiceRoutingWithAnEmptyListUsesRoute1) {
  CallSessionRig rig;
  rig.Configure("<xml><config><usedcm>1</usedcm></config></xml>");
  // The service answers but names no carrier, so there is nothing to take a route from.
  rig.service->replies["/md/config/checkc.php"] = "<xml></xml>";
  rig.handlers->PlaceCall("14155551234", 0, "demo", "demo1234", 0);
  EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 14155551234 0 1"});
}

TEST(Carrier, AnUnreachableCarrierCheckDoesNotStopTheCall) {
  CallSessionRig rig;
  rig.Configure("<xml><config><usedcm>1</usedcm></config></xml>");
  // No reply is scripted for the check here. It is tried once, without a retry, and the call goes
  // out on route 1.
  rig.handlers->PlaceCall("14155551234", 0, "demo", "demo1234", 0);
  EXPECT_EQ(rig.service->PathsWith("checkc.php").size(), 1u);
  EXPECT_EQ(rig.tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 14155551234 0 1"});
}

}  // namespace
}  // namespace qv::testing
