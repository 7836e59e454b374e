// The General page's rules over a real Profile: activation, guest mode, update choices, the
// language list, the guarded boxes and the apply order.
#include "dialogs/general_page_logic.h"

#include <gtest/gtest.h>

#include "packs/language_pack_manager.h"
#include "platform/message_box.h"
#include "temp_profile.h"

namespace qv {
namespace {

using Names = std::vector<std::string>;

// Checks the General page rules by storing settings in a temporary profile, loading them into a
// GeneralControls value, changing that value as a user would, and turning it back into a
// ProfileWritePlan. A plan is an ordered list of named writes, so a test can compare its names
// first and then call Run and read the profile back. The logic and the assertions share one
// profile, so settings must be stored before Load is called.
class GeneralPageLogicTest : public ::testing::Test {
 protected:
  // Must stay declared ahead of profile and logic, which are both initialised from it: members are
  // built in declaration order and destroyed in reverse.
  testing::TempProfile temp;
  const Profile& profile = temp.profile;
  GeneralPageLogic logic{temp.profile};

  // The defaults describe an idle program with a signed-in user and no language packs. The last
  // context field, the function that names a language, is left null, so the test that checks
  // display names builds its own context.
  GeneralControls Load(bool idle = true, bool guest = false, Names packs = {}) {
    return logic.Load(GeneralContext{idle, guest, std::move(packs), nullptr});
  }
};

TEST_F(GeneralPageLogicTest, ActivationShowsTheStoredValues) {
  // Auto login is stored as the opposite of its box: the 0 written here must come back as askLogin
  // ticked.
  profile.SetAutoLogin(0);
  profile.SetAskPassword(0);
  profile.SetIconHide(1);
  profile.SetTopWindow(1);
  profile.SetShowLastCallInfo(1);
  profile.SetCredentials("alice", "secret");
  profile.SetLocation(3);
  profile.SetHostname("voice.example.net");
  const GeneralControls c = Load();
  EXPECT_TRUE(c.askLogin);
  EXPECT_FALSE(c.askPassword);
  EXPECT_TRUE(c.iconHide);
  EXPECT_TRUE(c.topWindow);
  EXPECT_TRUE(c.showLastCall);
  EXPECT_FALSE(c.runAtStartup);
  EXPECT_EQ(c.userId, "alice");
  EXPECT_EQ(c.password, "secret");
  EXPECT_TRUE(c.credentialsEnabled);
  EXPECT_TRUE(c.lockedEnabled);
  // Location 3 is the choice that opens the special site field, which then shows the stored host
  // name.
  EXPECT_EQ(c.location, 3);
  EXPECT_TRUE(c.specialSiteEnabled);
  EXPECT_EQ(c.specialSite, "voice.example.net");
}

TEST_F(GeneralPageLogicTest, TheSpecialSiteIsOnlyOfferedAtItsChoice) {
  profile.SetLocation(1);
  profile.SetHostname("voice.example.net");
  // At location 1 the host name stays in the profile, but the field is disabled and blank.
  GeneralControls c = Load();
  EXPECT_FALSE(c.specialSiteEnabled);
  EXPECT_EQ(c.specialSite, "");
  // LocationChanged adjusts the controls without anything being stored: moving to 3 brings the
  // host name back and moving to 0 blanks it again, while the profile still says location 1.
  c.location = 3;
  logic.LocationChanged(c);
  EXPECT_TRUE(c.specialSiteEnabled);
  EXPECT_EQ(c.specialSite, "voice.example.net");
  c.location = 0;
  logic.LocationChanged(c);
  EXPECT_FALSE(c.specialSiteEnabled);
  EXPECT_EQ(c.specialSite, "");
}

TEST_F(GeneralPageLogicTest, GuestModeDisablesAndKeepsTheStoredCredentials) {
  profile.SetCredentials("alice", "secret");
  GeneralControls c = Load(true, true);
  EXPECT_FALSE(c.credentialsEnabled);
  EXPECT_FALSE(c.lockedEnabled);
  EXPECT_EQ(c.userId, "");
  // Puts text into the disabled fields on purpose, to show that guest mode keeps it out of the
  // plan whatever the fields hold.
  c.userId = "guest";
  c.password = "**********";
  const ProfileWritePlan plan = logic.Writes(c);
  const Names names = plan.names();
  // User ID and password are written as one entry, so its absence from the plan is what keeps
  // alice's stored pair.
  EXPECT_EQ(std::count(names.begin(), names.end(), "USERNAME PASSWORD"), 0);
  plan.Run(profile);
  std::string user, password;
  ASSERT_EQ(profile.GetCredentials(user, password), 1);
  EXPECT_EQ(user, "alice");
  EXPECT_EQ(password, "secret");
}

TEST_F(GeneralPageLogicTest, ApplyWritesInTheFixedOrder) {
  profile.SetLocation(3);
  profile.SetHostname("old.example.net");
  GeneralControls c = Load();
  c.specialSite = "new.example.net";
  c.userId = "bob";
  c.password = "pw";
  c.language = 0;
  c.updateRule = 3;
  const ProfileWritePlan plan = logic.Writes(c);
  // Comparing the whole vector fixes both the set of writes and their order. HOSTNAME is present
  // because the typed site differs from the stored one, and the single updateRule choice produces
  // both UPDATE RULE and AUTO UPDATER.
  EXPECT_EQ(plan.names(),
            (Names{"AUTO LOGIN", "log-on start", "ASK PASSWORD", "ICON HIDE", "TOP WINDOW",
                   "SHOWLASTCALLINFO", "HOSTNAME", "LOCATION", "USERNAME PASSWORD", "LANGID",
                   "UPDATE RULE", "AUTO UPDATER"}));
  plan.Run(profile);
  std::string text;
  profile.GetHostname(text);
  EXPECT_EQ(text, "new.example.net");
  std::string user, password;
  profile.GetCredentials(user, password);
  EXPECT_EQ(user, "bob");
  EXPECT_EQ(profile.GetUpdateRule(), 3);
}

TEST_F(GeneralPageLogicTest, TheSpecialSiteIsWrittenOnlyWhenItChanged) {
  struct Case {
    int location;
    std::string typed;
    bool written;
  };
  // The first three rows each miss one condition: the text is unchanged, the text is empty, or the
  // location is not 3. The last row has a new, non-empty site at location 3 and is the one that
  // must be written.
  const Case cases[] = {{3, "old.example.net", false}, {3, "", false}, {2, "x.example.net", false},
                        {3, "x.example.net", true}};
  for (const Case& k : cases) {
    profile.SetLocation(3);
    profile.SetHostname("old.example.net");
    GeneralControls c = Load();
    c.location = k.location;
    c.specialSite = k.typed;
    const Names names = logic.Writes(c).names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "HOSTNAME"), k.written ? 1 : 0)
        << k.location << " " << k.typed;
  }
}

