// icu_language_names.cpp  the system's language database: ICU knows the locale behind each
// Windows-style language identifier and names it in the user's own language.
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <QString>

#include "packs/language_pack_manager.h"

namespace qv {

std::optional<std::string> IcuLanguageName(const std::string& identifier) {
  bool ok = false;
  const uint lcid = QString::fromStdString(identifier).toUInt(&ok, 16);
  if (!ok || identifier.size() != 4) return std::nullopt;
  char locale[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uloc_getLocaleForLCID(lcid, locale, sizeof locale, &status);
  if (U_FAILURE(status) || length <= 0) return std::nullopt;
  UChar name[261] = {};
  status = U_ZERO_ERROR;
  const int32_t nameLength = uloc_getDisplayName(locale, uloc_getDefault(), name, 260, &status);
  if (U_FAILURE(status) || nameLength <= 0) return std::nullopt;
  return QString::fromUtf16(name, std::min<int32_t>(nameLength, 260)).toStdString();
}

}  // namespace qv
