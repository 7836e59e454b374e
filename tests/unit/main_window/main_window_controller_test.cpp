// The main window's behaviour without a screen: the bundled skin, a window that records
// what it is asked, and the call session's scripted engine.
#include "app/main_window_controller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/startup_state.h"
#include "calling/call_prompt_plan.h"
#include "calling/country_table_source.h"
#include "control/manager_messages.h"
#include "base/last_error_code.h"
#include "base/string_table.h"
#include "platform/window_messages.h"
#include "base/trace_log.h"
#include "calling/voice_engine_events.h"
#include "service/guest_mode.h"
#include "service/service_queries.h"
#include "fixtures/trace_folder.h"
#include "packs/language_pack_manager.h"
#include "unit/call_session/call_session_fixture.h"
#include "skin/button_element.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_description.h"
#include "skin/skin_groups.h"
#include "skin/skin_keywords.h"
#include "skin/text_element.h"

namespace qv {
namespace {

using testing::FakeCallEngine;
using testing::ScriptedBoxes;
using testing::ScriptedPrompts;
using testing::TempProfile;

// Runs the main window controller without a screen, with fakes for the window, engine, message
// boxes, prompts and shell that write down what they are asked. A test opens a controller on the
// bundled skin, feeds it commands, characters and posted messages, then reads the skin's texts and
// the fakes' logs. The skin catalogue, start-up state, guest mode and last error are shared by the
// process, so SetUp and TearDown put them back. The catalogue must be installed before a
// controller opens and destroyed after it has gone. The redial list and call history belong to the
// fixture and outlive a window.
struct FakeHost : MainWindowHost {
  std::vector<std::string> log;
  SkinDescription* attached = nullptr;
  bool clockRunning = false;
  std::vector<std::tuple<unsigned, std::uintptr_t, std::intptr_t>> posted;

  void CloseWindow() override { log.push_back("close"); }
  void Minimise() override { log.push_back("minimise"); }
  void HideWindow() override { log.push_back("hide"); }
  void ShowNormal() override { log.push_back("show"); }
  void BringToFront() override { log.push_back("front"); }
  void AttachSkin(SkinDescription* skin, bool topmost) override {
    attached = skin;
    log.push_back(std::string("attach ") + (skin ? "skin" : "none") + (topmost ? " topmost" : ""));
  }
  void RepaintAll() override {}
  void StartClockTimer() override { clockRunning = true; }
  void StopClockTimer() override { clockRunning = false; }
  void SetWaitCursor(bool) override {}
  void WaitPumping(int) override {}
  void ShowTooltip(const std::string& text) override { log.push_back("tooltip " + text); }
  void HideTooltip() override { log.push_back("tooltip off"); }
  void ShowRecordWindow(bool show) override { log.push_back(show ? "record on" : "record off"); }
  void OpenSettings(int page) override { log.push_back("settings " + std::to_string(page)); }
  void CreateTrayIcon() override { log.push_back("tray"); }
  void PostMessage(unsigned m, std::uintptr_t w, std::intptr_t l) override {
    posted.emplace_back(m, w, l);
  }
  bool Logged(const std::string& entry) const {
    return std::find(log.begin(), log.end(), entry) != log.end();
  }
};

// Keeps the key tones and hang-ups for the tests and answers the volume and quality questions with
// fixed numbers.
struct FakeWindowEngine : MainWindowEngine {
  std::string tones;
  int hangUps = 0;
  // What the engine set-up learns about the sound devices when it checks them.
  std::string playDevice = "Null Output";
  std::string recordDevice = "Monitor of Null Output";
  std::uint32_t deviceCheck = 2;
  void ApplyNetworkSettings() override {}
  void ApplyAudioSettings(int checkDevices) override {
    // The device facts are published just when a check is asked for, so a test can tell from them
    // that the controller passed 1.
    if (checkDevices == 1) SetAudioDeviceFacts(playDevice, recordDevice, deviceCheck);
  }
  std::uint16_t GetPlayVolume() override { return 40; }
  std::uint16_t GetRecordVolume() override { return 60; }
  void SetPlayVolume(std::uint16_t) override {}
  void SetRecordVolume(std::uint16_t) override {}
  void PlayKeyTone(char key) override { tones += key; }
  void HangUp() override { ++hangUps; }
  void SetCallWaiting(bool) override {}
  int NetQuality() override { return 3; }
};

// Opens and starts nothing but reports success. Addresses are kept in `opened`.
struct NoShell : DesktopShell {
  std::vector<std::string> opened;
  bool OpenAddress(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  std::string RegisteredBrowserCommand() override { return {}; }
  bool StartProgram(const std::vector<std::string>&) override { return true; }
};

// Members are built from top to bottom and destroyed in reverse. The profile comes first because
// the lists are built on it, the shell stands before the pages that use it, and the controller is
// last so that it goes before the things it refers to.
class MainWindowControllerTest : public ::testing::Test {
 protected:
  TempProfile temp;
  FakeCallEngine callEngine;
  FakeWindowEngine engine;
  ScriptedBoxes boxes;
  ScriptedPrompts prompts;
  NoShell shell;
  AccountPages pages{nullptr, shell};
  FakeHost host;
  // The process's lists: every window of a test shares them, as the Application hands them.
  const std::string redialFile = temp.folder + "/redial.dat";
  // Optional so that a test can build the list anew in place, which stands for a new process.
  std::optional<RedialList> redialList{std::in_place, temp.profile, redialFile};
  CallHistory callHistory{temp.profile};
  // A pointer, so that one test can end a window and open another over the same lists.
  std::unique_ptr<MainWindowController> controller;

