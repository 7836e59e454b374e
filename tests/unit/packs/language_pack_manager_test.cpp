// language_pack_manager_test.cpp  listing, naming and loading packs built by the test build.
#include "packs/language_pack_manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "base/font_charset.h"
#include "base/string_table.h"
#include "fixtures/trace_folder.h"
#include "platform/message_box.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Exercises LanguagePackManager: which files in the "language" folder it lists, how it names them,
// and what loading one changes. The language id in the profile selects the pack, and a load that
// fails writes the id back as English. Success shows in LoadString and in Qt's translations, both
// of which serve the whole process; failure shows in the trace or in the message boxes recorded
// here instead of being opened.
struct RecordingBoxes : MessageBoxes {
  std::vector<std::pair<std::string, std::string>> shown;
  MessageBoxAnswer Show(const std::string& text, const std::string& caption, MessageBoxButtons,
                        MessageBoxIcon) override {
    shown.emplace_back(text, caption);
    return MessageBoxAnswer::Ok;
  }
};

// Finds no stored name for any language, so the fixture's display names come from the manager's
// own table.
std::optional<std::string> NoDatabase(const std::string&) { return std::nullopt; }

// The manager is declared last because it is built from the profile and the boxes, and it is
// destroyed before them.
class LanguagePackTest : public ::testing::Test {
 protected:
  // Puts a built pack into the working folder's "language" folder under `fileName`.
  void Install(const std::string& builtTitle, const std::string& fileName) {
    QDir().mkpath("language");
    const QString target = QString::fromStdString("language/" + fileName);
    // QFile::copy refuses to overwrite, so an older file of that name has to go first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QString(QV_TEST_LANGUAGE_DIR "/") + QString::fromStdString(builtTitle) +
                                ".so",
                            target));
  }
  std::string LangId() {
    std::string id;
    profile.GetLangId(id, 11);
    return id;
  }

  testing_support::TraceFolder folder;
  CredentialProtection::Key key{};
  ProfileStore store{folder.path() + "/m", folder.path() + "/u"};
  CredentialProtection protection{key};
  Profile profile{store, protection};
  RecordingBoxes boxes;
  LanguagePackManager languages{profile, boxes, NoDatabase};
};

TEST_F(LanguagePackTest, WithoutALanguageFolderOnlyTheBuiltInEntryIsListed) {
  languages.ScanLanguagePacks();
  ASSERT_EQ(languages.packs().size(), 1u);
  EXPECT_EQ(languages.packs()[0].identifier, "0409");
  EXPECT_EQ(languages.packs()[0].displayName, "English (United States)");
  // The built-in English comes from no file, hence the empty title.
  EXPECT_EQ(languages.packs()[0].fileTitle, "");
}

TEST_F(LanguagePackTest, EveryLibraryIsListedAndOnlyResNamesGetAnIdentifier) {
  // Empty files are enough, because listing goes by name and does not load them. Three libraries
  // and the built-in entry make four; the text file is left out.
  folder.WriteFile("language/res0411.so", "");
  folder.WriteFile("language/extra.so", "");
  folder.WriteFile("language/RES040a.so", "");
  folder.WriteFile("language/readme.txt", "");
  languages.ScanLanguagePacks();
  ASSERT_EQ(languages.packs().size(), 4u);
  EXPECT_EQ(languages.packs()[0].identifier, "0409");
  // Entries are looked up by title because only the first place, held by the built-in entry, is
  // fixed here.
  const LanguageEntry* japanese = nullptr;
  const LanguageEntry* extra = nullptr;
  const LanguageEntry* spanish = nullptr;
  for (const LanguageEntry& entry : languages.packs()) {
    if (entry.fileTitle == "res0411") japanese = &entry;
    if (entry.fileTitle == "extra") extra = &entry;
    if (entry.fileTitle == "RES040a") spanish = &entry;
  }
  ASSERT_TRUE(japanese && extra && spanish);
  EXPECT_EQ(japanese->identifier, "0411");
  EXPECT_EQ(japanese->displayName, "Japanese");
  EXPECT_EQ(extra->identifier, "");
  EXPECT_EQ(extra->displayName, "");
  // The prefix matches in capitals too: "RES040a" gives "040a".
  EXPECT_EQ(spanish->identifier, "040a");
  EXPECT_EQ(spanish->displayName, "Spanish (Traditional Sort)");
}

TEST(LanguageDisplayName, ComesFromTheDatabaseAfterItsSemicolon) {
  testing_support::TraceFolder folder;
  CredentialProtection::Key key{};
  ProfileStore store{folder.path() + "/m", folder.path() + "/u"};
  CredentialProtection protection{key};
  Profile profile{store, protection};
  RecordingBoxes boxes;
  // A stored "es;Spanish" gives the part after the semicolon, and one without a semicolon is used
  // whole. With nothing stored the built-in table answers, and an identifier it lacks, such as
  // 0407, gives an empty name.
  const struct {
    std::optional<std::string> stored;
    std::string identifier;
    std::string name;
  } cases[] = {
      {"es;Spanish", "040a", "Spanish"},
      {"Español", "040a", "Español"},
      {std::nullopt, "0804", "Chinese (PRC)"},
      {std::nullopt, "0407", ""},
  };
  for (const auto& c : cases) {
    LanguagePackManager languages(profile, boxes,
                                  [&c](const std::string&) { return c.stored; });
    EXPECT_EQ(languages.LanguageDisplayName(c.identifier), c.name) << c.identifier;
  }
}

