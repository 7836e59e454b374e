// manager_session_test.cpp  each request against a scripted main window, the refusals,
// and the replies held back until a connected call has ended.
#include "control/manager_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control_test_support.h"

namespace qv {
namespace {

using control_testing::RecordingSender;
using control_testing::ScriptedController;
using control_testing::TraceFolder;
using Calls = std::vector<std::string>;

// Feeds encoded request frames to a ManagerSession and checks what comes out: calls recorded by
// the scripted window, frames caught by the sender, trace lines, and the session's own paused and
// manager state. A table covers single requests on a fresh idle session; the other tests build up
// state over several frames. Both recorders keep growing, so tests call Forget() between phases to
// look at the later phase alone. Call state lives in two places: the controller's flags, which the
// session asks for, and OnCallConnected and OnCallEnded, which a test must call itself.
constexpr ControlPeer kManager = 1;
constexpr ControlPeer kOther = 2;
// Shows up in the described replies in decimal: 0x5151 = 20480 + 256 + 80 + 1 = 20817.
constexpr std::uint32_t kWindowWord = 0x5151;

class ManagerSessionTest : public testing::Test {
 protected:
  // The session is built from the controller, so the link back can only be set afterwards. Without
  // it Dial could not add " paused" to its text, and the pause tests would prove nothing.
  void SetUp() override { controller_.session = &session_; }

  // Frames sent to `peer` since the last call, described.
  std::vector<std::string> SentTo(ControlPeer peer) {
    // Reading does not clear the sender: a second call returns the earlier frames again until
    // Forget() runs.
    std::vector<std::string> texts;
    for (const auto& [to, frame] : sender_.sent)
      if (to == peer) texts.push_back(DescribeControlFrame(frame));
    return texts;
  }
  // Clears only the recordings. The session keeps its manager, pause and held replies, and the
  // trace keeps its lines.
  void Forget() {
    sender_.sent.clear();
    controller_.calls.clear();
  }
  // Makes kManager the manager under number 9, then drops the replies and window calls this
  // caused, so that a test starts from empty recordings.
  void Register(bool showsBalance = false) {
    session_.OnFrame(kManager, EncodeRegister(9, showsBalance, false));
    Forget();
  }

