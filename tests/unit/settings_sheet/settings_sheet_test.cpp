// The settings frame on offscreen widgets with a real Profile: opening at a page, OK, Cancel,
// Apply, what the main window is told, the guarded boxes and the port check.
#include "dialogs/settings_sheet.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "calling/call_history.h"
#include "calling/redial_list.h"
#include "platform/desktop_shell.h"
#include "platform/message_box.h"
#include "platform/window_messages.h"
#include "qt_application_environment.h"
#include "temp_profile.h"
#include "unit/dialogs/dialog_accessibility.h"

namespace qv {
namespace {

// Drives the settings frame the way a user would: a test opens a page, finds widgets by their
// object names, clicks or types, and then checks the profile and what the fake services recorded.
// Parts supplies those services as callbacks that write into the fixture's members, so posted
// messages, topmost changes, web pages and message texts can all be read back. Open has to come
// first, because Find, Press and Tabs search the frame that it builds. The same frame is kept
// through hiding and reopening within one test.
struct RecordingBoxes : MessageBoxes {
  std::vector<std::string> texts;
  MessageBoxAnswer Show(const std::string& text, const std::string&, MessageBoxButtons,
                        MessageBoxIcon) override {
    texts.push_back(text);
    return MessageBoxAnswer::Ok;
  }
};

// Reports success without opening an address or starting a program, so tests have no effect on the
// desktop.
struct NoShell : DesktopShell {
  bool OpenAddress(const std::string&) override { return true; }
  std::string RegisteredBrowserCommand() override { return {}; }
  bool StartProgram(const std::vector<std::string>&) override { return true; }
};

// Keeps the two message fields that the tests look at; the third argument of a posted message is
// dropped.
struct Posted {
  unsigned message;
  std::uintptr_t wParam;
};

class SettingsSheetTest : public ::testing::Test {
 protected:
  // Comes first because the profile reference, the redial list and the call history below are all
  // built from it.
  testing::TempProfile temp;
  const Profile& profile = temp.profile;
  RecordingBoxes boxes;
  std::vector<Posted> posted;
  std::vector<bool> topmost;
  // The answer to the next password question; no value means that the user cancelled. It is read
  // when the question is asked, so a test can change it while the frame is open.
  std::optional<std::string> typedPassword;
  std::vector<std::pair<std::string, std::string>> webPages;
  RedialList redialList{profile, temp.temp.filePath("redial.dat").toStdString()};
  CallHistory callHistory{profile};
  NoShell shell;
  // Declared last so that it is destroyed first, while the profile, boxes, lists and shell that
  // its parts point to still exist.
  std::unique_ptr<CPropertyFrame> frame;

  // Describes an idle program with a signed-in user "demo". The callbacks capture the fixture, so
  // they must not be used after it is gone.
  SettingsPageParts Parts() {
    SettingsPageParts parts;
    parts.profile = &profile;
    parts.boxes = &boxes;
    parts.isIdle = [] { return true; };
    parts.guestMode = [] { return false; };
    parts.accountUserId = [] { return std::string("demo"); };
    // The one password that the guarded boxes accept in these tests.
    parts.passwordAccepted = [](const std::string& typed) { return typed == "demo1234"; };
    parts.askPassword = [this](QWidget*) { return typedPassword; };
    parts.playDeviceName = [](int id) { return "Playback " + std::to_string(id); };
    parts.recordDeviceName = [](int id) { return "Recording " + std::to_string(id); };
    parts.postToMainWindow = [this](unsigned m, std::uintptr_t w, std::intptr_t) {
      posted.push_back({m, w});
    };
    parts.setMainWindowTopmost = [this](bool on) { topmost.push_back(on); };
    parts.openWebPage = [this](const std::string& id, const std::string& extra) {
      webPages.emplace_back(id, extra);
    };
    // One pack together with the built-in language gives the two entries that the language test
    // expects.
    parts.languagePackFiles = [] { return std::vector<std::string>{"res040a.so"}; };
    parts.redialList = &redialList;
    parts.callHistory = &callHistory;
    parts.shell = &shell;
    return parts;
  }

