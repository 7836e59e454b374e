// language_pack_manager.cpp  the listing is real; loading comes with the packs themselves.
#include "packs/language_pack_manager.h"

#include <QDir>

namespace qv {

void LanguagePackManager::ListInstalledPacks() {
  installed_.clear();
  const QStringList files = QDir("language").entryList({"res*.so"}, QDir::Files, QDir::Name);
  for (const QString& file : files) installed_.push_back(file.toStdString());
}

void LanguagePackManager::LoadSelectedPack() {}

void LanguagePackManager::UnloadCurrentPack() {}

}  // namespace qv
