// language_choices.cpp  identifiers from "res%s" file titles of exactly seven characters; the
// names are the pack manager's, so the page and the manager never disagree.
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

LanguageChoice Choice(const std::string& identifier, const LanguageNamer& name) {
  std::string shown = name ? name(identifier) : std::string();
  // A list row without a name could not be chosen knowingly.
  if (shown.empty()) shown = identifier;
  return {identifier, shown};
}

}  // namespace

std::vector<LanguageChoice> LanguageChoices(const std::vector<std::string>& packFiles,
                                            const LanguageNamer& name) {
  std::vector<LanguageChoice> choices{Choice(kBuiltInLanguage, name)};
  for (const std::string& file : packFiles) {
    const std::string id = IdentifierOf(file);
    if (id.empty()) continue;
    const bool listed = std::any_of(choices.begin(), choices.end(), [&](const LanguageChoice& c) {
      return Lower(c.identifier) == Lower(id);
    });
    if (!listed) choices.push_back(Choice(id, name));
  }
  return choices;
}

}  // namespace qv