  void SetUp() override {
    // The last error and the start-up state are shared by the process, and a value left by an
    // earlier test would count here.
    SetLastErrorCode("");
    Startup() = StartupState{};
    callEngine.session.callState = 1;
  }
  void TearDown() override {
    // The controller goes first, while the catalogue that gave it its skin still exists.
    controller.reset();
    DestroySkinCatalogue();
    SetGuestMode(0);
  }
  // Leaves the result of Open unchecked, so that the test without a skin can use it too.
  void OpenWith(const std::string& imageFolder) {
    InstallSkinCatalogue(std::make_unique<SkinCatalogue>(temp.store, imageFolder));
    controller = std::make_unique<MainWindowController>(
        MainWindowParts{temp.profile, callEngine, engine, boxes, pages, shell, prompts, host, {},
                        {}, *redialList, callHistory});
    controller->Open();
  }
  // The window ends (a sign-out) and the next one opens, signed in or as a guest.
  void SignOutAndOpenAgain(int guest) {
    // The old window must be gone before its catalogue is destroyed, and the guest mode must be
    // set before the next one opens, since it decides which redial rows that window shows.
    controller.reset();
    DestroySkinCatalogue();
    SetGuestMode(guest);
    OpenWith(QV_BUNDLED_IMAGE_DIR);
  }
  // The engine reports that `number` is being dialled, then that the call ended.
  void Dialling(const DialNumber& number) {
    controller->calls().LastDialledNumber() = number;
    controller->HandleMessage(kMsgCallStatus, 2, 0);
    // The end is set on the session directly. No status message for it reaches the controller.
    callEngine.session.callState = 1;
  }
  // A missing list and an empty one both come back as no rows.
  std::vector<std::string> RedialRows() {
    auto rows = controller->Rows(kAttrRedialList);
    return rows ? *rows : std::vector<std::string>{};
  }
  std::string RedialFile() {
    std::ifstream in(redialFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Text(int group, int element) {
    auto* text = dynamic_cast<TextElement*>(controller->skin()->FindElement(group, element));
    return text ? text->text() : "<none>";
  }
  // Reads the number through the screen, so it gives what the user would dial now, letters
  // included.
  std::string Dialled() {
    DialNumber value;
    controller->screen().GetDialledValue(value);
    return value.FullNumber();
  }
};

TEST_F(MainWindowControllerTest, WithoutASkinTheWindowStaysEmptyWithA5) {
  // A folder without any skin makes the catalogue fail. The controller must then live with a null
  // skin.
  QTemporaryDir empty;
  testing_support::TraceFolder trace;
  OpenWith(empty.path().toStdString());
  EXPECT_EQ(trace.Count("fail to create skin"), 1);
  EXPECT_EQ(controller->skin(), nullptr);
  EXPECT_EQ(LastErrorCode(), "A5");  // replaces the catalogue's A6
  EXPECT_TRUE(host.Logged("attach none"));
  EXPECT_FALSE(host.clockRunning);
  EXPECT_FALSE(host.Logged("tray"));
  // Nothing breaks without a skin.
  EXPECT_TRUE(controller->OnCharacter('5'));
  controller->OnClockTimer();
}

TEST_F(MainWindowControllerTest, OpensWithTheBundledSkinIdleMessagesTrayAndClock) {
  // Set before opening, because the topmost flag goes along with the skin when it is attached.
  temp.profile.SetTopWindow(1);
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  ASSERT_NE(controller->skin(), nullptr);
  EXPECT_TRUE(host.Logged("attach skin topmost"));
  EXPECT_TRUE(host.Logged("tray"));
  EXPECT_TRUE(host.clockRunning);
  EXPECT_EQ(Text(kGroupLcd, LcdGroup::kMessage1), LoadString(5));
  EXPECT_EQ(Text(kGroupLcd, LcdGroup::kMessage2), LoadString(10));
}

TEST_F(MainWindowControllerTest, KeyboardTypesDigitsAndLettersWithKeypadTones) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  for (char c : std::string("1-800-FLOWERS")) controller->OnCharacter(c);
  // F3 L5 O6 W9 E3 R7 S7 follow 1800, and the two dashes make no sound. The number itself keeps
  // its letters, as the next check shows.
  EXPECT_EQ(engine.tones, "18003569377");  // letters sound as their keypad digits
  const std::string typed = Dialled();
  EXPECT_NE(typed.find("FLOWERS"), std::string::npos) << typed;
  controller->OnCharacter('\b');
  // Backspace takes away just the last character typed.
  EXPECT_EQ(Dialled(), typed.substr(0, typed.size() - 1));
  EXPECT_TRUE(controller->OnCharacter(0x1b));  // Escape is swallowed
  EXPECT_FALSE(host.Logged("close"));
}

TEST_F(MainWindowControllerTest, ExitAndSignOutAreRefusedDuringACall) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  // State 4 is a connected call. The session is set directly, as no message is needed for the
  // refusal.
  callEngine.session.callState = 4;
  controller->OnCommand(kCommandExit);
  controller->OnCommand(kCommandSignOut);
  EXPECT_FALSE(host.Logged("close"));
  // One box for each refused command, in the order they were given: 146 for exit and 153 for
  // sign-out.
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[0], LoadString(146));
  EXPECT_EQ(boxes.texts[1], LoadString(153));
  controller->HandleMessage(kMsgLanguageChanged, 0, 0);  // no restart during a call either
  EXPECT_FALSE(host.Logged("close"));