TEST_F(GeneralPageLogicTest, UpdateChoices) {
  struct Case {
    int autoUpdater, rule, newVersion;
    bool idle;
    int shownRule;
    bool disableEnabled, updateEnabled;
  };
  // Update is offered in the third row, where automatic update is on, a new version is known and
  // the program is idle. The first row lacks the first condition although version 5 is waiting,
  // the second row has version 0, and the last is not idle. The "disable" choice can be picked in
  // the first row alone, where it is already in force.
  const Case cases[] = {
      {0, 3, 5, true, 0, true, false},   // automatic update off shows rule 0 whatever is stored
      {1, 3, 0, true, 3, false, false},  // no new version: nothing to update to
      {1, 2, 7, true, 2, false, true},
      {1, 1, 7, false, 1, false, false},  // a call in progress
  };
  for (const Case& k : cases) {
    profile.SetAutoUpdater(k.autoUpdater);
    profile.SetUpdateRule(k.rule);
    profile.SetNewVersion(k.newVersion);
    const GeneralControls c = Load(k.idle);
    EXPECT_EQ(c.updateRule, k.shownRule) << k.autoUpdater << k.rule;
    EXPECT_EQ(c.disableRuleEnabled, k.disableEnabled) << k.autoUpdater << k.rule;
    EXPECT_EQ(c.updateEnabled, k.updateEnabled) << k.autoUpdater << k.rule << k.newVersion;
  }
}

TEST_F(GeneralPageLogicTest, ChoosingARuleFromDisabledTurnsAutomaticUpdateOn) {
  profile.SetAutoUpdater(0);
  GeneralControls c = Load();
  c.updateRule = 2;
  // The page calls this after a new choice, before the controls are turned into writes.
  logic.UpdateRuleChanged(c);
  logic.Writes(c).Run(profile);
  EXPECT_EQ(profile.GetAutoUpdater(), 1);
  EXPECT_EQ(profile.GetUpdateRule(), 2);
  // Writes works out the updater flag from updateRule itself: rule 2 stored 1 above, and rule 0
  // stores 0 here without another call to UpdateRuleChanged.
  c.updateRule = 0;
  logic.Writes(c).Run(profile);
  EXPECT_EQ(profile.GetAutoUpdater(), 0);
}

TEST_F(GeneralPageLogicTest, UpdateNowAppliesThenAsksForTheUpdater) {
  GeneralControls c = Load();
  const Names names = logic.UpdateNowWrites(c).names();
  ASSERT_FALSE(names.empty());
  // The new-version request comes after the ordinary page writes, which begin with AUTO LOGIN as
  // in a plain apply. Running the plan leaves 999 in that setting.
  EXPECT_EQ(names.back(), "NEWVERSION");
  EXPECT_EQ(names.front(), "AUTO LOGIN");
  logic.UpdateNowWrites(c).Run(profile);
  EXPECT_EQ(profile.GetNewVersion(), 999);
}

