// control_router_test.cpp  requests before sign-in (and between main windows), the dial
// kept for the next main window, and the hand-over to a window's session.
#include "control/control_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_test_support.h"

namespace qv {
namespace {

using control_testing::RecordingSender;
using control_testing::ScriptedController;
using control_testing::TraceFolder;
using Calls = std::vector<std::string>;
using Texts = std::vector<std::string>;

// Drives the router directly, with a recording sender in place of a socket and a scripted
// controller in place of a window. A request goes in through OnFrame(); what comes out is read
// back as described frames from the sender and as calls on the controller. With no session open
// the router answers for itself and keeps at most one dial. OpenSession() hands requests to the
// window's session, PlaceKeptDial() is a separate step after it, and CloseSession() brings the
// signed-out answers back.
constexpr ControlPeer kPeer = 3;

class ControlRouterTest : public testing::Test {
 protected:
  // Returns the frames sent since the last call and empties the record, so each check sees just
  // its own step's answers. It also checks that every one went to the asking peer.
  Texts Sent() {
    Texts texts;
    for (const auto& [to, frame] : sender_.sent) {
      EXPECT_EQ(to, kPeer);
      texts.push_back(DescribeControlFrame(frame));
    }
    sender_.sent.clear();
    return texts;
  }

  TraceFolder trace_;
  ScriptedController controller_;
  RecordingSender sender_;
  // Declared last because it refers to sender_ and its session to controller_; members are
  // destroyed in reverse order, so the router goes before both. The 77 is the window word that
  // comes back in the answers.
  ControlRouter router_{sender_, 77};
};

struct SignedOutCase {
  const char* name;
  ControlFrame request;
  const char* answer;  // nullptr: none
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class WhileSignedOut : public ControlRouterTest,
                       public testing::WithParamInterface<SignedOutCase> {};

// A null answer means that nothing at all may be sent, not even a refusal. The controller must
// stay untouched in every case, since no session has been opened on it.
TEST_P(WhileSignedOut, EachRequestIsAnsweredWithoutAWindow) {
  const SignedOutCase& c = GetParam();
  router_.OnFrame(kPeer, c.request);
  EXPECT_EQ(Sent(), c.answer ? Texts{c.answer} : Texts{});
  EXPECT_TRUE(controller_.calls.empty());
}

// State queries and dials have answers of their own; the other valid requests get 401 with their
// code in it. A dial with 3 bytes, under the minimum of 8, and the unknown code 7 get silence.
INSTANTIATE_TEST_SUITE_P(
    Codes, WhileSignedOut,
    testing::Values(
        SignedOutCase{"state", EncodeStateQuery(1), "0 window=77 state=3 signed out"},
        SignedOutCase{"dial", EncodeDialRequest("1", "4155550123"),
                      "400 window=77 result=3 kept until sign-in"},
        SignedOutCase{"dial_empty_number", EncodeDialRequest("1", ""),
                      "400 window=77 result=4 no number"},
        SignedOutCase{"handset_key", EncodeHandsetKey('5', 0), "401 window=77 request=2 signed out"},
        SignedOutCase{"pack_installed", EncodePackInstalled(0, ""),
                      "401 window=77 request=3 signed out"},
        SignedOutCase{"pause", EncodeManagerRequest(100, 9), "401 window=77 request=100 signed out"},
        SignedOutCase{"register", EncodeRegister(9, true, true),
                      "401 window=77 request=102 signed out"},
        SignedOutCase{"hangup", EncodeManagerRequest(106, 9),
                      "401 window=77 request=106 signed out"},
        SignedOutCase{"balance_text", EncodeBalanceText(9, "1.00"),
                      "401 window=77 request=302 signed out"},
        SignedOutCase{"too_short", ControlFrame{kControlDial, "abc"}, nullptr},
        SignedOutCase{"unknown", ControlFrame{7, "abcd"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// There is one slot for a kept dial: the second request overwrites the first, which survives as a
// trace line only.
TEST_F(ControlRouterTest, TheLastDialBeforeSignInIsPlacedOnceTheWindowIsUp) {
  router_.OnFrame(kPeer, EncodeDialRequest("1", "4155550123"));
  router_.OnFrame(kPeer, EncodeDialRequest("44", "2079460958"));
  EXPECT_EQ(router_.keptDial(), (ControlRouter::KeptDial{"44", "2079460958"}));
  // Drops the two "kept until sign-in" answers, so that the later check for no frames covers the
  // placing alone.
  Sent();

  controller_.session = &router_.OpenSession(controller_);
  EXPECT_TRUE(controller_.calls.empty());  // opening alone dials nothing
  EXPECT_TRUE(router_.PlaceKeptDial());
  EXPECT_EQ(controller_.calls, (Calls{"front", "dial 44 2079460958"}));
  EXPECT_FALSE(router_.keptDial());
  // Placing empties the slot, so a repeated call returns false and cannot dial the same number
  // twice.
  EXPECT_FALSE(router_.PlaceKeptDial());  // only once
  EXPECT_EQ(controller_.calls.size(), 2u);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(trace_.Count("dial 1 4155550123 replaced"), 1);
}

// A prompt open in the window makes the placing fail, and the slot is emptied all the same: the
// dial is lost rather than placed unexpectedly later.
TEST_F(ControlRouterTest, AKeptDialTheWindowIsNotReadyForIsDropped) {
  router_.OnFrame(kPeer, EncodeDialRequest("1", "555"));
  controller_.promptOpen = true;
  router_.OpenSession(controller_);
  EXPECT_FALSE(router_.PlaceKeptDial());
  EXPECT_TRUE(controller_.calls.empty());
  EXPECT_FALSE(router_.keptDial());
}

TEST_F(ControlRouterTest, RequestsReachTheOpenSessionAndSignedOutAnswersReturnAfterIt) {
  router_.OpenSession(controller_);
  router_.OnFrame(kPeer, EncodeStateQuery(1));
  router_.OnFrame(kPeer, EncodeRegister(9, false, false));
  EXPECT_EQ(router_.session()->manager(), kPeer);
  // Registering brings two frames, the acknowledgement first and then the balance, which the
  // manager did not ask for.
  EXPECT_EQ(Sent(), (Texts{"0 window=77 state=1 idle", "202 manager=9 value=1",
                           "302 product=3 name=Basic rate=0.02 balance=12.50"}));

  router_.CloseSession();  // the main window has gone (sign-out)
  EXPECT_EQ(router_.session(), nullptr);
  router_.OnFrame(kPeer, EncodeStateQuery(1));
  router_.OnFrame(kPeer, EncodeManagerRequest(kManagerBalanceQuery, 9));
  // This peer was the manager of the session just closed, so its departure arrives with no session
  // to tell; the call must cope with that and send nothing.
  router_.OnPeerGone(kPeer);  // nothing to forget
  EXPECT_EQ(Sent(), (Texts{"0 window=77 state=3 signed out", "401 window=77 request=105 signed out"}));

  // The next window's session starts afresh: the manager registers again.
  router_.OpenSession(controller_);
  EXPECT_EQ(router_.session()->manager(), std::nullopt);
}

}  // namespace
}  // namespace qv