  callEngine.session.callState = 1;
  controller->OnCommand(kCommandSignOut);
  EXPECT_TRUE(host.Logged("close"));
  // These two flags tell the endings apart: a sign-out sets the first and leaves the second at 0,
  // while an exit sets the second to 1.
  EXPECT_EQ(Startup().SignedOut, 1);
  EXPECT_EQ(Startup().ExitAfterMainWindow, 0);
}

// The settings sheet's "Update" posts the close message: it ends the window as Exit does.
TEST_F(MainWindowControllerTest, TheCloseMessageEndsTheWindowLikeExit) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  callEngine.session.callState = 4;
  // The message counts as handled even though the window stays open.
  EXPECT_TRUE(controller->HandleMessage(kMsgClose, 0, 0));
  EXPECT_FALSE(host.Logged("close"));
  callEngine.session.callState = 1;
  controller->HandleMessage(kMsgClose, 0, 0);
  EXPECT_TRUE(host.Logged("close"));
  EXPECT_EQ(Startup().ExitAfterMainWindow, 1);
}

TEST_F(MainWindowControllerTest, LastCallLengthBlinksForSixTicksThenTheClockReturns) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  // The length shown is the difference, 1075 - 1000 = 75 seconds, or 00:01:15.
  callEngine.session.connectTime = 1000;
  callEngine.session.endTime = 1075;
  // The blink phase is shared by all LCD groups, so without the reset an earlier test could decide
  // which tick is the empty one.
  LcdGroup::ResetBlinkPhase();
  std::vector<std::string> shown;
  for (int tick = 0; tick < 6; ++tick) {
    controller->OnClockTimer();
    // Both times must survive all six ticks, or the length could not be shown again.
    EXPECT_EQ(callEngine.session.endTime, 1075) << tick;
    shown.push_back(Text(kGroupLcd, LcdGroup::kTime));
  }
  // Blinking: the length and an empty time in turn.
  EXPECT_EQ(shown, (std::vector<std::string>{"", "00:01:15", "", "00:01:15", "", "00:01:15"}));
  // The seventh tick clears both times, and the clock text is checked after the eighth.
  controller->OnClockTimer();
  EXPECT_EQ(callEngine.session.connectTime, 0);
  EXPECT_EQ(callEngine.session.endTime, 0);
  controller->OnClockTimer();
  const std::string clock = Text(kGroupLcd, LcdGroup::kTime);
  EXPECT_TRUE(clock.find("AM") != std::string::npos || clock.find("PM") != std::string::npos)
      << clock;
}

TEST_F(MainWindowControllerTest, MinimiseHidesOnlyWithIconHide) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  // IconHide is not set yet, so minimising leaves the window in the task bar.
  controller->OnMinimised();
  EXPECT_FALSE(host.Logged("hide"));
  // Ends the first minimise, so that the second one starts from a normal window.
  controller->OnRestored();
  temp.profile.SetIconHide(1);
  controller->OnMinimised();
  EXPECT_TRUE(host.Logged("hide"));
  controller->OnCommand(kCommandRestore);
  EXPECT_TRUE(host.Logged("show"));
  EXPECT_FALSE(controller->minimised());
}

