// window_dial_test.cpp  dial requests against the real main window controller over the
// bundled skin: a call on its way (its prompt open) refuses a second one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_controller.h"
#include "app/startup_state.h"
#include "base/last_error_code.h"
#include "calling/call_history.h"
#include "calling/redial_list.h"
#include "control/control_router.h"
#include "control_test_support.h"
#include "platform/window_messages.h"
#include "skin/skin_catalogue.h"
#include "unit/call_session/call_session_fixture.h"

namespace qv {
namespace {

using control_testing::RecordingSender;
using testing::FakeCallEngine;
using testing::ScriptedBoxes;
using testing::ScriptedTarq;
using testing::TempProfile;

// Runs control requests through a real ControlRouter, session and MainWindowController, with fakes
// for the host, engine, shell and prompts. A frame goes in through Request(), the controller acts
// on the fakes, and the replies gather in the sender until Answers() takes them. The central test
// uses the prompt's hook to send further requests while the first call is still inside its prompt,
// which is the re-entry a real modal loop allows. Skin catalogue, startup state and last error are
// process-wide, so the fixture sets them up before the controller and removes the catalogue after
// it.
constexpr ControlPeer kLink = 5;

struct QuietHost : MainWindowHost {
  // Set by the tests alone. WaitingPrompt does not touch it, so a busy answer during the call
  // prompt comes from the controller's own knowledge of the call on its way.
  bool promptOpen = false;
  int raised = 0;
  void CloseWindow() override {}
  void Minimise() override {}
  void HideWindow() override {}
  void ShowNormal() override {}
  void BringToFront() override { ++raised; }
  void AttachSkin(SkinDescription*, bool) override {}
  void RepaintAll() override {}
  void StartClockTimer() override {}
  void StopClockTimer() override {}
  void SetWaitCursor(bool) override {}
  void WaitPumping(int) override {}
  void ShowTooltip(const std::string&) override {}
  void HideTooltip() override {}
  void ShowRecordWindow(bool) override {}
  void OpenSettings(int) override {}
  void CreateTrayIcon() override {}
  void PostMessage(unsigned, std::uintptr_t, std::intptr_t) override {}
  bool PromptOpen() override { return promptOpen; }
};

// Fixed volumes and quality, with hang-ups counted so that a test can tell one from several.
struct QuietEngine : MainWindowEngine {
  int hangUps = 0;
  void ApplyNetworkSettings() override {}
  void ApplyAudioSettings(int) override {}
  std::uint16_t GetPlayVolume() override { return 40; }
  std::uint16_t GetRecordVolume() override { return 60; }
  void SetPlayVolume(std::uint16_t) override {}
  void SetRecordVolume(std::uint16_t) override {}
  void PlayKeyTone(char) override {}
  void HangUp() override { ++hangUps; }
  void SetCallWaiting(bool) override {}
  int NetQuality() override { return 3; }
};

struct NoShell : DesktopShell {
  bool OpenAddress(const std::string&) override { return true; }
  std::string RegisteredBrowserCommand() override { return {}; }
  bool StartProgram(const std::vector<std::string>&) override { return true; }
};

// The call prompt; while it is open, `whileOpen` runs as requests arriving meanwhile would.
struct WaitingPrompt : testing::ScriptedPrompts {
  // Runs once, inside the first prompt. It stays empty for tests that only need the prompt
  // accepted.
  std::function<void()> whileOpen;
  std::vector<std::string> numbers;
  bool RunCallPrompt(const DialNumber& number, bool, CallPromptAnswer& answer) override {
    numbers.push_back(number.FullNumber());
    // The hook is emptied before it runs, so a second prompt opened by mistake is recorded in
    // `numbers` and returns, rather than running the hook again without end.
    if (auto meanwhile = std::exchange(whileOpen, nullptr)) meanwhile();
    // Stands for the user's OK: the call goes on with product 100005.
    answer = {"demo", "demo1234", 100005, true};
    return true;
  }
  bool RunCarrierDialog(const std::string&, const std::vector<std::string>&, int&) override {
    return true;
  }
};

// Public: the start cases below drive the fixture from outside.
class WindowDialTest : public ::testing::Test {
 public:
  // The catalogue must be installed before the controller opens its window over the skin, and the
  // session needs the controller to exist, so it is opened last and then handed back to it.
  void SetUp() override {
    SetLastErrorCode("");
    Startup() = StartupState{};
    callEngine.tarq = &tarq;
    callEngine.session.callState = 1;
    InstallSkinCatalogue(std::make_unique<SkinCatalogue>(temp.store, QV_BUNDLED_IMAGE_DIR));
    controller = std::make_unique<MainWindowController>(MainWindowParts{
        temp.profile, callEngine, engine, boxes, pages, shell, prompt, host, {}, {}, redialList,
        callHistory});
    controller->Open();
    controller->SetManagerSession(&router.OpenSession(*controller));
  }
  // Undoes SetUp in reverse. The controller lets go of the session before the router closes it,
  // and is destroyed before the catalogue it draws on.
  void TearDown() override {
    controller->SetManagerSession(nullptr);
    router.CloseSession();
    controller.reset();
    DestroySkinCatalogue();
  }
  void Request(const ControlFrame& frame) { router.OnFrame(kLink, frame); }
  // Takes the replies out, so each call returns only those sent since the one before. The
  // receiving peer is not checked.
  std::vector<std::string> Answers() {
    std::vector<std::string> texts;
    for (const auto& [to, frame] : sender.sent) texts.push_back(DescribeControlFrame(frame));
    sender.sent.clear();
    return texts;
  }
  void Type(const std::string& text) {
    for (char c : text) controller->OnCharacter(c);
  }

