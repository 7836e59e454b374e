// skin_catalogue.cpp  folder scan, the saved choice, and the rebuild message.
#include "skin/skin_catalogue.h"

#include <QDir>
#include <QFileInfo>

#include "base/last_error_code.h"
#include "base/trace_log.h"
#include "base/utf8_cut.h"
#include "platform/window_messages.h"
#include "skin/ascii_text.h"

namespace qv {
namespace {

constexpr std::string_view kPackageExtension = ".qvz";

std::unique_ptr<SkinCatalogue> g_catalogue;

std::string Significant(std::string_view title) {
  return Utf8Prefix(title, kSkinTitleSignificant);
}

// A skin-switch element names a sibling file; anything that could leave the folder is
// refused, since the name comes from the package.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

SkinCatalogue::SkinCatalogue(ProfileStore store, std::string folder)
    : store_(std::move(store)),
      protection_(CredentialProtection::Unavailable()),  // "SKIN" is stored in the clear
      profile_(store_, protection_),
      folder_(std::move(folder)) {}

void SkinCatalogue::EnsureScanned() {
  if (!scanned_) Scan();
}

int SkinCatalogue::Rescan() { return Scan(); }

int SkinCatalogue::Scan() {
  scanned_ = true;
  records_.clear();
  current_ = -1;

  std::string saved;
  profile_.GetSkin(saved, kSkinTitleSignificant + 1);

  // Sorted by name, as the platform's folder search returns them; directories are left out.
  const QStringList names =
      QDir(QString::fromLocal8Bit(folder_))
          .entryList({QStringLiteral("*.qvz")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    const std::string fileName = name.toLocal8Bit().toStdString();
    SkinRecord record;
    record.index = static_cast<int>(records_.size());
    record.title = fileName.substr(0, fileName.size() - kPackageExtension.size());
    record.path = folder_ + "/" + fileName;
    if (current_ < 0 && EqualsIgnoringCase(Significant(record.title), saved))
      current_ = record.index;
    records_.push_back(std::move(record));
  }

  if (current_ >= 0) return 1;
  if (records_.empty()) {
    TraceLog(kTraceError, "no skin");
    SetLastErrorCode("A6");
    return 0;
  }
  current_ = 0;
  profile_.SetSkin(Significant(records_[0].title));
  TraceLog(kTraceError, "fail to find current skin, so use first skin");
  return 1;
}

std::optional<std::string> SkinCatalogue::GetCurrentSkinPath() {
  EnsureScanned();
  if (current_ < 0 || current_ >= static_cast<int>(records_.size())) return std::nullopt;
  return records_[static_cast<std::size_t>(current_)].path;
}

int SkinCatalogue::Count() {
  EnsureScanned();
  return static_cast<int>(records_.size());
}

int SkinCatalogue::CurrentIndex() {
  EnsureScanned();
  return current_;
}

SkinRecord* SkinCatalogue::Record(int index) {
  EnsureScanned();
  if (index < 0 || index >= static_cast<int>(records_.size())) return nullptr;
  return &records_[static_cast<std::size_t>(index)];
}

int SkinCatalogue::SelectSkin(std::string_view title) {
  EnsureScanned();
  for (const SkinRecord& record : records_) {
    if (!EqualsIgnoringCase(record.title, title)) continue;
    current_ = record.index;
    profile_.SetSkin(Significant(record.title));
    SkinChanged();  // also when it was current already: the window is rebuilt
    return 1;
  }
  const std::string printable(title);
  TraceLog(kTraceError, "fail to find skin(%s), so use current skin", printable.c_str());
  return 0;
}

int SkinCatalogue::SwapSkinFile(std::string_view fileName) {
  EnsureScanned();
  if (current_ < 0 || !IsPlainFileName(fileName)) return 0;
  SkinRecord& record = records_[static_cast<std::size_t>(current_)];
  const std::size_t slash = record.path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : record.path.substr(0, slash + 1);
  const std::string sibling = folder + std::string(fileName);
  if (!QFileInfo(QString::fromLocal8Bit(sibling)).isFile()) return 0;
  record.path = sibling;  // title, index and the saved choice stay
  SkinChanged();
  return 1;
}

std::optional<SkinSource> SkinCatalogue::CurrentSource() {
  EnsureScanned();
  if (current_ < 0 || current_ >= static_cast<int>(records_.size())) return std::nullopt;
  const SkinRecord& record = records_[static_cast<std::size_t>(current_)];
  return SkinSource{record.title, record.path};
}

int SkinCatalogue::ReturnTo(const SkinSource& source) {
  EnsureScanned();
  for (SkinRecord& record : records_) {
    if (record.title != source.title) continue;
    current_ = record.index;
    record.path = source.path;
    profile_.SetSkin(Significant(record.title));
    return 1;
  }
  return 0;
}

void SkinCatalogue::Forget() {
  records_.clear();
  current_ = -1;
  scanned_ = false;
}

// Posted, not sent: the click that asked for the switch comes from an element of the very
// skin the rebuild destroys, so the rebuild must wait until that element has returned.
void SkinCatalogue::SkinChanged() { PostToMainWindow(kMsgSkinChanged, 0, 0); }

SkinCatalogue& ProcessSkinCatalogue() {
  if (!g_catalogue) g_catalogue = std::make_unique<SkinCatalogue>(ProfileStore::ForThisSystem());
  return *g_catalogue;
}

void InstallSkinCatalogue(std::unique_ptr<SkinCatalogue> catalogue) {
  g_catalogue = std::move(catalogue);
}

void DestroySkinCatalogue() { g_catalogue.reset(); }

void ForgetSkinCatalogue() {
  if (g_catalogue) g_catalogue->Forget();
}

std::optional<std::string> GetCurrentSkinPath() {
  return ProcessSkinCatalogue().GetCurrentSkinPath();
}

}  // namespace qv
