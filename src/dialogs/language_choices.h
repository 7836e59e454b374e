// language_choices.h  the languages the General page offers: the built-in English first, then
// every installed pack whose file name carries a language identifier ("res040a.so").
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

struct LanguageChoice {
  std::string identifier;  // four hexadecimal digits, "040a"
  std::string displayName;
};

// The language pack manager's name for an identifier (empty when it has none).
using LanguageNamer = std::function<std::string(const std::string& identifier)>;

// `packFiles` are file names in the language folder; packs without an identifier are left out.
// A language `name` has no name for is shown by its identifier.
std::vector<LanguageChoice> LanguageChoices(const std::vector<std::string>& packFiles,
                                            const LanguageNamer& name);

}  // namespace qv