TEST(IcuLanguageName, NamesTheLanguagesOfTheBundledPacks) {
  // Only part of the name is compared, as ICU's full wording can differ between its releases. A
  // missing name becomes "" and fails the check instead of throwing.
  EXPECT_NE(IcuLanguageName("0411").value_or("").find("Japanese"), std::string::npos);
  EXPECT_NE(IcuLanguageName("040a").value_or("").find("Spanish"), std::string::npos);
  EXPECT_FALSE(IcuLanguageName("zz").has_value());
}

TEST_F(LanguagePackTest, ACurrentPackServesItsTextsUntilItIsUnloaded) {
  Install("res040a", "res040a.so");
  profile.SetLangId("040a");
  languages.LoadLanguagePack();
  EXPECT_TRUE(languages.packLoaded());
  EXPECT_EQ(LangId(), "040a");
  EXPECT_EQ(LoadString(5), "Listo");
  // The fallback works string by string, so a pack need not translate everything.
  EXPECT_EQ(LoadString(6), "Dialing...");  // not translated: the built-in text
  // Qt's own button texts come from the same pack. After the unload, translate returns its source
  // text again.
  EXPECT_EQ(QCoreApplication::translate("StandardButtons", "Cancel"), "Cancelar");
  EXPECT_TRUE(boxes.shown.empty());
  languages.UnloadLanguagePack();
  EXPECT_EQ(LoadString(5), "Ready");
  EXPECT_EQ(QCoreApplication::translate("StandardButtons", "Cancel"), "Cancel");
}

TEST_F(LanguagePackTest, EachPassLoadsTheLanguageThenChosen) {
  Install("res040a", "res040a.so");
  profile.SetLangId("040a");
  languages.LoadLanguagePack();
  profile.SetLangId("0409");
  // No unload is called in between: the load itself drops the Spanish pack, and 0409 needs no
  // file.
  languages.LoadLanguagePack();
  EXPECT_FALSE(languages.packLoaded());
  EXPECT_EQ(LoadString(5), "Ready");
}

TEST_F(LanguagePackTest, AFailedLoadFallsBackToEnglishAndResetsTheLanguage) {
  Install("res0c0a", "res0c0a.so");
  Install("res0816", "res0816.so");
  folder.WriteFile("language/res0416.so", "not a library");
  // The first two are real libraries turned down after opening, one with a message and one with a
  // trace line. The third is no library and the rest do not exist. Ids such as 0410 become
  // res0410.so, while "custom" is taken as the file name itself.
  const struct {
    std::string langId;
    std::string trace;  // the line written, or empty
    bool message;       // string 140 shown
  } cases[] = {
      {"0c0a", "", true},
      {"0816", "invalid file language/res0816.so", false},
      {"0416", "fail to load language/res0416.so", false},
      {"0410", "fail to load language/res0410.so", false},
      {"custom", "fail to load language/custom.so", false},
      {"../../x", "fail to load language/../../x.so", false},
  };
  int applied = 0;
  languages.SetLanguageApplied([&] { ++applied; });
  for (const auto& c : cases) {
    boxes.shown.clear();
    // Set anew for each case, because the failure before it has put 0409 into the profile.
    profile.SetLangId(c.langId);
    languages.LoadLanguagePack();
    EXPECT_FALSE(languages.packLoaded()) << c.langId;
    EXPECT_EQ(LangId(), "0409") << c.langId;
    EXPECT_EQ(LoadString(5), "Ready") << c.langId;
    if (!c.trace.empty()) {
      EXPECT_EQ(folder.Count(c.trace), 1) << c.langId;
    }
    ASSERT_EQ(boxes.shown.size(), c.message ? 1u : 0u) << c.langId;
    if (c.message) {
      EXPECT_EQ(boxes.shown[0].first,
                "Your language pack is not up to date. Please install the latest version.");
      EXPECT_EQ(boxes.shown[0].second, "QuorvinKestivane");
    }
  }
  // The windows take the (English) fonts after every attempt.
  EXPECT_EQ(applied, static_cast<int>(std::size(cases)));
}

TEST_F(LanguagePackTest, JapaneseMakesEveryFontShiftJis) {
  // The Spanish library under the Japanese file name: the charset follows the language id, not
  // what is inside the pack.
  Install("res040a", "res0411.so");
  profile.SetLangId("0411");
  // FontCharset answers from the profile at once, before any load, while ProgramFontCharset
  // changes only when a pack is loaded or unloaded.
  EXPECT_EQ(languages.FontCharset(), 128);
  languages.LoadLanguagePack();
  EXPECT_EQ(ProgramFontCharset(), kShiftJisCharset);
  profile.SetLangId("040a");
  EXPECT_EQ(languages.FontCharset(), 0);
  languages.UnloadLanguagePack();
  EXPECT_EQ(ProgramFontCharset(), kDefaultCharset);
}

}  // namespace
}  // namespace qv

// Qt translators need an application object, so this program brings its own main and keeps one
// alive until the tests have run.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
