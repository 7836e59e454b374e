// seed_file.h  the readable demo data: "[section]" headers and "key = value" lines.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qvdemo {

struct SeedSection {
  std::string name;
  int line = 0;  // of the header, for error messages
  std::vector<std::pair<std::string, std::string>> values;

  // The value of `key`, or `fallback` when the section has none.
  std::string Get(const std::string& key, const std::string& fallback = "") const;
  bool Has(const std::string& key) const;
};

// Reads the whole file. Lines beginning with '#' or ';' and blank lines are skipped; blanks
// around keys and values are dropped. Returns false with a message naming the line on any
// line that is neither a header nor "key = value", or on a value holding '<', '>' or '&'.
bool ReadSeedFile(const std::string& path, std::vector<SeedSection>& sections,
                  std::string& error);

// The same for a text already in memory (`origin` names it in messages).
bool ParseSeedText(const std::string& text, const std::string& origin,
                   std::vector<SeedSection>& sections, std::string& error);

}  // namespace qvdemo