  control_testing::TraceFolder trace;
  TempProfile temp;
  ScriptedTarq tarq;
  FakeCallEngine callEngine;
  QuietEngine engine;
  ScriptedBoxes boxes;
  WaitingPrompt prompt;
  NoShell shell;
  AccountPages pages{nullptr, shell};
  RedialList redialList{temp.profile, temp.folder + "/redial.dat"};
  CallHistory callHistory{temp.profile};
  QuietHost host;
  RecordingSender sender;
  // The 9 is the window word that the answers carry as "window=9".
  ControlRouter router{sender, 9};
  std::unique_ptr<MainWindowController> controller;
};

struct StartCase {
  const char* name;
  std::function<void(WindowDialTest&)> start;
  std::vector<std::string> startAnswers;  // to the request that started the call
};

class EveryWayACallStarts : public WindowDialTest,
                            public ::testing::WithParamInterface<StartCase> {};

TEST_P(EveryWayACallStarts, RefusesADialRequestWhileItsPromptIsOpen) {
  std::vector<std::string> first, meanwhile;
  // Starts at -1 so that the check for 0 fails if the prompt never opened and the hook never ran.
  int raisedMeanwhile = -1;
  prompt.whileOpen = [&] {
    // Taken before any further request, which shows that the starting request was answered before
    // its prompt opened, not after it closed.
    first = Answers();
    const int raised = host.raised;
    Request(EncodeStateQuery(1));
    Request(EncodeDialRequest("44", "2079460958"));
    raisedMeanwhile = host.raised - raised;  // the window stays below the prompt
    Request(EncodeHandsetKey('s', 0));  // the handset's start key
    // The handset key adds no reply, so two answers are expected from three requests. That it
    // started nothing shows in the single prompt and the single Dial below.
    meanwhile = Answers();
  };
  // Returns after the prompt has closed, so what the hook stored can be read from here on.
  GetParam().start(*this);
  EXPECT_EQ(first, GetParam().startAnswers);
  EXPECT_EQ(raisedMeanwhile, 0);
  EXPECT_EQ(meanwhile, (std::vector<std::string>{"0 window=9 state=2 busy",
                                                  "400 window=9 result=2 busy"}));
  ASSERT_EQ(prompt.numbers.size(), 1u);  // one prompt, one call
  EXPECT_EQ(tarq.CallsStartingWith("Dial ").size(), 1u);
  EXPECT_NE(tarq.CallsStartingWith("Dial ")[0].find("4155550123"), std::string::npos);

  // The call goes on; the dial key (Enter) ends it.
  controller->HandleMessage(kMsgCallStatus, 2, 0);
  controller->HandleMessage(kMsgCallStatus, 4, 0);
  callEngine.session.callState = 4;
  controller->OnCharacter('\r');
  EXPECT_EQ(engine.hangUps, 1);
}

// The same number is started by keyboard, by request and by handset. Only the dial request has an
// answer; a handset key gets none, so its list is empty like the keyboard's.
INSTANTIATE_TEST_SUITE_P(
    Starts, EveryWayACallStarts,
    ::testing::Values(
        StartCase{"dial_key",
                  [](WindowDialTest& t) {
                    t.Type("4155550123");
                    t.controller->OnCharacter('\r');
                  },
                  {}},
        StartCase{"dial_request",
                  [](WindowDialTest& t) {
                    t.Request(EncodeDialRequest("1", "4155550123"));
                  },
                  {"400 window=9 result=1 dialling"}},
        StartCase{"handset_start_key",
                  [](WindowDialTest& t) {
                    t.Type("4155550123");
                    t.Request(EncodeHandsetKey('s', 2));
                  },
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowDialTest, AnyOpenPromptOrMessageBoxRefusesADial) {
  host.promptOpen = true;  // the incoming call's question, say
  Request(EncodeDialRequest("1", "4155550123"));
  EXPECT_EQ(Answers(), std::vector<std::string>{"400 window=9 result=2 busy"});
  EXPECT_TRUE(prompt.numbers.empty());
  // The same request goes through once the flag is down, so the refusal left nothing behind that
  // blocks later dials.
  host.promptOpen = false;
  Request(EncodeDialRequest("1", "4155550123"));
  EXPECT_EQ(Answers(), std::vector<std::string>{"400 window=9 result=1 dialling"});
  EXPECT_EQ(prompt.numbers.size(), 1u);
}

TEST_F(WindowDialTest, QueriesAndManagerRequestsLeaveTheWindowWhereItIs) {
  // Read after SetUp, so a raise made while the window opened does not count.
  const int before = host.raised;
  for (const ControlFrame& frame :
       {EncodeStateQuery(1), EncodeManagerRequest(kManagerPause, 2),
        EncodeManagerRequest(kManagerResume, 2), EncodeManagerRequest(kManagerBalanceQuery, 2),
        EncodeManagerRequest(kManagerHangUp, 2), EncodeRegister(2, false, false),
        EncodeManagerRequest(kManagerRelease, 2)})
    Request(frame);
  EXPECT_EQ(host.raised, before);
  Request(EncodeDialRequest("1", "4155550123"));
  EXPECT_EQ(host.raised, before + 1);
  // Keys from a handset come up with the window, but never over an open prompt.
  Request(EncodeHandsetKey('5', 0));
  EXPECT_EQ(host.raised, before + 2);
  host.promptOpen = true;
  // Neither the key nor the pack notice may raise the window now, so the count stays at before +
  // 2.
  Request(EncodeHandsetKey('5', 0));
  Request(EncodePackInstalled(0, ""));
  EXPECT_EQ(host.raised, before + 2);
}

}  // namespace
}  // namespace qv