  // Builds the frame on the first call and only switches pages after that, so a test can hide the
  // frame and check what reopening does. Settings changed between two calls are seen because a
  // page reloads when it is activated.
  CPropertyFrame& Open(int page) {
    if (!frame) frame = std::make_unique<CPropertyFrame>(Parts(), nullptr);
    frame->ShowPage(page);
    return *frame;
  }
  template <typename T>
  T* Find(const char* id) {
    T* widget = frame->findChild<T*>(id);
    EXPECT_NE(widget, nullptr) << id;
    return widget;
  }
  QTabWidget* Tabs() { return frame->findChild<QTabWidget*>(); }
  void Press(const char* button) { Find<QPushButton>(button)->click(); }
  // Looks through everything posted since the test began; the record is not cleared between steps.
  bool Posts(unsigned message) const {
    return std::any_of(posted.begin(), posted.end(),
                       [&](const Posted& p) { return p.message == message; });
  }
};

TEST_F(SettingsSheetTest, OpensAtThePageAskedForAndComesBackAfterHiding) {
  CPropertyFrame& shown = Open(1);
  EXPECT_EQ(shown.windowTitle(), "Settings");
  EXPECT_TRUE(shown.isVisible());
  EXPECT_FALSE(shown.isModal());
  // Stops the test before tab captions are read if the first three pages are not there.
  ASSERT_GE(Tabs()->count(), 3);
  EXPECT_EQ(Tabs()->tabText(0), "General");
  EXPECT_EQ(Tabs()->tabText(1), "Sound");
  EXPECT_EQ(Tabs()->tabText(2), "Network");
  EXPECT_EQ(Tabs()->currentIndex(), 1);
  EXPECT_EQ(Find<QLineEdit>("1094")->text(), "Playback 0");

  Press("2");  // Cancel hides, the frame stays
  EXPECT_FALSE(shown.isVisible());
  CPropertyFrame& again = Open(2);
  // The same address shows that Cancel hid the frame and did not replace it.
  EXPECT_EQ(&again, &shown);
  EXPECT_TRUE(again.isVisible());
  EXPECT_EQ(Tabs()->currentIndex(), 2);

  again.close();  // the close box only hides
  EXPECT_FALSE(again.isVisible());
  Open(0);
  EXPECT_EQ(Tabs()->currentIndex(), 0);
}

TEST_F(SettingsSheetTest, EachIndexOpensItsPageInTabOrderAndAnUnknownOneKeepsThePage) {
  const char* captions[] = {"General", "Sound", "Network", "Skin", "Dialing", "Debug", "Info"};
  for (int index = 0; index < 7; ++index) {
    Open(index);
    EXPECT_EQ(Tabs()->currentIndex(), index);
    EXPECT_EQ(Tabs()->tabText(index).toStdString(), captions[index]);
  }
  Open(2);
  // With seven pages the valid indexes are 0 to 6, so 7 is just past the end and -1 just before
  // the start. Both must leave page 2 showing.
  Open(7);
  Open(-1);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(Tabs()->currentIndex(), 2);
}

TEST_F(SettingsSheetTest, ApplyEnablesOnAnyChangeAndCancelWritesNothing) {
  Open(0);
  QPushButton* apply = Find<QPushButton>("12321");
  EXPECT_FALSE(apply->isEnabled());
  Find<QCheckBox>("1116")->click();
  EXPECT_TRUE(apply->isEnabled());
  Press("2");
  EXPECT_EQ(profile.GetTopWindow(), 0);
  // Reopening reloads the page from the profile, which drops the cancelled tick and disables Apply
  // again. The apply pointer is still good because the frame is reused.
  Open(0);
  EXPECT_FALSE(Find<QCheckBox>("1116")->isChecked());
  EXPECT_FALSE(apply->isEnabled());

  Find<QCheckBox>("1116")->click();
  // Apply stores the change and disables itself but leaves the frame open, unlike OK.
  Press("12321");
  EXPECT_EQ(profile.GetTopWindow(), 1);
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_TRUE(frame->isVisible());
}

TEST_F(SettingsSheetTest, EveryActivationReloadsFromTheProfile) {
  Open(0);
  Find<QCheckBox>("1174")->click();  // left unsaved
  // Leaving the page and coming back activates it again, so the unsaved tick is lost and the value
  // stored in the meantime appears.
  Tabs()->setCurrentIndex(1);
  profile.SetIconHide(1);  // changed elsewhere
  Tabs()->setCurrentIndex(0);
  EXPECT_FALSE(Find<QCheckBox>("1174")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("1110")->isChecked());
}

TEST_F(SettingsSheetTest, PagesNeverShownWriteNothing) {
  profile.SetBandwidth(7);  // a Sound page apply would write its own choice
  profile.SetRtpPort(2000);
  // Only the General page is activated, so OK must neither store nor announce anything for Sound
  // and Network.
  Open(0);
  Press("1");
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(profile.GetBandwidth(), 7);
  EXPECT_FALSE(Posts(kMsgAudioSettings));
  EXPECT_FALSE(Posts(kMsgNetworkSettings));
}

TEST_F(SettingsSheetTest, OkWithANewLanguageRestartsAndLeavesTopmostAlone) {
  // Stored as on, so that the empty topmost record below shows the call was really skipped and not
  // merely unneeded.
  profile.SetTopWindow(1);
  Open(0);
  QComboBox* languages = Find<QComboBox>("1062");
  ASSERT_EQ(languages->count(), 2);
  // Entry 0 is the built-in language and entry 1 is the installed pack, 040a.
  languages->setCurrentIndex(1);
  Press("1");
  std::string langId;
  profile.GetLangId(langId, 11);
  EXPECT_EQ(langId, "040a");
  EXPECT_TRUE(Posts(kMsgLanguageChanged));
  EXPECT_TRUE(topmost.empty());
}

TEST_F(SettingsSheetTest, OkWithTheSameLanguageAppliesTopmost) {
  Open(0);
  Find<QCheckBox>("1116")->click();
  Press("1");
  EXPECT_FALSE(Posts(kMsgLanguageChanged));
  // Exactly one call, with the new value; a second call would make the vectors differ.
  EXPECT_EQ(topmost, std::vector<bool>{true});
}

TEST_F(SettingsSheetTest, ARefusedPasswordLeavesTheBoxTickedAndSaysSo) {
  profile.SetAskPassword(1);
  Open(0);
  QCheckBox* askPassword = Find<QCheckBox>("1026");
  ASSERT_TRUE(askPassword->isChecked());

  typedPassword = "wrong";
  // Unticking this box is the guarded direction, so the click asks for the password and the frame
  // ticks the box again when it is refused.
  askPassword->click();
  EXPECT_TRUE(askPassword->isChecked());
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "You have to enter a valid password to change this setting.");
  // A change that was put back does not count as one, so Apply stays disabled.
  EXPECT_FALSE(Find<QPushButton>("12321")->isEnabled());

