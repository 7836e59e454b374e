// language_pack_manager.h  the installed language packs and the one in use.
#pragma once

#include <string>
#include <vector>

namespace qv {

// Lists "language/res*.so" packs. Loading a pack's texts into the string table arrives with
// the language pack work; until then the built-in English texts stay in use.
class LanguagePackManager {
 public:
  void ListInstalledPacks();
  void LoadSelectedPack();
  void UnloadCurrentPack();

  const std::vector<std::string>& installedPacks() const { return installed_; }

 private:
  std::vector<std::string> installed_;
};

}  // namespace qv
