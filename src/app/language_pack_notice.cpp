// language_pack_notice.cpp  an installer tells the main window that a language pack arrived.
#include "app/main_window_controller.h"

#include "base/string_table.h"
#include "packs/language_pack_manager.h"
#include "platform/message_box.h"
#include "settings/profile.h"

namespace qv {
namespace {

constexpr int kProgramNameString = 3;
constexpr int kLanguageInstalledString = 137;

}  // namespace

void MainWindowController::LanguagePackInstalled(const std::string& fileName) {
  // A name, not a path: anything with a folder in it names no pack of ours.
  if (fileName.find('/') != std::string::npos) return;
  const std::string identifier = LanguageIdFromTitle(fileName.substr(0, fileName.find('.')));
  if (identifier.empty()) return;
  if (IsIdle() && parts_.boxes.Show(LoadString(kLanguageInstalledString),
                                    LoadString(kProgramNameString), MessageBoxButtons::YesNo,
                                    MessageBoxIcon::Question) == MessageBoxAnswer::Yes) {
    parts_.profile.SetLangId(identifier);
    if (languages_) languages_->ScanLanguagePacks();
    Restart();
    return;
  }
  if (languages_) languages_->ScanLanguagePacks();
}

}  // namespace qv
