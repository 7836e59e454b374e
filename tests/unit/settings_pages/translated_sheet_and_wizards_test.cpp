// translated_sheet_and_wizards_test.cpp  the settings sheet with its seven pages and both
// wizards page by page, first in English and then with each bundled language pack in use:
// every text they show or say to a screen reader comes from the pack, none is cut by its
// control, and every window still fits a small screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QWizard>
#include <functional>
#include <regex>
#include <set>

#include "calling/call_history.h"
#include "calling/redial_list.h"
#include "dialogs/audio_wizard_dialog.h"
#include "dialogs/audio_wizard_pages.h"
#include "dialogs/connection_test.h"
#include "dialogs/network_detection.h"
#include "dialogs/network_wizard.h"
#include "dialogs/settings_sheet.h"
#include "packs/language_pack_manager.h"
#include "platform/widgets/program_font.h"
#include "unit/audio_wizard/scripted_wave.h"
#include "unit/settings_pages/page_fixture.h"

namespace qv {
namespace {

using testing_support::CutTexts;
using testing_support::PageFixture;
using testing_support::RenderPage;

// The smallest screen the program is used on.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Lets posted events and the pages' own timers run until `done` holds (a few seconds at most).
bool RunUntil(const std::function<bool()>& done) {
  QElapsedTimer since;
  since.start();
  while (!done() && since.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Every text the visible part of `window` shows, and the names and descriptions it gives a
// screen reader.
void CollectTexts(QWidget& window, std::set<std::string>& texts) {
  auto add = [&texts](const QString& text) {
    if (!text.trimmed().isEmpty()) texts.insert(text.toStdString());
  };
  add(window.windowTitle());
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  for (QWidget* w : widgets) {
    if (!w->isVisible()) continue;
    add(w->accessibleName());
    add(w->accessibleDescription());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) add(button->text());
    if (auto* label = qobject_cast<QLabel*>(w)) add(label->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) add(group->title());
    if (auto* combo = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < combo->count(); ++i) add(combo->itemText(i));
    if (auto* tabs = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i));
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      if (!tree->isHeaderHidden())
        for (int c = 0; c < tree->columnCount(); ++c) add(tree->headerItem()->text(c));
      for (int i = 0; i < tree->topLevelItemCount(); ++i) add(tree->topLevelItem(i)->text(0));
    }
  }
}

// A service whose plain test answers and whose secure test asks for the proxy's login, so
// that the test page shows its list and its proxy fields.
struct ProxyAskingService : ConnectionTestService {
  bool CanTest() override { return true; }
  int TestConnection(const std::string&, int builtIn, int secure, void* context,
                     RequestProgress progress) override {
    if (!builtIn) return 0;
    for (int stage : {0, 1, 2}) progress(stage, context, 0);
    if (secure) {
      progress(100, context, 407);
      return 0;
    }
    progress(3, context, 0);
    return 1;
  }
  bool NextHost(std::string&) override { return false; }
};

// An engine whose one detector finds NAT at once.
struct NatEngine : NetworkDetectionEngine {
  bool CanDetect() override { return true; }
  bool StartDetection(int index) override { return index == 0; }
  bool DetectionRunning(int& type) override {
    type = 1;
    return false;
  }
};

class TranslatedSheetAndWizards : public PageFixture,
                                  public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QDir().mkpath("language");
    const std::string file = std::string("res") + GetParam() + ".so";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(std::string(QV_STAGE_LANGUAGE_DIR "/") + file),
                            QString::fromStdString("language/" + file)));
    wave.play = {{200, "PulseAudio: Sink"}, {0, "ALSA: Card"}};
    wave.record = {{200, "PulseAudio: Source"}, {0, "ALSA: Mic"}};
    // The states that show the most: a special site, the proxy area with its SOCKS box, the
    // ending box, an update to take, handsets to choose from.
    profile.SetLocation(3);
    profile.SetHostname("calls.example");
    profile.SetNetworkType(5);
    profile.SetUseProxy(1);
    profile.SetNewVersion(3);
    profile.SetAutoUpdater(1);
    profile.SetUseEventDevice(1);
    languages.SetLanguageApplied(ApplyProgramFont);
  }
  void TearDown() override {
    languages.UnloadLanguagePack();
    ApplyProgramFont();
  }

  void UsePack() {
    profile.SetLangId(GetParam());
    languages.ScanLanguagePacks();
    languages.LoadLanguagePack();
    ASSERT_TRUE(languages.packLoaded());
  }

  // Looks at one page of a window: its texts, its cut texts, its size; a picture of it when
  // QV_PAGE_SHOT_DIR names a folder.
  void LookAt(QWidget& window, const std::string& name) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    CollectTexts(window, texts);
    for (const std::string& text : CutTexts(window)) cut.push_back(name + ": " + text);
    const QSize size = window.frameGeometry().size().expandedTo(window.minimumSizeHint());
    if (size.width() > kScreenWidth || size.height() > kScreenHeight)
      cut.push_back(name + ": window of " + std::to_string(size.width()) + "x" +
                    std::to_string(size.height()));
    if (std::getenv("QV_PAGE_SHOT_DIR"))
      window.grab().save(QDir(QString::fromLocal8Bit(std::getenv("QV_PAGE_SHOT_DIR")))
                             .filePath(QString::fromStdString(name + "-" + language() + ".png")));
  }

  std::string language() const { return languages.packLoaded() ? GetParam() : "0409"; }

  void VisitSheet() {
    SettingsPageParts parts;
    parts.profile = &profile;
    parts.boxes = &boxes;
    parts.isIdle = [] { return true; };
    parts.guestMode = [] { return false; };
    parts.accountUserId = [] { return std::string("demo"); };
    parts.playDeviceName = [](int) { return std::string("PulseAudio: Sink"); };
    parts.recordDeviceName = [](int) { return std::string("PulseAudio: Source"); };
    parts.languagePackFiles = [] { return std::vector<std::string>{"res040a.so", "res0411.so"}; };
    parts.languageName = [this](const std::string& id) { return languages.LanguageDisplayName(id); };
    parts.redialList = &redialList;
    parts.callHistory = &callHistory;
    parts.shell = &shell;
    CPropertyFrame frame(parts, nullptr);
    for (int index = 0; index < 7; ++index) {
      frame.ShowPage(index);
      LookAt(frame, "sheet-" + std::to_string(index));
    }
  }

  void VisitAudioWizard() {
    AudioWizardParts parts;
    parts.profile = &profile;
    parts.handsetPacks = [] { return std::vector<std::string>{"usbhandset"}; };
    AudioWizard wizard(nullptr, parts, wave);
    wizard.show();
    for (int page = AudioWizard::kWelcome; page <= AudioWizard::kComplete; ++page) {
      ASSERT_EQ(wizard.currentId(), page);
      if (page == AudioWizard::kDevices) {
        for (int list : {DevicePage::kPlayList, DevicePage::kRecordList})
          wizard.currentPage()->findChild<QComboBox*>(QString::number(list))->setCurrentIndex(0);
      }
      LookAt(wizard, "audio-wizard-" + std::to_string(page + 1));
      wizard.next();
    }
    wizard.reject();
  }

  void VisitNetworkWizard() {
    ProcessConnectionTestState() = ConnectionTestState{};
    ProxyAskingService service;
    NatEngine engine;
    NetworkWizard wizard(service, engine, profile, [] {});
    wizard.show();
    LookAt(wizard, "network-wizard-1");
    wizard.next();
    auto* proxyId = wizard.findChild<QWidget*>("1033");
    ASSERT_TRUE(RunUntil([&] { return proxyId->isVisible(); }));
    LookAt(wizard, "network-wizard-2");
    wizard.next();
    auto* find = wizard.findChild<QWidget*>("1093");
    ASSERT_TRUE(RunUntil([&] { return find->isVisible(); }));
    LookAt(wizard, "network-wizard-3");
    wizard.next();
    LookAt(wizard, "network-wizard-4");
    wizard.reject();
    ProcessConnectionTestState() = ConnectionTestState{};
  }

  void VisitAll() {
    VisitSheet();
    VisitAudioWizard();
    VisitNetworkWizard();
  }

  LanguagePackManager languages{profile, boxes};
  RedialList redialList{profile, folder.path() + "/redial.dat"};
  CallHistory callHistory{profile};
  testing_support::ScriptedWave wave;
  std::set<std::string> texts;
  std::vector<std::string> cut;
};

