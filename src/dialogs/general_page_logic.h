// general_page_logic.h  the General page without widgets: what each control holds after an
// activation, the handlers' rules and the values an apply writes, in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dialogs/language_choices.h"
#include "dialogs/profile_write_plan.h"

namespace qv {

class Profile;

// The controls' states (identifiers as the page's template names them).
struct GeneralControls {
  int location = 0;                 // 1082: "English", "Spanish", "Chinese", "Use Special Site"
  std::string specialSite;          // 1169
  bool specialSiteEnabled = false;  // 1169 and its label 1170
  std::string userId;               // 1011
  std::string password;             // 1012
  bool credentialsEnabled = true;
  bool runAtStartup = false;        // 1027
  bool askPassword = false;         // 1026
  bool askLogin = false;            // 1013, the negation of "AUTO LOGIN"
  bool lockedEnabled = true;        // 1026, 1013 and 1027
  bool iconHide = false;            // 1110
  bool topWindow = false;           // 1116
  bool showLastCall = false;        // 1174
  std::vector<LanguageChoice> languages;  // 1062
  int language = -1;                      // selected row, -1 none
  bool languageEnabled = true;            // 1062 and "More..." 1102
  int updateRule = 0;                     // radios 1159..1162
  bool disableRuleEnabled = true;         // 1159
  bool updateEnabled = false;             // "Update" 1165
};

// What the page knows of the session when it is activated.
struct GeneralContext {
  bool idle = false;
  bool guest = false;
  std::vector<std::string> languagePackFiles;
  LanguageNamer languageName;
};

// The three check boxes a password guards.
enum class LockedBox { RunAtStartup, AskPassword, AskLogin };

// The answer to a guarded change: keep it, or put the box back (with the refusal message).
enum class LockedChange { Keep, PutBack, PutBackRefused };

class GeneralPageLogic {
 public:
  static constexpr int kSpecialSite = 3;
  static constexpr int kUpdateNowVersion = 999;
  static constexpr int kRefusedPasswordString = 145;

  explicit GeneralPageLogic(const Profile& profile) : profile_(profile) {}

  GeneralControls Load(const GeneralContext& context);
  // 1082 changed: the special site's address comes back from the activation's "HOSTNAME".
  void LocationChanged(GeneralControls& controls) const;
  // A radio of 1159..1162 chosen.
  void UpdateRuleChanged(GeneralControls& controls) const;
  ProfileWritePlan Writes(const GeneralControls& controls) const;
  // "Update": the page's writes, then "NEWVERSION" = 999.
  ProfileWritePlan UpdateNowWrites(const GeneralControls& controls) const;

  // Whether the user's change of a guarded box asks for the password: clearing "Ask for the
  // password..." or "Ask for User ID/Password...", ticking "Run this program...".
  static bool NeedsPassword(LockedBox box, bool nowTicked);
  // `typed` is none when the prompt was cancelled.
  static LockedChange JudgePassword(const std::optional<std::string>& typed, bool accepted);

 private:
  const Profile& profile_;
  std::string hostnameAtActivation_;
  bool guest_ = false;
  bool idle_ = false;
  int newVersion_ = 0;
};

}  // namespace qv