  TraceFolder trace_;
  ScriptedController controller_;
  RecordingSender sender_;
  // Must stay below the controller and the sender: members are built in declaration order and
  // destroyed in reverse, so both outlive the session that uses them.
  ManagerSession session_{controller_, sender_, kWindowWord};
};

struct RequestCase {
  const char* name;
  ControlFrame request;
  Calls calls;                      // asked of the main window, in order
  std::vector<std::string> replies;  // sent back to the requester
  // Compared after this one request. A fresh session is not paused, so a true here is the
  // request's own doing.
  bool pausedAfter;
};

// Each case gets a new fixture: no manager registered, no call, and no pause left over from the
// case before.
class EachRequestWhileIdle : public ManagerSessionTest,
                             public testing::WithParamInterface<RequestCase> {};

// The request comes from kOther, which never registered, so the cases also show that the replies
// go to whoever asked. Both lists are compared whole, so an empty list means that nothing was
// called or answered.
TEST_P(EachRequestWhileIdle, CallsTheWindowAndReplies) {
  const RequestCase& c = GetParam();
  session_.OnFrame(kOther, c.request);
  EXPECT_EQ(controller_.calls, c.calls);
  EXPECT_EQ(SentTo(kOther), c.replies);
  EXPECT_EQ(session_.paused(), c.pausedAfter);
}

// The two register cases differ in both flags. With the first flag false the session blanks the
// balance text and shows messages 5 and 10; with it true it does neither. The second flag sets
// call waiting on or off. The name field becomes the test's name, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Codes, EachRequestWhileIdle,
    testing::Values(
        RequestCase{"dial", EncodeDialRequest("1", "4155550123"),
                    {"front", "dial 1 4155550123"}, {"400 window=20817 result=1 dialling"},
                    false},
        RequestCase{"dial_empty_number", EncodeDialRequest("1", ""), {},
                    {"400 window=20817 result=4 no number"}, false},
        RequestCase{"state", EncodeStateQuery(4), {}, {"0 window=20817 state=1 idle"}, false},
        RequestCase{"handset_key", EncodeHandsetKey('7', 0), {"front", "key 7 0"}, {}, false},
        RequestCase{"pack_installed", EncodePackInstalled(1, "res0407.dll"),
                    {"front", "installed 1 res0407.dll"}, {}, false},
        RequestCase{"pause", EncodeManagerRequest(100, 9), {"messages 175 177"},
                    {"200 manager=9 value=1"}, true},
        RequestCase{"resume", EncodeManagerRequest(101, 9), {"messages 5 10"},
                    {"201 manager=9 value=1"}, false},
        RequestCase{"register", EncodeRegister(9, false, true),
                    {"balance ''", "messages 5 10", "callwait on"},
                    {"202 manager=9 value=1", "302 product=3 name=Basic rate=0.02 balance=12.50"},
                    false},
        RequestCase{"register_showing_balance", EncodeRegister(9, true, false),
                    {"callwait off"},
                    {"202 manager=9 value=1", "302 product=3 name=Basic rate=0.02 balance=12.50"},
                    false},
        RequestCase{"release", EncodeManagerRequest(103, 9), {"balance ''"},
                    {"203 manager=9 value=1"}, true},
        RequestCase{"hello", EncodeManagerRequest(104, 9), {"messages 175 176"},
                    {"204 manager=9 user=user42"}, true},
        RequestCase{"balance", EncodeManagerRequest(105, 9), {},
                    {"205 product=3 name=Basic rate=0.02 balance=12.50"}, false},
        RequestCase{"hangup_while_idle_answered_at_once", EncodeManagerRequest(106, 9), {},
                    {"206 manager=9 value=1"}, false},
        RequestCase{"balance_text_without_the_flag_ignored", EncodeBalanceText(9, "1.00"),
                    {}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManagerSessionTest, ShortOrUnknownRequestsAreRefusedUnread) {
  const std::uint32_t codes[] = {0, 1, 2, 3, 100, 101, 102, 103, 104, 105, 106, 302};
  for (std::uint32_t code : codes) {
    // The result is used directly, so a code added to the list must have a request shape, with a
    // minimum size of at least 1 for the subtraction below.
    const std::size_t needed = FindRequestShape(code)->minimumSize;
    session_.OnFrame(kOther, {code, std::string(needed - 1, '\x01')});
  }
  session_.OnFrame(kOther, {7, "anything"});
  EXPECT_TRUE(controller_.calls.empty());
  EXPECT_TRUE(sender_.sent.empty());
  EXPECT_FALSE(session_.paused());
  const std::vector<std::string> lines = trace_.Lines();
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "control: dial with 7 bytes refused, 8 needed");
  EXPECT_EQ(lines[6], "control: register with 11 bytes refused, 12 needed");
  EXPECT_EQ(lines[12], "control: unknown code 7 ignored");
}

TEST_F(ManagerSessionTest, LongerDataIsAcceptedAndTextsStopAtTheirField) {
  ControlFrame dial = EncodeDialRequest("49", "301234");
  // The explicit length 9 keeps the leading NUL, which would otherwise end the literal at once.
  // That NUL ends the number, so "trailing" must not reach Dial.
  dial.data += std::string("\0trailing", 9);
  session_.OnFrame(kOther, dial);
  // Four leading bytes, four for the country code, then the number: 11 bytes, above the minimum of
  // 8. The literal is split because "\01234" would be read as the octal escape \012 followed by
  // "34".
  ControlFrame code = {kControlDial, std::string("\0\0\0\0" "1234" "555", 11)};
  session_.OnFrame(kOther, code);  // a country code filling its field has no NUL
  EXPECT_EQ(controller_.calls, (Calls{"front", "dial 49 301234", "front", "dial 1234 555"}));
  EXPECT_EQ(SentTo(kOther), (std::vector<std::string>{"400 window=20817 result=1 dialling",
                                                       "400 window=20817 result=1 dialling"}));
  EXPECT_EQ(trace_.Lines(), (std::vector<std::string>{"dial 49 301234", "dial 1234 555"}));
}

// The session has to lift its pause around Dial and restore it afterwards. If it stayed paused
// during the call, the recorded text would end in " paused".
TEST_F(ManagerSessionTest, DialGoesThroughAPause) {
  session_.OnFrame(kManager, EncodeManagerRequest(kManagerPause, 9));
  Forget();
  session_.OnFrame(kOther, EncodeDialRequest("1", "555"));
  EXPECT_EQ(controller_.calls, (Calls{"front", "dial 1 555"}));  // not paused meanwhile
  EXPECT_TRUE(session_.paused());
}

// During a call, or while a prompt waits (the call prompt of a call on its way, a message
// box), a dial is refused and the requester told; the window stays where it is, below
// the prompt.
TEST_F(ManagerSessionTest, DialAndStateWhileACallOrAPromptIsInTheWay) {
  struct Case {
    const char* name;
    bool idle, promptOpen;
  };
  for (const Case& c : {Case{"call in progress", false, false}, Case{"prompt open", true, true},
                        Case{"both", false, true}}) {
    controller_.idle = c.idle;
    controller_.promptOpen = c.promptOpen;
    // Clears the previous case's replies, which would otherwise be counted into this one.
    Forget();
    session_.OnFrame(kOther, EncodeDialRequest("1", "555"));
    session_.OnFrame(kOther, EncodeStateQuery(1));
    EXPECT_TRUE(controller_.calls.empty()) << c.name;
    EXPECT_EQ(SentTo(kOther), (std::vector<std::string>{"400 window=20817 result=2 busy",
                                                         "0 window=20817 state=2 busy"}))
        << c.name;
    // A kept dial passes the same readiness check; false tells the caller that nothing was placed.
    EXPECT_FALSE(session_.PlaceKeptDial("1", "555")) << c.name;
    EXPECT_TRUE(controller_.calls.empty()) << c.name;
  }
  // Three cases with two refused dials each, one by frame and one through PlaceKeptDial, make 6.
  // The state queries add no such line.
  EXPECT_EQ(trace_.Count("dial refused: a call or a prompt is in the way"), 6);
}

// The session is paused here too, and the missing " paused" in the recorded dial shows that a kept
// dial lifts the pause as a requested one does.
TEST_F(ManagerSessionTest, AKeptDialIsPlacedWhenTheWindowIsReady) {
  session_.OnFrame(kManager, EncodeManagerRequest(kManagerPause, 9));
  Forget();
  EXPECT_TRUE(session_.PlaceKeptDial("44", "2079460958"));
  EXPECT_EQ(controller_.calls, (Calls{"front", "dial 44 2079460958"}));
  EXPECT_TRUE(sender_.sent.empty());  // its requester was answered when it was kept
}

TEST_F(ManagerSessionTest, HangUpDuringACallIsAnsweredAfterTheCallEnds) {
  Register();
  controller_.idle = false;
  controller_.connected = true;
  session_.OnCallConnected({100, "14155550123", "USA", "0.02"});
  // The window is told to hang up at once, but as InConnectedCall() is true the 206 reply is held.
  // Only the connect notice has been sent so far.
  session_.OnFrame(kManager, EncodeManagerRequest(kManagerHangUp, 9));
  EXPECT_EQ(controller_.calls, Calls{"hangup"});
  EXPECT_EQ(SentTo(kManager),
            std::vector<std::string>{"300 connect=100 destination=14155550123 billing=USA rate=0.02"});

  // The flags change before the end is reported, so the session already finds the window out of
  // the call when it sends the held reply.
  controller_.connected = false;
  controller_.idle = true;
  session_.OnCallEnded(175);
  EXPECT_EQ(SentTo(kManager),
            (std::vector<std::string>{"300 connect=100 destination=14155550123 billing=USA rate=0.02",
                                      "301 end=175", "206 manager=9 value=1"}));
  // Nothing stays held for the next call.
  Forget();
  // A second end brings its notice alone; a reply left in the held list would show up again here.
  session_.OnCallEnded(200);
  EXPECT_EQ(SentTo(kManager), std::vector<std::string>{"301 end=200"});
}

TEST_F(ManagerSessionTest, HeldRepliesFollowTheEndNoticeHangUpsBeforeReleases) {
  Register(/*showsBalance=*/true);
  controller_.connected = true;
  // The release arrives first and the hang-up second, yet the replies come out the other way
  // round. Each request asks the window to hang up, hence two calls.
  session_.OnFrame(kManager, EncodeManagerRequest(kManagerRelease, 9));
  session_.OnFrame(kOther, EncodeManagerRequest(kManagerHangUp, 8));
  EXPECT_EQ(controller_.calls, (Calls{"hangup", "hangup"}));
  EXPECT_TRUE(sender_.sent.empty());
  // A held release has not taken effect yet: the session is neither paused nor without its manager
  // until the call ends.
  EXPECT_FALSE(session_.paused());

  controller_.connected = false;
  session_.OnCallEnded(50);
  // The other peer hears of the end on its own connection, then gets its reply.
  ASSERT_EQ(sender_.sent.size(), 4u);
  EXPECT_EQ(sender_.sent[0].first, kManager);
  EXPECT_EQ(DescribeControlFrame(sender_.sent[0].second), "301 end=50");
  EXPECT_EQ(sender_.sent[1].first, kOther);
  EXPECT_EQ(DescribeControlFrame(sender_.sent[1].second), "301 end=50");
  EXPECT_EQ(sender_.sent[2].first, kOther);
  EXPECT_EQ(DescribeControlFrame(sender_.sent[2].second), "206 manager=8 value=1");
  EXPECT_EQ(sender_.sent[3].first, kManager);
  EXPECT_EQ(DescribeControlFrame(sender_.sent[3].second), "203 manager=9 value=1");
  // The release took effect with its reply.
  EXPECT_TRUE(session_.paused());
  EXPECT_EQ(session_.manager(), std::nullopt);
}

TEST_F(ManagerSessionTest, ReleaseOutsideACallDropsTheManager) {
  Register();
  session_.OnFrame(kManager, EncodeManagerRequest(kManagerRelease, 9));
  EXPECT_EQ(SentTo(kManager), std::vector<std::string>{"203 manager=9 value=1"});
  EXPECT_EQ(session_.manager(), std::nullopt);
  EXPECT_TRUE(session_.paused());
  Forget();
  // With the manager gone, connect and balance notices have nobody to go to and are dropped.
  session_.OnCallConnected({1, "2", "3", "4"});
  session_.SendBalance();
  EXPECT_TRUE(sender_.sent.empty());
}

// Showing the balance is the flag given at registration. Without it the same text is ignored, and
// a release blanks the display, as the request table shows.
TEST_F(ManagerSessionTest, TheManagersBalanceIsShownOnlyWhenItShowsTheBalance) {
  Register(/*showsBalance=*/true);
  session_.OnFrame(kManager, EncodeBalanceText(9, "8.75"));
  EXPECT_EQ(controller_.calls, Calls{"balance '8.75'"});
  // A release then keeps the balance the manager set.
  Forget();
  session_.OnFrame(kManager, EncodeManagerRequest(kManagerRelease, 9));
  EXPECT_TRUE(controller_.calls.empty());
}

TEST_F(ManagerSessionTest, BalanceNoticesGoToTheRegisteredManagerOnly) {
  // Before any registration a balance notice is dropped, not kept: the manager that registers next
  // gets only the one sent after it.
  session_.SendBalance();
  EXPECT_TRUE(sender_.sent.empty());
  Register();
  session_.SendBalance();
  EXPECT_EQ(SentTo(kManager),
            std::vector<std::string>{"302 product=3 name=Basic rate=0.02 balance=12.50"});
  EXPECT_TRUE(SentTo(kOther).empty());
}

TEST_F(ManagerSessionTest, AGonePeerIsForgottenWithWhatWasHeldForIt) {
  Register();
  controller_.connected = true;
  session_.OnFrame(kOther, EncodeManagerRequest(kManagerHangUp, 8));
  // kOther has a hang-up reply held and kManager is due the end notice. Once both have gone, the
  // end of the call must send neither.
  session_.OnPeerGone(kOther);
  session_.OnPeerGone(kManager);
  EXPECT_EQ(session_.manager(), std::nullopt);
  Forget();
  session_.OnCallEnded(9);
  EXPECT_TRUE(sender_.sent.empty());
}

TEST_F(ManagerSessionTest, ASecondRegisterReplacesTheManager) {
  Register();
  // There is one manager at a time. The old one is not turned away with a refusal; it simply gets
  // no further notices.
  session_.OnFrame(kOther, EncodeRegister(8, false, false));
  EXPECT_EQ(session_.manager(), kOther);
  Forget();
  session_.OnCallEnded(1);
  EXPECT_TRUE(SentTo(kManager).empty());
  EXPECT_EQ(SentTo(kOther), std::vector<std::string>{"301 end=1"});
}

}  // namespace
}  // namespace qv
