// general_page_logic.cpp  activation reads, the location and update rules, the apply order.
#include "dialogs/general_page_logic.h"

#include <algorithm>
#include <cctype>

#include "settings/profile.h"

namespace qv {
namespace {

// Turns Profile settings into the General page's control values, and those values into an ordered
// plan of writes. Load has to run first, because it keeps the guest and idle flags, the host name
// and the new-version value that the later steps use. Writes only collects steps holding copies of
// their values; the Profile changes when the caller runs the plan. The two password functions use
// none of this state.
constexpr std::size_t kHostCapacity = 261;
constexpr std::size_t kLangIdCapacity = 11;
constexpr int kUpdateRules = 4;

// Ignores case, and differing lengths compare unequal. The unsigned char parameters matter, since
// tolower is undefined for negative values other than EOF.
bool SameIdentifier(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

GeneralControls GeneralPageLogic::Load(const GeneralContext& context) {
  GeneralControls c;
  guest_ = context.guest;
  idle_ = context.idle;
  // The setting is the reverse of the box: a stored 0 ticks it, and Writes turns it round again.
  c.askLogin = profile_.GetAutoLogin() == 0;
  c.runAtStartup = profile_.IsRunAtStartup() == 1;
  c.askPassword = profile_.GetAskPassword() != 0;
  c.iconHide = profile_.GetIconHide() != 0;
  c.topWindow = profile_.GetTopWindow() != 0;
  c.showLastCall = profile_.GetShowLastCallInfo() != 0;

  const int location = profile_.GetLocation();
  c.location = location >= 0 && location <= kSpecialSite ? location : 0;
  // Read whatever the location is, so that LocationChanged can offer it later and Writes can tell
  // whether it was changed.
  profile_.GetHostname(hostnameAtActivation_, kHostCapacity);
  if (guest_) {
    c.credentialsEnabled = false;
  } else {
    profile_.GetCredentials(c.userId, c.password, 21);
  }
  c.specialSiteEnabled = c.location == kSpecialSite;
  c.specialSite = c.specialSiteEnabled ? hostnameAtActivation_ : std::string();
  c.lockedEnabled = !guest_;

  std::string langId;
  profile_.GetLangId(langId, kLangIdCapacity);
  if (!langId.empty() && std::isdigit(static_cast<unsigned char>(langId[0]))) {
    c.languages = LanguageChoices(context.languagePackFiles, context.languageName);
    // There is no early exit: if several identifiers match, the last one is selected.
    for (std::size_t i = 0; i < c.languages.size(); ++i)
      if (SameIdentifier(c.languages[i].identifier, langId)) c.language = static_cast<int>(i);
  } else {
    c.languageEnabled = false;
  }

  newVersion_ = profile_.GetNewVersion();
  if (profile_.GetAutoUpdater() != 0) {
    c.disableRuleEnabled = false;
    const int rule = profile_.GetUpdateRule();
    // Rules run from 0 to 3; a stored 4 is shown as 0.
    c.updateRule = rule >= 0 && rule < kUpdateRules ? rule : 0;
    UpdateRuleChanged(c);
  } else {
    c.updateRule = 0;
    c.updateEnabled = false;
  }
  return c;
}

// Leaving the special site empties the field; coming back restores the host name read by Load, not
// what was typed since.
void GeneralPageLogic::LocationChanged(GeneralControls& c) const {
  c.specialSiteEnabled = c.location == kSpecialSite;
  c.specialSite = c.specialSiteEnabled ? hostnameAtActivation_ : std::string();
}

void GeneralPageLogic::UpdateRuleChanged(GeneralControls& c) const {
  // Both values date from the last Load, so the button does not follow later changes by itself.
  c.updateEnabled = idle_ && newVersion_ != 0;
}

ProfileWritePlan GeneralPageLogic::Writes(const GeneralControls& c) const {
  ProfileWritePlan plan;
  plan.Add("AUTO LOGIN", [v = c.askLogin ? 0 : 1](const Profile& p) { p.SetAutoLogin(v); });
  plan.Add("log-on start", [v = c.runAtStartup](const Profile& p) {
    v ? p.SetRunAtStartup() : p.ClearRunAtStartup();
  });
  plan.Add("ASK PASSWORD", [v = c.askPassword](const Profile& p) { p.SetAskPassword(v); });
  plan.Add("ICON HIDE", [v = c.iconHide](const Profile& p) { p.SetIconHide(v); });
  plan.Add("TOP WINDOW", [v = c.topWindow](const Profile& p) { p.SetTopWindow(v); });
  plan.Add("SHOWLASTCALLINFO", [v = c.showLastCall](const Profile& p) { p.SetShowLastCallInfo(v); });
  // An empty or unchanged special site is not written, and neither is one while another location
  // is selected; the stored host name then stays.
  if (c.location == kSpecialSite && !c.specialSite.empty() &&
      c.specialSite != hostnameAtActivation_)
    plan.Add("HOSTNAME", [v = c.specialSite](const Profile& p) { p.SetHostname(v); });
  plan.Add("LOCATION", [v = c.location](const Profile& p) { p.SetLocation(v); });
  if (!guest_)
    plan.Add("USERNAME PASSWORD", [u = c.userId, w = c.password](const Profile& p) {
      p.SetCredentials(u, w);
    });
  // With no language selected the index is -1, and the stored identifier stays.
  if (c.language >= 0 && c.language < static_cast<int>(c.languages.size()))
    plan.Add("LANGID", [v = c.languages[static_cast<std::size_t>(c.language)].identifier](
                           const Profile& p) { p.SetLangId(v); });
  plan.Add("UPDATE RULE", [v = c.updateRule](const Profile& p) { p.SetUpdateRule(v); });
  // Follows from the rule alone: 0 switches automatic update off, 1 to 3 switch it on.
  plan.Add("AUTO UPDATER", [v = c.updateRule != 0](const Profile& p) { p.SetAutoUpdater(v); });
  return plan;
}

ProfileWritePlan GeneralPageLogic::UpdateNowWrites(const GeneralControls& c) const {
  // The page's ordinary writes come first, so edits not yet applied are stored as well.
  ProfileWritePlan plan = Writes(c);
  plan.Add("NEWVERSION", [](const Profile& p) { p.SetNewVersion(kUpdateNowVersion); });
  return plan;
}

bool GeneralPageLogic::NeedsPassword(LockedBox box, bool nowTicked) {
  // Ticking the startup box needs the password, while for the other two unticking does.
  return box == LockedBox::RunAtStartup ? nowTicked : !nowTicked;
}

LockedChange GeneralPageLogic::JudgePassword(const std::optional<std::string>& typed,
                                             bool accepted) {
  if (!typed) return LockedChange::PutBack;
  return accepted ? LockedChange::Keep : LockedChange::PutBackRefused;
}

}  // namespace qv
