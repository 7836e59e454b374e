// The main window's behaviour without a screen: the bundled skin, a window that records
// what it is asked, and the call session's scripted engine.
#include "app/main_window_controller.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "app/startup_state.h"
#include "base/last_error_code.h"
#include "base/string_table.h"
#include "platform/window_messages.h"
#include "base/trace_log.h"
#include "fixtures/trace_folder.h"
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

struct FakeWindowEngine : MainWindowEngine {
  std::string tones;
  int hangUps = 0;
  void ApplyNetworkSettings() override {}
  void ApplyAudioSettings(int) override {}
  std::uint16_t GetPlayVolume() override { return 40; }
  std::uint16_t GetRecordVolume() override { return 60; }
  void SetPlayVolume(std::uint16_t) override {}
  void SetRecordVolume(std::uint16_t) override {}
  void PlayKeyTone(char key) override { tones += key; }
  void HangUp() override { ++hangUps; }
  void SetCallWaiting(bool) override {}
  int NetQuality() override { return 3; }
};

struct NoShell : DesktopShell {
  std::vector<std::string> opened;
  bool OpenAddress(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  std::string RegisteredBrowserCommand() override { return {}; }
  bool StartProgram(const std::vector<std::string>&) override { return true; }
};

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
  std::unique_ptr<MainWindowController> controller;

  void SetUp() override {
    SetLastErrorCode("");
    Startup() = StartupState{};
    callEngine.session.callState = 1;
  }
  void TearDown() override {
    controller.reset();
    DestroySkinCatalogue();
  }
  void OpenWith(const std::string& imageFolder) {
    InstallSkinCatalogue(std::make_unique<SkinCatalogue>(temp.store, imageFolder));
    controller = std::make_unique<MainWindowController>(MainWindowParts{
        temp.profile, callEngine, engine, boxes, pages, shell, prompts, host, {}, {}});
    controller->Open();
  }
  std::string Text(int group, int element) {
    auto* text = dynamic_cast<TextElement*>(controller->skin()->FindElement(group, element));
    return text ? text->text() : "<none>";
  }
  std::string Dialled() {
    DialNumber value;
    controller->screen().GetDialledValue(value);
    return value.FullNumber();
  }
};

TEST_F(MainWindowControllerTest, WithoutASkinTheWindowStaysEmptyWithA5) {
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
  EXPECT_EQ(engine.tones, "18003569377");  // letters sound as their keypad digits
  const std::string typed = Dialled();
  EXPECT_NE(typed.find("FLOWERS"), std::string::npos) << typed;
  controller->OnCharacter('\b');
  EXPECT_EQ(Dialled(), typed.substr(0, typed.size() - 1));
  EXPECT_TRUE(controller->OnCharacter(0x1b));  // Escape is swallowed
  EXPECT_FALSE(host.Logged("close"));
}

TEST_F(MainWindowControllerTest, ExitAndSignOutAreRefusedDuringACall) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  callEngine.session.callState = 4;
  controller->OnCommand(kCommandExit);
  controller->OnCommand(kCommandSignOut);
  EXPECT_FALSE(host.Logged("close"));
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[0], LoadString(146));
  EXPECT_EQ(boxes.texts[1], LoadString(153));
  controller->HandleMessage(kMsgLanguageChanged, 0, 0);  // no restart during a call either
  EXPECT_FALSE(host.Logged("close"));

  callEngine.session.callState = 1;
  controller->OnCommand(kCommandSignOut);
  EXPECT_TRUE(host.Logged("close"));
  EXPECT_EQ(Startup().SignedOut, 1);
  EXPECT_EQ(Startup().ExitAfterMainWindow, 0);
}

// The settings sheet's "Update" posts the close message: it ends the window as Exit does.
TEST_F(MainWindowControllerTest, TheCloseMessageEndsTheWindowLikeExit) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  callEngine.session.callState = 4;
  EXPECT_TRUE(controller->HandleMessage(kMsgClose, 0, 0));
  EXPECT_FALSE(host.Logged("close"));
  callEngine.session.callState = 1;
  controller->HandleMessage(kMsgClose, 0, 0);
  EXPECT_TRUE(host.Logged("close"));
  EXPECT_EQ(Startup().ExitAfterMainWindow, 1);
}

TEST_F(MainWindowControllerTest, LastCallLengthBlinksForSixTicksThenTheClockReturns) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  callEngine.session.connectTime = 1000;
  callEngine.session.endTime = 1075;
  LcdGroup::ResetBlinkPhase();
  std::vector<std::string> shown;
  for (int tick = 0; tick < 6; ++tick) {
    controller->OnClockTimer();
    EXPECT_EQ(callEngine.session.endTime, 1075) << tick;
    shown.push_back(Text(kGroupLcd, LcdGroup::kTime));
  }
  // Blinking: the length and an empty time in turn.
  EXPECT_EQ(shown, (std::vector<std::string>{"", "00:01:15", "", "00:01:15", "", "00:01:15"}));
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
  controller->OnMinimised();
  EXPECT_FALSE(host.Logged("hide"));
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
  TextElement stranger(kGroupDialButtons, 7, kKindButton);
  controller->HandleMessage(kMsgElementClicked, reinterpret_cast<std::uintptr_t>(&stranger), 0);
  EXPECT_EQ(engine.tones, "7");
}

TEST_F(MainWindowControllerTest, FunctionTooltipsNameTheirMenus) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  controller->HandleMessage(kMsgListHover, kGroupFunction | (2u << 16), 0);
  EXPECT_TRUE(host.Logged("tooltip " + LoadString(99)));
  controller->HandleMessage(kMsgListHover, 0, 0);
  EXPECT_TRUE(host.Logged("tooltip off"));
}

TEST_F(MainWindowControllerTest, SkinChangeRedrawsTheCallInProgress) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  callEngine.session.callState = 4;
  callEngine.session.destination = "14155550123";
  controller->HandleMessage(kMsgSkinChanged, 0, 0);
  ASSERT_NE(controller->skin(), nullptr);
  EXPECT_EQ(Text(kGroupLcd, LcdGroup::kMessage1), LoadString(7));
  EXPECT_EQ(Text(kGroupLcd, LcdGroup::kPhoneNumber), "14155550123");
  auto* key = dynamic_cast<DButtonElement*>(controller->skin()->FindElement(kGroupDialBox, 0));
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->toggled());  // the hang-up face
  EXPECT_TRUE(controller->skin()->FindGroup(kGroupAccountInfo)->visible());
  EXPECT_TRUE(host.Logged("record on"));
  EXPECT_TRUE(host.clockRunning);
}

TEST_F(MainWindowControllerTest, MenuListsAreFoundBesideTheElementsOtherFlags) {
  OpenWith(QV_BUNDLED_IMAGE_DIR);
  // The settings list of a skin whose element also carries "hover" (8).
  auto rows = controller->Rows(kAttrSettingList | kAttrHover);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->front(), LoadString(110));
  EXPECT_EQ(rows->size(), 7u);
  EXPECT_FALSE(controller->Rows(kAttrHover));
  // The country list is filled when it is first opened, United States first.
  auto countries = controller->Rows(kAttrCountryList | kAttrHover);
  ASSERT_TRUE(countries);
  EXPECT_GT(countries->size(), 200u);
  EXPECT_EQ(countries->front().substr(countries->front().size() - 3), "  1");
  // No service links: the help menu has no rows and is not shown.
  EXPECT_FALSE(controller->Rows(kAttrHelpList | kAttrHover));
}

}  // namespace
}  // namespace qv