TEST_F(MainWindowControllerTest, ClicksOnlyCountForElementsOfTheCurrentSkin) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  SkinElement* key7 = controller->skin()->FindElement(kGroupDialButtons, 7);
  ASSERT_NE(key7, nullptr);
  controller->HandleMessage(kMsgElementClicked, reinterpret_cast<std::uintptr_t>(key7), 0);
  EXPECT_EQ(engine.tones, "7");
  // Has the same group and number as the real key 7 but is not part of the skin. The click must be
  // matched by the element itself, not by its numbers, so no second tone may sound.
  TextElement stranger(kGroupDialButtons, 7, kKindButton);
  controller->HandleMessage(kMsgElementClicked, reinterpret_cast<std::uintptr_t>(&stranger), 0);
  EXPECT_EQ(engine.tones, "7");
}

TEST_F(MainWindowControllerTest, FunctionTooltipsNameTheirMenus) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  // The low 16 bits carry the group and the high ones the element, here 2. A message with 0 means
  // the pointer has left and takes the tooltip away.
  controller->HandleMessage(kMsgListHover, kGroupFunction | (2u << 16), 0);
  EXPECT_TRUE(host.Logged("tooltip " + LoadString(99)));
  controller->HandleMessage(kMsgListHover, 0, 0);
  EXPECT_TRUE(host.Logged("tooltip off"));
}

TEST_F(MainWindowControllerTest, SkinChangeRedrawsTheConnectedCallAsOnConnecting) {
  testing::ScriptedTarq tarq;
  tarq.secondsLeft = 3600;
  tarq.billingProduct = 100005;
  tarq.rate = 500;
  // Points to a local object, so the last line of the test sets it back to null before TearDown
  // ends the window.
  callEngine.tarq = &tarq;
  temp.profile.SetCountryCodeText("1");
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  ASSERT_FALSE(controller->showRates());
  for (char c : std::string("800flowers")) controller->OnCharacter(c);
  controller->OnCharacter('\r');
  // The stored code 1 goes in front and the letters become digits: "800flowers" is dialled as
  // 18003569377.
  ASSERT_EQ(tarq.CallsStartingWith("Dial "), std::vector<std::string>{"Dial 18003569377 0 0"});
  // The states are sent in the order a call goes through them, so the window reaches the connected
  // display step by step.
  for (int state : {2, 3, 4}) controller->HandleMessage(kMsgCallStatus, state, 0);
  const std::string timeAvailable = Text(kGroupAccountInfo, AccountInfoGroup::kMaxCallLength);
  EXPECT_EQ(timeAvailable.find("mins"), std::string::npos) << timeAvailable;

  // From here on every text and element is fetched again, because they have to be read from the
  // skin now in use.
  controller->HandleMessage(kMsgSkinChanged, 0, 0);
  ASSERT_NE(controller->skin(), nullptr);
  // The new skin must show the running call, not the idle messages a fresh window starts with.
  EXPECT_EQ(Text(kGroupLcd, LcdGroup::kMessage1), LoadString(7));
  EXPECT_EQ(Text(kGroupLcd, LcdGroup::kPhoneNumber), "1800flowers");  // as typed
  auto* key = dynamic_cast<DButtonElement*>(controller->skin()->FindElement(kGroupDialBox, 0));
  ASSERT_NE(key, nullptr);
  // The toggled face must be set again too, or the button would offer to dial during a call.
  EXPECT_TRUE(key->toggled());  // the hang-up face
  EXPECT_TRUE(controller->skin()->FindGroup(kGroupAccountInfo)->visible());
  ASSERT_NE(controller->skin()->FindGroup(kGroupAd), nullptr);
  EXPECT_FALSE(controller->skin()->FindGroup(kGroupAd)->visible());
  // Show-rates is off: no time available, as on connecting.
  EXPECT_EQ(Text(kGroupAccountInfo, AccountInfoGroup::kMaxCallLength), timeAvailable);
  EXPECT_TRUE(host.Logged("record on"));
  EXPECT_TRUE(host.clockRunning);
  callEngine.tarq = nullptr;
}

// A code that was stored wins over the locale even when it gives an empty box: "0" and "" both
// count as a choice and leave the box blank, while "44" is shown as it is.
TEST_F(MainWindowControllerTest, TheCodeBoxStartsWithTheLocalesCodeUntilOneIsStored) {
  struct Case {
    const char* stored;  // nullptr: never stored
    std::string expected;
  };
  const std::string local = UserLocaleCallingCode();
  ASSERT_FALSE(local.empty());
  for (const Case& c : {Case{nullptr, local}, Case{"44", "44"}, Case{"0", ""}, Case{"", ""}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(never stored)");
    // A profile of its own for each case, so that "never stored" holds and no code from the case
    // before is left.
    TempProfile fresh;
    if (c.stored) fresh.profile.SetCountryCodeText(c.stored);
    InstallSkinCatalogue(std::make_unique<SkinCatalogue>(fresh.store, QV_BUNDLED_IMAGE_DIR));
    // Built beside the fixture's controller, which stays empty in this test. It must be closed
    // before its catalogue is destroyed.
    MainWindowController window(MainWindowParts{fresh.profile, callEngine, engine, boxes, pages,
                                                shell, prompts, host, {}, {}, *redialList,
                                                callHistory});
    ASSERT_TRUE(window.Open());
    DialNumber value;
    ASSERT_TRUE(window.screen().GetDialledValue(value));
    EXPECT_EQ(value.CountryCode(), c.expected);
    window.Close();
    DestroySkinCatalogue();
  }
}

TEST_F(MainWindowControllerTest, SignOutForgetsTheCallPromptsAnswers) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  // Both answers are kept outside the window, so closing it would not clear them. They are filled
  // in by hand here, without a prompt.
  GuestCallPromptAnswer() = {"visitor", "pw", 0, true};
  LastCallPromptAnswer() = {"visitor", "pw", 0, true};
  controller->OnCommand(kCommandSignOut);
  ASSERT_TRUE(host.Logged("close"));
  EXPECT_EQ(GuestCallPromptAnswer().password, "");
  EXPECT_FALSE(GuestCallPromptAnswer().remembered);
  EXPECT_EQ(LastCallPromptAnswer().password, "");
}