// Texts that are the same in the pack: names, numbers, technical terms and words the
// language shares with English.
bool SameInPack(const std::string& language, const std::string& text) {
  static const std::set<std::string> everywhere = {
      "QuorvinKestivane", "PulseAudio: Sink", "PulseAudio: Source", "ALSA: Card", "ALSA: Mic",
      "usbhandset", "calls.example", "SOCKS v4", "SOCKS v5", "0", "1", "2", "1024", "51200",
      "ID", "OK", "==========================================="};
  static const std::set<std::string> spanish = {"General", "Proxy"};
  if (everywhere.count(text)) return true;
  if (language != "040a") return false;
  // "error 407 (3 ms)": the word is the same in Spanish.
  return spanish.count(text) || std::regex_match(text, std::regex("error [0-9]+ \\([0-9]+ ms\\)"));
}

TEST_P(TranslatedSheetAndWizards, EveryTextComesFromThePackAndFitsItsControl) {
  VisitAll();
  const std::set<std::string> english = texts;
  ASSERT_EQ(cut, std::vector<std::string>{}) << "in English";
  texts.clear();

  UsePack();
  VisitAll();
  // The languages' names are the language database's, not the pack's.
  std::set<std::string> names;
  for (const char* id : {"0409", "040a", "0411"}) names.insert(languages.LanguageDisplayName(id));
  std::vector<std::string> untranslated;
  for (const std::string& text : english)
    if (texts.count(text) && !names.count(text) && !SameInPack(GetParam(), text))
      untranslated.push_back(text);
  EXPECT_EQ(untranslated, std::vector<std::string>{});
  EXPECT_EQ(cut, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BundledPacks, TranslatedSheetAndWizards, ::testing::Values("040a", "0411"));

}  // namespace
}  // namespace qv
