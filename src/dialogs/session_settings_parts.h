// session_settings_parts.h  the settings sheet's parts for one signed-in session: the facts come
// from the voice engine, its service client and the account pages. The main window adds its
// own (messages, topmost, its lists) when it builds the sheet.
#pragma once

#include "dialogs/settings_page_parts.h"

namespace qv {

class AccountPages;
class LanguagePackManager;
class VoiceEngine;

// `languages` names the languages of the General page (none: by their identifiers).
SettingsPageParts SessionSettingsParts(VoiceEngine& voice, const Profile& profile,
                                       MessageBoxes& boxes, AccountPages& pages,
                                       const LanguagePackManager* languages);

// The password prompt of the guarded settings: the typed text, none when cancelled.
std::optional<std::string> AskSettingsPassword(QWidget* parent);

}  // namespace qv