// Keeps the code of each frame and drops the peer and the content, as the tests count frames by
// kind.
struct RecordingFrames : ControlSender {
  std::vector<std::uint32_t> codes;
  void Send(ControlPeer, const ControlFrame& frame) override { codes.push_back(frame.code); }
  int Count(std::uint32_t code) const {
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
  }
};

TEST_F(MainWindowControllerTest, TheManagerHearsOfACallsEndOnlyAfterItConnected) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  RecordingFrames frames;
  ManagerSession session(*controller, frames, 1);
  controller->SetManagerSession(&session);
  // Registers peer 7 first, so that the session has a manager to report to.
  session.OnFrame(7, EncodeRegister(9, false, false));

  // This call goes from 3 straight to 5 without state 4, so its end must not be reported.
  for (int state : {2, 3, 5, 1}) controller->HandleMessage(kMsgCallStatus, state, 0);
  EXPECT_EQ(frames.Count(kManagerCallEnded), 0) << "never connected";
  // The same way with state 4 in between gives one connected frame and one ended frame, though two
  // states (5 and 1) follow the connection.
  for (int state : {2, 3, 4, 5, 1}) controller->HandleMessage(kMsgCallStatus, state, 0);
  EXPECT_EQ(frames.Count(kManagerCallConnected), 1);
  EXPECT_EQ(frames.Count(kManagerCallEnded), 1);
  // The session is a local object and dies before TearDown ends the window, so it is taken off
  // first.
  controller->SetManagerSession(nullptr);
}

TEST_F(MainWindowControllerTest, ARingingCallShowsItsCallerUntilTheCallerGivesUp) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  SetIncomingCallerNumber("15550001111");
  std::string shownWhileAsked, numberWhileAsked;
  // Runs inside the HandleMessage call below, while the question is open. What the display shows
  // then has to be copied here, because it is gone when that call returns.
  prompts.whileAsking = [&] {
    shownWhileAsked = Text(kGroupLcd, LcdGroup::kMessage1);
    numberWhileAsked = Text(kGroupLcd, LcdGroup::kPhoneNumber);
    controller->HandleMessage(kMsgIncomingCall, 0, 0);  // the caller gives up
  };
  controller->HandleMessage(kMsgIncomingCall, 1, 0);
  EXPECT_EQ(shownWhileAsked, LoadString(190));
  EXPECT_EQ(numberWhileAsked, "15550001111");
  // The message with 0, sent while the question was open, must have withdrawn the prompt once.
  EXPECT_EQ(prompts.withdrawals, 1);
  EXPECT_TRUE(host.Logged("front"));
  // The display is back to the idle message and an empty number.
  EXPECT_EQ(Text(kGroupLcd, LcdGroup::kMessage1), LoadString(5));
  EXPECT_EQ(Text(kGroupLcd, LcdGroup::kPhoneNumber), "");
}

TEST_F(MainWindowControllerTest, SkinChangeWhileAnAnsweredCallIsSetUpShowsTheCaller) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  // No status message is sent: all that the new skin shows has to come from the session's own
  // fields.
  callEngine.session.callState = 3;
  callEngine.session.incoming = true;
  callEngine.session.destination = "15550001111";
  controller->HandleMessage(kMsgSkinChanged, 0, 0);
  ASSERT_NE(controller->skin(), nullptr);
  EXPECT_EQ(Text(kGroupLcd, LcdGroup::kMessage1), LoadString(190));
  EXPECT_EQ(Text(kGroupLcd, LcdGroup::kPhoneNumber), "15550001111");
}

