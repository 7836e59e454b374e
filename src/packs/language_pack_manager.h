// language_pack_manager.h  the installed language packs and the one whose texts are in use.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLibrary;
class QTranslator;

namespace qv {

class Profile;
class MessageBoxes;

struct LanguageEntry {
  std::string identifier;   // four hex digits; empty for a file not named "res<id>"
  std::string displayName;  // for the General page's language list
  std::string fileTitle;    // file name without folder and type; empty for the built-in entry
};

// The language database: the raw name stored for an identifier, if it has one.
using LanguageDatabase = std::function<std::optional<std::string>(const std::string& identifier)>;

// The database of this system: ICU's locale for the identifier and that locale's name.
std::optional<std::string> IcuLanguageName(const std::string& identifier);

// The identifier a pack's file title names ("res" in any letter case and four characters),
// or empty.
std::string LanguageIdFromTitle(const std::string& title);

inline constexpr const char* kBuiltInLanguage = "0409";
inline constexpr const char* kRequiredResourceVersion = "quorvin resource v4.6";

class LanguagePackManager {
 public:
  LanguagePackManager(const Profile& profile, MessageBoxes& boxes,
                      LanguageDatabase database = IcuLanguageName,
                      std::string folder = "language");
  ~LanguagePackManager();
  LanguagePackManager(const LanguagePackManager&) = delete;
  LanguagePackManager& operator=(const LanguagePackManager&) = delete;

  void ScanLanguagePacks();
  // Makes the pack named by "LANGID" the source of every text; English when it fails.
  void LoadLanguagePack();
  void UnloadLanguagePack();

  // Runs after every load, failed or not: the widgets take the fonts of the language then.
  void SetLanguageApplied(std::function<void()> applied) { applied_ = std::move(applied); }

  std::string LanguageDisplayName(const std::string& identifier) const;
  int FontCharset() const;

  const std::vector<LanguageEntry>& packs() const { return packs_; }
  // The pack library in use, or null for the built-in texts.
  bool packLoaded() const { return library_ != nullptr; }

 private:
  std::string PackPath(const std::string& langId) const;
  void UseBuiltIn();
  void LoadPackNamedByProfile();

  const Profile& profile_;
  MessageBoxes& boxes_;
  LanguageDatabase database_;
  std::string folder_;
  std::vector<LanguageEntry> packs_;
  std::unique_ptr<QLibrary> library_;
  std::unique_ptr<QTranslator> translator_;
  std::function<void()> applied_;
};

}  // namespace qv
