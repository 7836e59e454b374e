// language_choices.cpp  identifiers from "res%s" file titles of exactly seven characters.
#include "dialogs/language_choices.h"

#include <algorithm>
#include <cctype>

#include "packs/language_pack_manager.h"

namespace qv {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "res040a.so" gives "040a"; anything else nothing.
std::string IdentifierOf(const std::string& fileName) {
  return LanguageIdFromTitle(fileName.substr(0, fileName.find('.')));
}

}  // namespace

std::string LanguageDisplayName(const std::string& identifier) {
  const std::string id = Lower(identifier);
  if (id == "0409") return "English (United States)";
  if (id == "040a") return "Spanish (Traditional Sort)";
  if (id == "0804") return "Chinese (PRC)";
  if (id == "0411") return "Japanese";
  // A list row without a name could not be chosen knowingly.
  return identifier;
}

std::vector<LanguageChoice> LanguageChoices(const std::vector<std::string>& packFiles) {
  std::vector<LanguageChoice> choices{{kBuiltInLanguage, LanguageDisplayName(kBuiltInLanguage)}};
  for (const std::string& file : packFiles) {
    const std::string id = IdentifierOf(file);
    if (id.empty()) continue;
    const bool listed = std::any_of(choices.begin(), choices.end(), [&](const LanguageChoice& c) {
      return Lower(c.identifier) == Lower(id);
    });
    if (!listed) choices.push_back({id, LanguageDisplayName(id)});
  }
  return choices;
}

}  // namespace qv