TEST_F(MainWindowControllerTest, MenuListsAreFoundBesideTheElementsOtherFlags) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  // The settings list of a skin whose element also carries "hover" (8).
  auto rows = controller->Rows(kAttrSettingList | kAttrHover);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->front(), LoadString(110));
  EXPECT_EQ(rows->size(), 7u);
  // The hover flag alone names no list, so there is nothing to show.
  EXPECT_FALSE(controller->Rows(kAttrHover));
  // The country list is filled when it is first opened, United States first.
  auto countries = controller->Rows(kAttrCountryList | kAttrHover);
  ASSERT_TRUE(countries);
  EXPECT_GT(countries->size(), 200u);
  // The row ends in its calling code, set to the right: two spaces and the 1 of the United States.
  EXPECT_EQ(countries->front().substr(countries->front().size() - 3), "  1");
  // No service links: the help menu has no rows and is not shown.
  EXPECT_FALSE(controller->Rows(kAttrHelpList | kAttrHover));
}

TEST_F(MainWindowControllerTest, RedialListOutlivesTheWindowAndAGuestNeverLosesTheStoredNumbers) {
  // Two lines in the file's form. They show up as 442079460000 and 14155550123, in the same order,
  // and the last line counts as the last number dialled.
  const std::string stored = "011 44 2079460000\n011 1 4155550123\n";
  struct Case {
    const char* name;
    int firstGuest, secondGuest;
    std::vector<std::string> rowsInSecond;  // before its call
    std::string fileAtEnd;
  };
  // Take the guest who then signs in. The call to 12125550199 stays out of the file. On signing
  // in, the two stored numbers are read and the guest's number follows them, making three rows.
  // The next call then leaves four lines in the file. With a guest twice, the rows hold just the
  // first guest's call and the file keeps its two lines.
  const Case cases[] = {
      {"signed in, then a guest", 0, 1, {"442079460000", "14155550123", "12125550199"},
       stored + "011 1 2125550199\n011 1 3055550111\n"},
      // The guest's call is kept in memory only until the stored list is read.
      {"a guest, then signed in", 1, 0, {"442079460000", "14155550123", "12125550199"},
       stored + "011 1 2125550199\n011 1 3055550111\n"},
      {"a guest twice", 1, 1, {"12125550199"}, stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window of the case before holds a reference to the old list, so it must have ended by
    // now, as it does at the foot of the loop.
    redialList.emplace(temp.profile, redialFile);  // a new process
    // Written after the list was built, so the list has to read the file later than its own
    // construction. The stream closes at the end of the statement, before the window opens.
    std::ofstream(redialFile) << stored;
    SetGuestMode(c.firstGuest);
    OpenWith(QV_BUNDLED_IMAGE_DIR);
    if (!c.firstGuest) {
      EXPECT_EQ(RedialRows(), (std::vector<std::string>{"442079460000", "14155550123"}));
      EXPECT_EQ(controller->calls().LastDialledNumber().FullNumber(), "14155550123");
    }
    Dialling(DialNumber("011", "1", "2125550199"));
    if (c.firstGuest) {
      // A guest's call must leave the stored file exactly as it was.
      EXPECT_EQ(RedialFile(), stored);
    }

    SignOutAndOpenAgain(c.secondGuest);
    EXPECT_EQ(RedialRows(), c.rowsInSecond);
    if (!c.secondGuest) {
      // Signed in, the newest number is the one from the first window, even if a guest dialled it.
      EXPECT_EQ(controller->calls().LastDialledNumber().FullNumber(), "12125550199");
    }
    Dialling(DialNumber("011", "1", "3055550111"));
    EXPECT_EQ(RedialFile(), c.fileAtEnd);
    controller.reset();
    DestroySkinCatalogue();
  }
}

TEST_F(MainWindowControllerTest, CallHistoryOutlivesTheWindow) {
  temp.profile.SetCallhistoryCount(10);
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  callEngine.session.destination = "14155550123";
  callEngine.session.connectTime = 1000;
  // The call lasts from 1000 to 1065, that is 65 seconds, recorded as 00:01:05.
  controller->calls().EndCall(1065);
  SignOutAndOpenAgain(1);
  callEngine.session.destination = "442079460000";
  callEngine.session.connectTime = 2000;
  controller->calls().EndCall(2003);
  // The second window ran as a guest, yet the history holds both calls, the older one first.
  ASSERT_EQ(callHistory.Entries().size(), 2u);
  EXPECT_EQ(callHistory.Entries()[0].number, "14155550123");
  EXPECT_EQ(callHistory.Entries()[0].duration, "00:01:05");
  EXPECT_EQ(callHistory.Entries()[1].number, "442079460000");
}

TEST_F(MainWindowControllerTest, ClientReportCarriesTheDevicesTheAudioSetUpFound) {
  temp.profile.SetUseInet(0);
  auto scripted = std::make_unique<testing::ScriptedService>();
  // Taken before the client becomes the owner, and valid for as long as the client lives.
  testing::ScriptedService* service = scripted.get();
  service->replies["/md/config/pinfo.php"] = "<xml><id>1001</id></xml>";
  ServiceClient client(temp.profile, nullptr, std::move(scripted));
  client.SetHost("127.0.0.1");
  client.SetAccount("demo", "demo1234");
  callEngine.client = &client;
  // Clears the facts shared by the process, so that the values in the report can only come from
  // opening this window.
  SetAudioDeviceFacts("", "", 0);
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  const std::vector<std::string> reports = service->PathsWith("pinfo.php");
  // Opening the window sends one report, not one for each settings step.
  ASSERT_EQ(reports.size(), 1u);
  // The names are the ones FakeWindowEngine gives out, escaped for the address, and mute=2 is its
  // device check result.
  const std::string devices = "&sd=" + EscapeForUrl("Null Output") + "&mic=" +
                              EscapeForUrl("Monitor of Null Output") + "&mute=2&";
  EXPECT_NE(reports[0].find(devices), std::string::npos) << reports[0];
  // The window has to end while the client still exists, as the client is a local object.
  controller.reset();
  callEngine.client = nullptr;
}

// --- device packs -----------------------------------------------------------------------

class MainWindowDevicePackTest : public MainWindowControllerTest {
 protected:
  testing_support::TraceFolder trace;  // the working folder, with its "device" folder
  std::string packLog = trace.path() + "/pack.log";

  // The packs have to be in the "device" folder before a window opens. The path is relative, so it
  // relies on the trace folder being the working folder.
  void SetUp() override {
    MainWindowControllerTest::SetUp();
    ::setenv("QV_TEST_PACK_LOG", packLog.c_str(), 1);
    QDir().mkpath("device");
    for (const char* pack : {"goodpack", "ACTIONTEC"})
      ASSERT_TRUE(QFile::copy(QString(QV_TEST_PACK_DIR "/") + pack + ".so",
                              QString("device/") + pack + ".so"));
  }
  void TearDown() override {
    // Ends the window first, while the variable still names the log file.
    MainWindowControllerTest::TearDown();
    ::unsetenv("QV_TEST_PACK_LOG");
  }
  // Sets both the switch for event devices and the name of the pack. Takes effect when a window
  // opens or when the audio settings message arrives.
  void Choose(const std::string& name) {
    temp.profile.SetUseEventDevice(1);
    temp.profile.SetEventDevice(name);
  }
  std::vector<std::string> PackLog() {
    std::ifstream in(packLog);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(MainWindowDevicePackTest, OpeningActivatesTheChosenPackAndClosingEndsIt) {
  Choose("goodpack");
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  ASSERT_NE(controller->devicePacks(), nullptr);
  EXPECT_EQ(controller->devicePacks()->ActiveName(), "goodpack");
  // ACTIONTEC is listed although goodpack is the active one: the list holds the packs found, with
  // capitals sorted before small letters.
  EXPECT_EQ(controller->devicePacks()->PackNames(),
            (std::vector<std::string>{"ACTIONTEC", "goodpack"}));
  controller->NotifyDevicePack(3);
  controller->Close();
  EXPECT_EQ(controller->devicePacks(), nullptr);
  // One start, the status passed on, and one end on Close. Nothing more may be written, or the
  // pack would have been started or ended twice.
  EXPECT_EQ(PackLog(), (std::vector<std::string>{"goodpack initialize 1", "goodpack status 3",
                                                 "goodpack uninitialize 0"}));
}

TEST_F(MainWindowDevicePackTest, AudioSettingsChangeActivatesAnotherChoice) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  // The manager exists without a chosen pack, it just has none active.
  EXPECT_FALSE(controller->devicePacks()->HasActivePack());
  Choose("ACTIONTEC");
  controller->HandleMessage(kMsgAudioSettings, 0, 0);
  EXPECT_EQ(controller->devicePacks()->VendorCode(), kVendorActiontec);
}

TEST_F(MainWindowDevicePackTest, PackKeysDialAndOnlyActiontecPlaysItsOwnTones) {
  for (const char* pack : {"goodpack", "ACTIONTEC"}) {
    SCOPED_TRACE(pack);
    Choose(pack);
    OpenWith(QV_BUNDLED_IMAGE_DIR);
    engine.tones.clear();
    controller->calls().LastDialledNumber() = DialNumber{};
    for (char key : std::string("512")) controller->HandleMessage(kMsgDevicePackKey, key, 0);
    // Kind 2 adds the digit without a tone, so the number reads 5123 while the tones stop at 512.
    controller->HandleMessage(kMsgDevicePackKey, '3', 2);  // silent kind
    EXPECT_NE(Dialled().find("5123"), std::string::npos) << Dialled();
    // ACTIONTEC plays its own tones, so the engine must stay silent or the user would hear each
    // key twice.
    EXPECT_EQ(engine.tones, std::string(pack) == "ACTIONTEC" ? "" : "512");
    EXPECT_TRUE(host.Logged("front"));
    controller->HandleMessage(kMsgDevicePackKey, 'x', 1);  // clears the number
    EXPECT_EQ(Dialled().find("5123"), std::string::npos);
    controller.reset();
    DestroySkinCatalogue();
  }
}

TEST_F(MainWindowDevicePackTest, InstalledNoticesOfDevicePacksAndSkins) {
  Choose("goodpack");
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  struct Case {
    int kind;
    const char* name;
    int stringShown;  // 0: none
  };
  // Kind 2 is a device pack and kind 0 a skin. An empty name is accepted and gets the notice,
  // while a name with a folder in it or with the wrong ending gets none.
  const std::vector<Case> cases{
      {2, "goodpack.so", 138}, {2, "", 138},           {2, "../goodpack.so", 0},
      {2, "/tmp/x.so", 0},     {2, "goodpack", 0},     {0, "quorvingreen.qvz", 139},
      {0, "", 139},            {0, "../../x.qvz", 0},  {0, "x.so", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.name);
    boxes.texts.clear();
    controller->PackInstalled(c.kind, c.name);
    if (c.stringShown) EXPECT_EQ(boxes.texts, std::vector<std::string>{LoadString(c.stringShown)});
    else EXPECT_TRUE(boxes.texts.empty());
  }
  // Each device pack notice rescanned and activated the chosen pack again.
  const std::vector<std::string> log = PackLog();
  // Three starts: one from opening the window and two from the accepted notices, "goodpack.so" and
  // the empty name. The three refused names must not start the pack.
  EXPECT_EQ(std::count(log.begin(), log.end(), "goodpack initialize 1"), 3);
  EXPECT_EQ(controller->devicePacks()->ActiveName(), "goodpack");
}

TEST_F(MainWindowControllerTest, AnInstalledLanguagePackIsOfferedOnlyWhenIdleAndNamedRes) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  const std::string packs = temp.folder + "/language";
  LanguagePackManager languages(temp.profile, boxes, nullptr, packs);
  controller->SetLanguagePacks(&languages);
  // A well-formed name is "res", in either case, four hex digits and ".so". Such a name leads to a
  // rescan, even during a call or when the answer is No. The other names are ignored, including
  // "res/041.so", which has the right length but a slash in it.
  const struct {
    std::string fileName;
    int callState;
    std::optional<MessageBoxAnswer> answer;  // the question was asked, and this pressed
    std::string langId;                      // "LANGID" afterwards
    bool restarted;
    bool rescanned;
  } cases[] = {
      {"res0411.so", 1, MessageBoxAnswer::Yes, "0411", true, true},
      {"RES040a.so", 1, MessageBoxAnswer::Yes, "040a", true, true},
      {"res0411.so", 1, MessageBoxAnswer::No, "0409", false, true},
      {"res0411.so", 4, std::nullopt, "0409", false, true},
      {"extra.so", 1, std::nullopt, "0409", false, false},
      {"res04111.so", 1, std::nullopt, "0409", false, false},
      {"../res0411.so", 1, std::nullopt, "0409", false, false},
      {"res/041.so", 1, std::nullopt, "0409", false, false},
      {"", 1, std::nullopt, "0409", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName + " in call state " + std::to_string(c.callState));
    temp.profile.SetLangId("0409");
    // Starts at 1 so that a restart, which sets it to 0, can be told from a window left alone.
    Startup().ExitAfterMainWindow = 1;
    host.log.clear();
    boxes.texts.clear();
    boxes.answers.clear();
    if (c.answer) boxes.answers.push_back(*c.answer);
    // Empties the folder, so that the scan below finds no pack and the list holds its one standing
    // entry.
    QDir(QString::fromStdString(packs)).removeRecursively();
    QDir().mkpath(QString::fromStdString(packs));
    languages.ScanLanguagePacks();
    // The pack arrives after the last scan; only a rescan lists it.
    std::ofstream(packs + "/res0411.so").put('x');
    callEngine.session.callState = c.callState;

    // Kind 1 is a language pack. The language comes from the name given here, so "RES040a.so"
    // gives 040a although the file in the folder is res0411.so.
    controller->PackInstalled(1, c.fileName);

    // Asserted before the text is read, since boxes.texts[0] needs an entry.
    ASSERT_EQ(boxes.texts.size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(boxes.texts[0], LoadString(137));
    }
    std::string langId;
    temp.profile.GetLangId(langId, 11);
    EXPECT_EQ(langId, c.langId);
    EXPECT_EQ(host.Logged("close"), c.restarted);
    EXPECT_EQ(Startup().ExitAfterMainWindow, c.restarted ? 0 : 1);
    // The standing entry alone makes 1, and the new file makes 2 if the folder was read again.
    EXPECT_EQ(languages.packs().size(), c.rescanned ? 2u : 1u);
    QFile::remove(QString::fromStdString(packs + "/res0411.so"));
  }
  callEngine.session.callState = 1;
  // The manager is a local object and dies before the window does, so it is taken off here.
  controller->SetLanguagePacks(nullptr);
}

}  // namespace
}  // namespace qv
