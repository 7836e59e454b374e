// skin_catalogue.h  the installed skin packages, the current one, and switching between them.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/credential_protection.h"
#include "settings/profile.h"
#include "settings/profile_store.h"
#include "skin/skin_source.h"

namespace qv {

struct SkinRecord {
  int index = 0;
  std::string title;  // the file name without folder and ".qvz"
  std::string path;   // folder, '/', file name, relative to the working folder
  std::array<std::string, 6> information;  // filled by the skin preview
};

// Only the first characters of a title are kept in the profile and compared with it.
inline constexpr std::size_t kSkinTitleSignificant = 20;

// Used on the UI thread only. The saved choice is the profile value "SKIN".
class SkinCatalogue {
 public:
  // `folder` holds the packages ("image" in the running program).
  explicit SkinCatalogue(ProfileStore store, std::string folder = "image");
  SkinCatalogue(const SkinCatalogue&) = delete;
  SkinCatalogue& operator=(const SkinCatalogue&) = delete;

  // The current package's path; scans first when nothing was scanned yet.
  std::optional<std::string> GetCurrentSkinPath();
  // Forgets every record and scans again. 0 when no package exists ("A6").
  int Rescan();

  int Count();
  int CurrentIndex();
  // The record at `index`; nullptr outside the list.
  SkinRecord* Record(int index);

  // Makes the first record of that title (letter case ignored) current, saves it and
  // asks the main window to rebuild. 0 and no change when there is none.
  int SelectSkin(std::string_view title);
  // Points the current record at a sibling package file for this run only (the saved
  // choice stays) and asks for a rebuild. 0 and no change when the file is missing or
  // `fileName` is not a plain file name.
  int SwapSkinFile(std::string_view fileName);

  // The current record's title and path; none without a current record.
  std::optional<SkinSource> CurrentSource();
  // Makes the record of that title current again, pointed at that path, and saves its
  // title, without asking for a rebuild (the caller is rebuilding). 0 when no record has
  // the title any more.
  int ReturnTo(const SkinSource& source);
  // Forgets the records, the current one and any swapped path: the next use scans again
  // and starts from the saved choice.
  void Forget();

 private:
  int Scan();
  void EnsureScanned();
  void SkinChanged();

  ProfileStore store_;
  CredentialProtection protection_;
  Profile profile_;
  std::string folder_;
  std::vector<SkinRecord> records_;
  int current_ = -1;
  bool scanned_ = false;
};

// The process-wide catalogue. Created on first use over this system's profile store and
// the "image" folder, unless one was installed; destroyed with the main window.
SkinCatalogue& ProcessSkinCatalogue();
void InstallSkinCatalogue(std::unique_ptr<SkinCatalogue> catalogue);
void DestroySkinCatalogue();
// The main window has ended: the next one starts from the saved skin, not a swapped one.
void ForgetSkinCatalogue();
// What every skin loader asks: the current package's path, or none.
std::optional<std::string> GetCurrentSkinPath();

}  // namespace qv