  typedPassword.reset();  // cancelled: back as it was, no message
  askPassword->click();
  EXPECT_TRUE(askPassword->isChecked());
  EXPECT_EQ(boxes.texts.size(), 1u);

  typedPassword = "demo1234";
  askPassword->click();
  EXPECT_FALSE(askPassword->isChecked());
  EXPECT_TRUE(Find<QPushButton>("12321")->isEnabled());
  Press("1");
  EXPECT_EQ(profile.GetAskPassword(), 0);
}

TEST_F(SettingsSheetTest, SoundApplyTellsTheMainWindow) {
  profile.SetCodec(6);
  Open(1);
  Find<QCheckBox>("1167")->click();
  Press("12321");
  EXPECT_EQ(profile.GetEchoSuppression(), 1);
  ASSERT_TRUE(Posts(kMsgAudioSettings));
  // Several messages may have been posted, so each audio message is checked and the others are
  // passed over.
  for (const Posted& p : posted) {
    if (p.message == kMsgAudioSettings) {
      EXPECT_EQ(p.wParam, 0u);
    }
  }
}

TEST_F(SettingsSheetTest, TheWizardButtonsSayTheWizardIsNotThereYet) {
  Open(1);
  Press("1085");
  Open(2);
  Press("1086");
  // One message for each of the two wizard buttons.
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_NE(boxes.texts[0].find("not available"), std::string::npos);
  EXPECT_NE(boxes.texts[1].find("not available"), std::string::npos);
}

TEST_F(SettingsSheetTest, ANetworkTypeChangeIsWrittenAndAnnounced) {
  Open(2);
  // This is the "very strict firewall" choice, which opens the proxy area; the choice clicked next
  // closes it and is stored as type 3.
  Find<QRadioButton>("1092")->click();
  EXPECT_TRUE(Find<QCheckBox>("1031")->isEnabled());
  Find<QRadioButton>("1090")->click();
  EXPECT_FALSE(Find<QCheckBox>("1031")->isEnabled());
  Press("1");
  EXPECT_EQ(profile.GetNetworkType(), 3);
  EXPECT_TRUE(Posts(kMsgNetworkSettings));
}

TEST_F(SettingsSheetTest, APortOutsideItsRangeKeepsThePageOpen) {
  Open(2);
  Find<QLineEdit>("1028")->setText("80");
  Tabs()->setCurrentIndex(0);
  Find<QCheckBox>("1116")->click();
  Open(2);  // the sheet reloads the page; type the bad port again
  Find<QLineEdit>("1028")->setText("80");
  // OK stops at the port check: the frame stays on the Network page with a message, the old port
  // remains stored and no network message is posted.
  Press("1");
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(Tabs()->currentIndex(), 2);
  ASSERT_FALSE(boxes.texts.empty());
  EXPECT_EQ(boxes.texts.back(), "Please enter an integer between 1024 and 65500.");
  EXPECT_EQ(profile.GetRtpPort(), 51200);
  EXPECT_FALSE(Posts(kMsgNetworkSettings));

  Press("1130");  // "Default"
  EXPECT_EQ(Find<QLineEdit>("1028")->text(), "51200");
  Press("1128");  // "Select"
  // The chosen port is random, so only its range can be checked here. The same number must then be
  // found in the profile after OK.
  const int port = Find<QLineEdit>("1028")->text().toInt();
  EXPECT_GE(port, 1024);
  EXPECT_LE(port, 65500);
  Press("1");
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(profile.GetRtpPort(), port);
}

TEST_F(SettingsSheetTest, HelpOpensTheSettingsTutorial) {
  Open(0);
  Press("9");
  ASSERT_EQ(webPages.size(), 1u);
  // The page is named by an identifier, with the file passed as a separate second part.
  EXPECT_EQ(webPages[0], std::make_pair(std::string("tutorial"), std::string("settings.html")));
}

TEST_F(SettingsSheetTest, UpdateAppliesAndClosesTheMainWindow) {
  profile.SetNewVersion(3);
  Open(0);
  QPushButton* update = Find<QPushButton>("1165");
  // Stops here if the button is disabled, since click does nothing on a disabled button and the
  // later checks would then mislead.
  ASSERT_TRUE(update->isEnabled());
  // An unsaved change, made to show that Update first applies the page and then asks the main
  // window to close.
  Find<QCheckBox>("1174")->click();
  update->click();
  EXPECT_EQ(profile.GetNewVersion(), 999);
  EXPECT_EQ(profile.GetShowLastCallInfo(), 1);
  EXPECT_TRUE(Posts(kMsgClose));
}

TEST_F(SettingsSheetTest, EveryControlOfTheFrameAndOfEveryPageHasAnAccessibleName) {
  // The states that show the most: a special site, the proxy area with the service's SOCKS
  // box, the ending box, an update to take.
  profile.SetLocation(3);
  profile.SetNetworkType(5);
  profile.SetUseProxy(1);
  profile.SetNewVersion(3);
  profile.SetAutoUpdater(1);
  Open(0);
  // Visits each page so that it has been loaded with the states set above before the whole frame
  // is searched for unnamed controls.
  for (int index = 0; index < 7; ++index) Open(index);
  // Comparing with an empty list, and not just its size, makes a failure print the controls that
  // have no name.
  EXPECT_EQ(testing_support::UnnamedControls(*frame), std::vector<std::string>{});
}

TEST_F(SettingsSheetTest, TabFollowsTheReadingOrderOfTheGeneralAndNetworkPages) {
  // With automatic update off, the "Disable auto update." choice is enabled and so takes part in
  // the walk.
  profile.SetAutoUpdater(0);
  // Type 5, a proxy in use and SOCKS version 5 together open every proxy field, including the
  // password.
  profile.SetNetworkType(5);
  profile.SetUseProxy(1);
  profile.SetProxyType(5);
  Open(0);
  // The walk starts and ends at "Site", which shows that the tab order closes into a loop. The
  // "General" before it is the tab bar. Apply is missing because nothing has changed and it is
  // still disabled.
  const std::vector<std::string> general = {
      "Site", "User ID", "Password",
      "Run this program when your computer starts.",
      "Ask for the password whenever you make a call.",
      "Ask for User ID/Password when you launch this application.",
      "Remove icon from the taskbar when minimized.", "Always put this program on top.",
      "Always show the length of the last call.", "Select language", "More languages...",
      "Disable auto update.", "Check the newest version but do not update.",
      "Ask the user when the newest version is available.",
      "Update always when the newest version is available.", "OK", "Cancel", "Help",
      "General", "Site"};
  EXPECT_EQ(testing_support::TabWalk(Find<QComboBox>("1082"), general.size()), general);

  Open(2);
  // This walk stops at OK, since the buttons after it were covered above. The captions must match
  // exactly, including the double space in the third one.
  const std::vector<std::string> network = {
      "I am behind a very strict firewall", "Network Detect Wizard",
      "Detect network type  when you launch this application.", "Voice data port",
      "Select a random port", "Default port", "I'll use a proxy server",
      "I'll use quorvin socks proxy server", "Type Proxy", "Proxy server", "Proxy port",
      "Proxy user ID", "Proxy password", "OK"};
  EXPECT_EQ(testing_support::TabWalk(Find<QRadioButton>("1092"), network.size()), network);
}

}  // namespace
}  // namespace qv
