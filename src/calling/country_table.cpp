// country_table.cpp  the ordered, name-unique country table.
#include "calling/country_table.h"

#include <algorithm>

#include "base/trace_log.h"
#include "base/utf8_cut.h"
#include "calling/country_table_source.h"
#include "settings/profile.h"

namespace qv {
namespace {

constexpr std::size_t kLangIdCapacity = 11;

// True when `a` stands before `b`.
bool Before(const CountryEntry& a, const CountryEntry& b) {
  // Exactly one of the two being the first country decides the order; otherwise the names do.
  // Insert's binary search relies on this same order for every entry.
  bool aFirst = a.identifier == kFirstCountryIdentifier;
  bool bFirst = b.identifier == kFirstCountryIdentifier;
  if (aFirst != bFirst) return aFirst;
  // std::string compares as unsigned bytes, which is the order wanted here.
  return a.name < b.name;
}

}  // namespace

bool CountryTable::Insert(CountryEntry entry) {
  if (entry.callingCode == 0 || entry.identifier.empty() ||
      entry.identifier.size() > kCountryIdentifierCapacity) {
    return false;
  }
  // The cut comes before the duplicate test, so two long names that agree after cutting count as
  // the same name.
  CutUtf8(entry.name, kCountryNameCapacity);
  if (entry.name.empty()) return false;
  bool taken = std::any_of(entries_.begin(), entries_.end(),
                           [&](const CountryEntry& e) { return e.name == entry.name; });
  if (taken) return false;
  // std::move is only a cast here: `entry` is still whole while upper_bound reads it, and is
  // emptied only inside insert.
  entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), entry, Before),
                  std::move(entry));
  return true;
}

void LoadCountryTable(CountryTable& table, const CountryReader& read) {
  if (!table.Empty()) return;
  try {
    // The reader returns its whole list first. If it throws, the table stays empty and the next
    // call tries again.
    for (CountryEntry& entry : read()) table.Insert(std::move(entry));
  } catch (...) {
    TraceLog(kTraceInfo, "exception in country table");
  }
}

CountryTable& ProcessCountryTable() {
  static CountryTable table;
  return table;
}

void LoadCountryTable(const Profile& profile) {
  CountryTable& table = ProcessCountryTable();
  // Tested before the profile is read. The first successful fill therefore fixes the language of
  // the names, and a later change of LANGID has no effect on this table.
  if (!table.Empty()) return;
  std::string langId;
  profile.GetLangId(langId, kLangIdCapacity);
  LoadCountryTable(table, [&] { return ReadSystemCountries(langId); });
}

std::string CountryRowText(const CountryEntry& entry) {
  return entry.name + "  " + std::to_string(entry.callingCode);
}

std::optional<std::string> CountryCodeFromRow(const std::string& row) {
  // Searching from the end finds the blank just before the code: "South Africa  27" gives "27".
  std::size_t blank = row.rfind(' ');
  if (blank == std::string::npos) return std::nullopt;
  return row.substr(blank + 1);
}

}  // namespace qv
