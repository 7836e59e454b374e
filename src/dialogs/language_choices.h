// language_choices.h  the languages the General page offers: the built-in English first, then
// every installed pack whose file name carries a language identifier ("res040a.so").
#pragma once

#include <string>
#include <vector>

namespace qv {

struct LanguageChoice {
  std::string identifier;  // four hexadecimal digits, "040a"
  std::string displayName;
};

// The name shown for an identifier; the identifier itself for a language without a name here.
std::string LanguageDisplayName(const std::string& identifier);

// `packFiles` are file names in the language folder; packs without an identifier are left out.
std::vector<LanguageChoice> LanguageChoices(const std::vector<std::string>& packFiles);

}  // namespace qv
