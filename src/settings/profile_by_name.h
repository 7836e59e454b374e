// profile_by_name.h  profile values reached by their stored names, for set-up tools and
// scripts that configure an installation (the program itself uses the named accessors).
#pragma once

#include <string>

#include "settings/profile.h"

namespace qv {

enum class NamedValueResult { Done, UnknownName, NotANumber, StoreRefused };

// Numbers take a decimal text (optionally negative); texts are stored as given.
NamedValueResult SetProfileValueByName(const Profile& profile, const std::string& name,
                                       const std::string& value);
// The stored value or the default, as text; UnknownName for a name not in the tables.
NamedValueResult GetProfileValueByName(const Profile& profile, const std::string& name,
                                       std::string& value);

}  // namespace qv
