// country_table.h  the countries of the country drop-down: name and calling code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

class Profile;

inline constexpr std::size_t kCountryIdentifierCapacity = 7;
inline constexpr std::size_t kCountryNameCapacity = 64;  // bytes
// This country always stands first.
inline constexpr const char* kFirstCountryIdentifier = "1";

struct CountryEntry {
  std::string identifier;  // decimal text
  std::uint32_t callingCode = 0;
  std::string name;
};

// Ordered: identifier "1" first, then by name in byte order (upper case before lower).
// Names are unique: a later entry with a name already present is dropped.
class CountryTable {
 public:
  // False when the entry is refused: calling code 0, empty name, an identifier that is
  // empty or longer than 7 characters, or a name already present. A name longer than
  // 64 bytes is cut at a character boundary.
  bool Insert(CountryEntry entry);

  const std::vector<CountryEntry>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }

 private:
  std::vector<CountryEntry> entries_;
};

// The countries as a source hands them over, in reading order.
using CountryReader = std::function<std::vector<CountryEntry>()>;

// Fills `table` from `read` the first time; once it holds entries, returns at once.
void LoadCountryTable(CountryTable& table, const CountryReader& read);

// The process-wide table of the country drop-down.
CountryTable& ProcessCountryTable();
// Fills the process-wide table once, with names in the language of "LANGID".
void LoadCountryTable(const Profile& profile);

// The drop-down row: name, two blanks, calling code ("%s  %d").
std::string CountryRowText(const CountryEntry& entry);
// The country code a chosen row stands for: the text after its last blank (names may hold
// blanks themselves). None when the row has no blank: such a choice sends nothing.
std::optional<std::string> CountryCodeFromRow(const std::string& row);

}  // namespace qv