// Answers Ok without showing anything, because the pack manager needs a MessageBoxes object to be
// built.
struct NoBoxes : MessageBoxes {
  MessageBoxAnswer Show(const std::string&, const std::string&, MessageBoxButtons,
                        MessageBoxIcon) override {
    return MessageBoxAnswer::Ok;
  }
};

TEST_F(GeneralPageLogicTest, TheLanguageListComesFromTheInstalledPacksNamedByThePackManager) {
  profile.SetLangId("040a");
  NoBoxes boxes;
  // The language database knows Spanish and Korean only; the manager's own names cover the
  // rest of its four, and a language nobody names shows its identifier.
  const LanguagePackManager languages(
      profile, boxes, [](const std::string& id) -> std::optional<std::string> {
        // Two forms of name are covered: with a semicolon the part after it is shown, giving
        // "Español (España)", and without one the whole text is used.
        if (id == "040a") return "es-ES;Español (España)";
        if (id == "0412") return "한국어";
        // An empty result sends the manager to its own names, which serve 0409 and 0411, and then
        // to the bare identifier, as for 0419.
        return std::nullopt;
      });
  const GeneralContext context{
      true, false, {"res040a.so", "extra.so", "RES0411.so", "res0412.so", "res0419.so"},
      [&languages](const std::string& id) { return languages.LanguageDisplayName(id); }};
  const GeneralControls c = logic.Load(context);
  // 0409 heads the list although no pack file carries it, extra.so gives no entry because it has
  // no language number, and the upper-case RES0411.so is accepted.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"0409", "English (United States)"},
      {"040a", "Español (España)"},
      {"0411", "Japanese"},
      {"0412", "한국어"},
      {"0419", "0419"},
  };
  // Stops the test on a wrong size, since the loop below indexes both lists by the same position.
  ASSERT_EQ(c.languages.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(c.languages[i].identifier, expected[i].first);
    EXPECT_EQ(c.languages[i].displayName, expected[i].second);
  }
  // The control holds a position in the list, not an identifier: the stored 040a is entry 1.
  // Choosing entry 2 below must therefore store 0411.
  EXPECT_EQ(c.language, 1);
  EXPECT_TRUE(c.languageEnabled);

  GeneralControls chosen = c;
  chosen.language = 2;
  logic.Writes(chosen).Run(profile);
  std::string langId;
  profile.GetLangId(langId, 11);
  EXPECT_EQ(langId, "0411");
}

TEST_F(GeneralPageLogicTest, ALanguageNotNumberedOffersNoChoice) {
  profile.SetLangId("custom");
  GeneralControls c = Load(true, false, {"res040a.so"});
  // The stored value is not a language number, so the list stays empty even though a pack is
  // installed. The plan then leaves LANGID out, which keeps "custom" from being overwritten.
  EXPECT_FALSE(c.languageEnabled);
  EXPECT_TRUE(c.languages.empty());
  const Names names = logic.Writes(c).names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "LANGID"), 0);
}

TEST_F(GeneralPageLogicTest, GuardedBoxes) {
  // The direction matters: RunAtStartup needs the password when it is switched on, the other two
  // when they are switched off.
  EXPECT_TRUE(GeneralPageLogic::NeedsPassword(LockedBox::RunAtStartup, true));
  EXPECT_FALSE(GeneralPageLogic::NeedsPassword(LockedBox::RunAtStartup, false));
  EXPECT_TRUE(GeneralPageLogic::NeedsPassword(LockedBox::AskPassword, false));
  EXPECT_FALSE(GeneralPageLogic::NeedsPassword(LockedBox::AskPassword, true));
  EXPECT_TRUE(GeneralPageLogic::NeedsPassword(LockedBox::AskLogin, false));
  // No value means that the question was cancelled, so the box goes back silently. A wrong
  // password puts it back with a refusal, and an accepted one keeps the change.
  EXPECT_EQ(GeneralPageLogic::JudgePassword(std::nullopt, false), LockedChange::PutBack);
  EXPECT_EQ(GeneralPageLogic::JudgePassword(std::string("x"), false), LockedChange::PutBackRefused);
  EXPECT_EQ(GeneralPageLogic::JudgePassword(std::string("x"), true), LockedChange::Keep);
}

TEST_F(GeneralPageLogicTest, TheLogOnEntryFollowsItsBox) {
  profile.SetUpdaterPath(temp.temp.filePath("install").toStdString());
  GeneralControls c = Load();
  c.runAtStartup = true;
  logic.Writes(c).Run(profile);
  EXPECT_EQ(profile.IsRunAtStartup(), 1);
  // A fresh Load reads the log-on entry back, so the box follows the entry itself and not the
  // controls that were written.
  EXPECT_TRUE(Load().runAtStartup);
  c.runAtStartup = false;
  logic.Writes(c).Run(profile);
  EXPECT_EQ(profile.IsRunAtStartup(), 0);
}

}  // namespace
}  // namespace qv
