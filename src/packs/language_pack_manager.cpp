// language_pack_manager.cpp  listing, naming and loading the language packs. A pack serves the
// string table through its exports and the widgets' texts through its Qt translation.
#include "packs/language_pack_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTranslator>

#include <cctype>

#include "base/font_charset.h"
#include "base/string_table.h"
#include "base/trace_log.h"
#include "packs/language_pack_exports.h"
#include "platform/message_box.h"
#include "settings/profile.h"

namespace qv {
namespace {

// Lists the pack files of one folder, names them by identifier, and makes one pack the source of
// the texts. Scanning only fills the list. Loading reads the identifier from the profile, drops
// the previous pack, checks the new library's version and only then hooks its exports into the
// string table and the application's translators. Both hooks point into the library's memory, so
// they are removed before the library is unloaded. A pack that cannot be loaded or has the wrong
// version leaves the built-in texts in use and resets the profile's identifier.
constexpr std::size_t kLangIdBuffer = 11;
constexpr std::size_t kDisplayNameBuffer = 260;
constexpr int kProgramNameString = 3;
constexpr int kWrongVersionString = 140;

// Names the system has even where its language database has none.
std::string FallbackName(const std::string& identifier) {
  if (identifier == "0409") return "English (United States)";
  if (identifier == "040a") return "Spanish (Traditional Sort)";
  if (identifier == "0804") return "Chinese (PRC)";
  if (identifier == "0411") return "Japanese";
  return "";
}

bool StartsWithResIgnoringCase(const std::string& title) {
  // The size test guards the three indexes, and the casts matter because tolower is undefined for
  // negative char values.
  return title.size() >= 3 && std::tolower(static_cast<unsigned char>(title[0])) == 'r' &&
         std::tolower(static_cast<unsigned char>(title[1])) == 'e' &&
         std::tolower(static_cast<unsigned char>(title[2])) == 's';
}

}  // namespace

std::string LanguageIdFromTitle(const std::string& title) {
  // Seven characters are "res" plus four more: "RES040a" gives "040a", while "res40a" is too short
  // and gives an empty identifier.
  if (title.size() != 7 || !StartsWithResIgnoringCase(title)) return "";
  return title.substr(3);
}

LanguagePackManager::LanguagePackManager(const Profile& profile, MessageBoxes& boxes,
                                         LanguageDatabase database, std::string folder)
    : profile_(profile), boxes_(boxes), database_(std::move(database)), folder_(std::move(folder)) {}

// The string override is set outside this object, so it has to be cleared here before it can call
// into an unloaded library.
LanguagePackManager::~LanguagePackManager() { UnloadLanguagePack(); }

std::string LanguagePackManager::LanguageDisplayName(const std::string& identifier) const {
  std::optional<std::string> value = database_ ? database_(identifier) : std::nullopt;
  if (!value) return FallbackName(identifier);
  if (value->size() > kDisplayNameBuffer) value->resize(kDisplayNameBuffer);
  // Only the part after the first semicolon is shown: "a;Japanese" gives "Japanese", and a name
  // without one is used whole.
  const std::size_t separator = value->find(';');
  return separator == std::string::npos ? *value : value->substr(separator + 1);
}

void LanguagePackManager::ScanLanguagePacks() {
  packs_.clear();
  // The built-in language is the first entry even when the folder is missing or holds no packs.
  packs_.push_back({kBuiltInLanguage, LanguageDisplayName(kBuiltInLanguage), ""});
  const QStringList files = QDir(QString::fromStdString(folder_)).entryList({"*.so"}, QDir::Files,
                                                                            QDir::Name);
  for (const QString& file : files) {
    LanguageEntry entry;
    // Only the last suffix is cut, so "my.pack.so" keeps the title "my.pack".
    entry.fileTitle = QFileInfo(file).completeBaseName().toStdString();
    entry.identifier = LanguageIdFromTitle(entry.fileTitle);
    // A file with another kind of title stays in the list, with identifier and display name empty.
    if (!entry.identifier.empty()) entry.displayName = LanguageDisplayName(entry.identifier);
    packs_.push_back(std::move(entry));
  }
}

std::string LanguagePackManager::PackPath(const std::string& langId) const {
  // The first character decides: "040a" becomes "language/res040a.so" with the default folder,
  // "custom" becomes "language/custom.so".
  const bool numbered = !langId.empty() && std::isdigit(static_cast<unsigned char>(langId[0]));
  return folder_ + "/" + (numbered ? "res" + langId : langId) + ".so";
}

void LanguagePackManager::UseBuiltIn() {
  SetStringOverride(nullptr);
  SetProgramFontCharset(kDefaultCharset);
}

void LanguagePackManager::LoadLanguagePack() {
  // Loading is a method of its own so that its early returns all come back here for the callback.
  LoadPackNamedByProfile();
  if (applied_) applied_();
}

void LanguagePackManager::LoadPackNamedByProfile() {
  std::string langId;
  profile_.GetLangId(langId, kLangIdBuffer);
  // Unloading comes before any check, so every failure below already has the built-in texts in
  // place.
  UnloadLanguagePack();
  if (langId == kBuiltInLanguage) return;

  const std::string path = PackPath(langId);
  auto library = std::make_unique<QLibrary>(QDir::current().absoluteFilePath(QString::fromStdString(path)));
  // Pack names are file names inside the folder, never paths of their own.
  if (langId.find('/') != std::string::npos || !library->load()) {
    TraceLog(kTraceError, "fail to load %s", path.c_str());
    profile_.SetLangId(kBuiltInLanguage);
    return;
  }
  auto version = reinterpret_cast<QvGetResourceVersion>(library->resolve(QV_EXPORT_RESOURCE_VERSION));
  if (!version) {
    library->unload();
    TraceLog(kTraceError, "invalid file %s", path.c_str());
    profile_.SetLangId(kBuiltInLanguage);
    return;
  }
  const char* packVersion = version();
  // The null test must come first, since a std::string cannot be built from a null pointer. The
  // whole text has to match.
  if (!packVersion || std::string(packVersion) != kRequiredResourceVersion) {
    library->unload();
    boxes_.Show(LoadString(kWrongVersionString), LoadString(kProgramNameString),
                MessageBoxButtons::Ok, MessageBoxIcon::Warning);
    profile_.SetLangId(kBuiltInLanguage);
    return;
  }

  if (auto text = reinterpret_cast<QvGetResourceString>(library->resolve(QV_EXPORT_RESOURCE_STRING))) {
    // The lambda holds a bare function pointer into the library and is valid only while that stays
    // loaded. The text is copied out, and a null leaves the output untouched.
    SetStringOverride([text](int id, std::string& out) {
      const char* translated = text(id);
      if (!translated) return false;
      out = translated;
      return true;
    });
  }
  auto translation =
      reinterpret_cast<QvGetResourceTranslation>(library->resolve(QV_EXPORT_RESOURCE_TRANSLATION));
  unsigned long size = 0;
  const unsigned char* data = translation ? translation(&size) : nullptr;
  // Size stays 0 when the export is absent, and installing a translator needs an application
  // object.
  if (data && size > 0 && QCoreApplication::instance()) {
    auto translator = std::make_unique<QTranslator>();
    // QTranslator reads this data in place without copying it. If loading or installing fails, the
    // translator is freed but the pack's strings stay in use.
    if (translator->load(data, static_cast<int>(size)) &&
        QCoreApplication::installTranslator(translator.get()))
      translator_ = std::move(translator);
    else
      TraceLog(kTraceError, "invalid translation in %s", path.c_str());
  }
  library_ = std::move(library);
  SetProgramFontCharset(FontCharset());
  TraceLog(kTraceInfo, "language pack %s", path.c_str());
}

void LanguagePackManager::UnloadLanguagePack() {
  // Nothing may point into the library when it goes.
  UseBuiltIn();
  // The translator goes before the library whose data it reads. With no pack loaded both pointers
  // are null, so repeated calls are fine.
  if (translator_) {
    if (QCoreApplication::instance()) QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
  }
  if (library_) {
    library_->unload();
    library_.reset();
  }
}

int LanguagePackManager::FontCharset() const {
  std::string langId;
  profile_.GetLangId(langId, kLangIdBuffer);
  return langId == "0411" ? kShiftJisCharset : kDefaultCharset;
}

}  // namespace qv
