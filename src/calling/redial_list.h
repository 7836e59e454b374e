// redial_list.h  the last dialled numbers, kept across runs in "data/redial.dat".
#pragma once

#include <string>
#include <vector>

#include "calling/dial_number.h"

namespace qv {

class Profile;

// Relative to the working folder; the "data" folder is never created here.
inline constexpr const char* kRedialFilePath = "data/redial.dat";
// "REDIAL COUNT" is kept to this range whatever the store holds.
inline constexpr int kMaxRedialCount = 20;

// Oldest entry first. Bounded by "REDIAL COUNT" on every addition; the file holds one
// "prefix country-code number" line per entry, "#" standing for an empty field.
//
// One list per process, kept over sign-outs: the file is read once, and a list that was not
// read (a guest dialled first, or the file could not be read) is never saved, so the stored
// numbers are not lost.
class RedialList {
 public:
  explicit RedialList(const Profile& profile, std::string filePath = kRedialFilePath);

  // The first time: reads the file (unless "CLEAR REDIAL" is set) and hands back the last
  // entry read through `current`; numbers dialled before stay the newest, and the newest
  // of them is handed back instead. Lines that are comments, short of a field, or too long
  // for a field are skipped. Later: hands back the newest entry, when there is one.
  void LoadRedialList(DialNumber& current);
  // Rewrites the file from the list once it was loaded; failures leave only a trace line.
  void SaveRedialList() const;
  bool loaded() const { return loaded_; }
  // Records a dialled number as the newest entry, drops an older entry with the same
  // national number and the oldest beyond "REDIAL COUNT", saves, and remembers its
  // country code in "COUNTRY CODE".
  void AddToRedialList(const DialNumber& number);
  // After the Dialing page was applied: keeps the entries whose display form is among
  // `shownRows`, drops the oldest beyond "REDIAL COUNT", saves.
  void ApplyShownRows(const std::vector<std::string>& shownRows);

  const std::vector<DialNumber>& Entries() const { return entries_; }

 private:
  int RedialCount() const;
  void DropOldestBeyond(int count);
  // The addition's rules, without saving.
  void Insert(const DialNumber& number);

  const Profile& profile_;
  std::string filePath_;
  std::vector<DialNumber> entries_;
  bool loaded_ = false;
};

}  // namespace qv
