// seed_file.cpp  a small INI reader; sections may repeat and keep their order.
#include "seed_file.h"

#include <fstream>
#include <sstream>

namespace qvdemo {
namespace {

// Reads INI text line by line into sections that hold their pairs in file order. ReadSeedFile
// loads the file and passes its text to ParseSeedText, which adds each pair to the section opened
// last, so a header must come before any value. Parsing stops at the first bad line, and sections
// read before it stay in the caller's vector.
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

// The first match wins, so a key repeated within a section keeps its later values in the list but
// not in this answer.
std::string SeedSection::Get(const std::string& key, const std::string& fallback) const {
  for (const auto& [k, v] : values) {
    if (k == key) return v;
  }
  return fallback;
}

bool SeedSection::Has(const std::string& key) const {
  for (const auto& entry : values) {
    if (entry.first == key) return true;
  }
  return false;
}

bool ParseSeedText(const std::string& text, const std::string& origin,
                   std::vector<SeedSection>& sections, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    std::string line = Trim(raw);
    // Only a leading '#' or ';' marks a comment; "a = b # c" keeps "b # c" as its value.
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // Gives a prefix such as "demo.ini:12: ", read from the counter at the moment of the error.
    auto where = [&] { return origin + ":" + std::to_string(lineNumber) + ": "; };
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) {
        error = where() + "a section header needs a name in brackets";
        return false;
      }
      sections.push_back({Trim(line.substr(1, line.size() - 2)), lineNumber, {}});
      continue;
    }
    // Splits at the first '=', so "url = a=b" gives the value "a=b".
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      error = where() + "expected \"key = value\"";
      return false;
    }
    if (sections.empty()) {
      error = where() + "a value before the first section";
      return false;
    }
    std::string key = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (key.empty()) {
      error = where() + "empty key";
      return false;
    }
    if (value.find_first_of("<>&") != std::string::npos) {
      error = where() + "values may not hold '<', '>' or '&'";
      return false;
    }
    sections.back().values.emplace_back(key, value);
  }
  return true;
}

bool ReadSeedFile(const std::string& path, std::vector<SeedSection>& sections,
                  std::string& error) {
  // Binary mode passes carriage returns through; Trim removes them from the line ends.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open seed file " + path;
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseSeedText(text.str(), path, sections, error);
}

}  // namespace qvdemo
