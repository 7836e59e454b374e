// translated_pages_test.cpp  the pages and small dialogs with each bundled language pack in
// use: their texts come from the pack, and no text is cut by the control that shows it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <functional>
#include <memory>

#include "calling/call_history.h"
#include "calling/redial_list.h"
#include "calling/call_prompt_plan.h"
#include "calling/dial_number.h"
#include "dialogs/call_prompt_dialog.h"
#include "dialogs/location_dialog.h"
#include "dialogs/password_box.h"
#include "dialogs/record_window.h"
#include "dialogs/select_carrier_dialog.h"
#include "dialogs/settings_debug_page.h"
#include "dialogs/settings_dialing_page.h"
#include "dialogs/settings_info_page.h"
#include "dialogs/settings_skin_page.h"
#include "packs/language_pack_manager.h"
#include "service/product_list.h"
#include "platform/widgets/program_font.h"
#include "unit/settings_pages/page_fixture.h"

namespace qv {
namespace {

using testing_support::CutTexts;
using testing_support::PageFixture;
using testing_support::RenderPage;

// Opens each page and dialog with a real language pack loaded and looks for leftover English and
// for texts that do not fit. SetUp copies the pack under test into the working folder, selects it
// in the profile and loads it, so the windows are created with the pack already in use. The test
// then walks a table of windows, each with a function that creates it and one English text that
// must no longer appear. This struct stands in for the recorder that the record window needs, and
// its actions do nothing.
struct IdleRecording : RecordingControl {
  int CallState() override { return 1; }
  void StartRecording() override {}
  void StopRecording() override {}
  std::string RecordingsFolder() override { return "/tmp"; }
  void OpenFolder(const std::string&) override {}
};

class TranslatedPagesTest : public PageFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QDir().mkpath("language");
    // The parameter is the language id, so "040a" gives res040a.so.
    const std::string file = std::string("res") + GetParam() + ".so";
    // QFile::copy refuses to overwrite, so this also fails if the file is already there. A failed
    // assertion in SetUp keeps the test body from running.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(std::string(QV_STAGE_LANGUAGE_DIR "/") + file),
                            QString::fromStdString("language/" + file)));
    // LoadLanguagePack takes no argument, so the id must be in the profile before the call. The
    // font callback is likewise registered before loading.
    profile.SetLangId(GetParam());
    languages.SetLanguageApplied(ApplyProgramFont);
    languages.LoadLanguagePack();
    ASSERT_TRUE(languages.packLoaded());
  }
  void TearDown() override {
    // The pack is unloaded before the font is applied again, so the font is chosen with no pack in
    // use and the next test does not start with this language's font.
    languages.UnloadLanguagePack();
    ApplyProgramFont();
  }

  LanguagePackManager languages{profile, boxes};
  RedialList redialList{profile};
  ProductList products;
  IdleRecording recording;
  CallHistory callHistory{profile};
};

TEST_P(TranslatedPagesTest, EveryPageShowsThePacksTextsUncut) {
  const std::string language = GetParam();
  const struct {
    std::string name;
    // A function rather than a finished window, so that only one window exists at a time: it is
    // created when the loop reaches its row and destroyed at the end of that pass.
    std::function<std::unique_ptr<QWidget>()> make;
    QString english;  // a text the page shows in English, which the pack replaces
  } windows[] = {
      {"dialing",
       [&] {
         return std::make_unique<CMyPropertyPage6>(DialingPageParts{
             profile, redialList, boxes, [] { return false; }, [] { return std::vector<std::string>{}; },
             [](int) {}});
       },
       "Automatic Call Redial"},
      {"debug",
       [&] {
         return std::make_unique<CMyPropertyPage5>(
             DebugPageParts{profile, shell, boxes, nullptr, folder.path(), folder.path()});
       },
       "Open Log File..."},
      {"info",
       [&] { return std::make_unique<CMyPropertyPage7>(InfoPageParts{profile, callHistory, boxes}); },
       "Max Call History size"},
      {"skin",
       [&] {
         // The catalogue callback returns null, so this page is checked with no skins to list.
         return std::make_unique<CMyPropertyPage4>(
             SkinPageParts{[] { return true; }, [] { return nullptr; }, nullptr});
       },
       "More Skins..."},
      {"location", [] { return std::make_unique<LocationDialog>(QString()); }, "Location"},
      {"password", [] { return std::make_unique<PasswordBox>(); }, "Cancel"},
      {"carrier",
       [] {
         return std::make_unique<SelectCarrierDialog>("14155550123", std::vector<std::string>{},
                                                      "no-carriers.dat");
       },
       "Select Carrier"},
      {"record", [&] { return std::make_unique<RecordWindow>(3, recording); }, "Open Folder"},
      {"call-prompt",
       [&] {
         return std::make_unique<CallPromptDialog>(
             CallPromptContext{profile, products, "demo", "", true, boxes},
             DialNumber("011", "1", "4155550123"));
       },
       "Remember Password"},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name + " in " + language);
    std::unique_ptr<QWidget> window = w.make();
    // The picture's name joins window and language, as in "dialing-040a".
    ASSERT_TRUE(RenderPage(*window, w.name + "-" + language));
    // RenderPage has hidden the window, and CutTexts skips what is not visible; without this call
    // it would find nothing to report.
    window->show();
    std::vector<QString> texts;
    // Hidden controls are included here, unlike in CutTexts, so English left on a control that is
    // not showing is found too.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) texts.push_back(button->text());
    for (QLabel* label : window->findChildren<QLabel*>()) texts.push_back(label->text());
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) texts.push_back(group->title());
    texts.push_back(window->windowTitle());
    // Only a whole text counts as a match: a label reading "Location:" would not count as
    // "Location".
    EXPECT_EQ(std::count(texts.begin(), texts.end(), w.english), 0) << w.english.toStdString();
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // texts that were cut.
    EXPECT_EQ(CutTexts(*window), std::vector<std::string>{});
    window->hide();
  }
}

// Each value needs a matching pack file in the stage folder; a new id here runs the whole table
// once more in that language.
INSTANTIATE_TEST_SUITE_P(BundledPacks, TranslatedPagesTest, ::testing::Values("040a", "0411"));

}  // namespace
}  // namespace qv
