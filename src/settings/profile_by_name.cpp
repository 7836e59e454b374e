// profile_by_name.cpp  dispatch over the same tables that declare the accessors.
#include "settings/profile_by_name.h"

#include <charconv>

namespace qv {
namespace {

// Reads and writes settings by their stored names, by expanding the accessor tables into chains of
// name comparisons. A match calls the ordinary getter or setter, so scopes and defaults stay the
// same as in the program. Number texts must parse completely as an int: "-1" passes, while "",
// "+5", "12x" and out-of-range values are refused before the store is touched.
bool ParseNumber(const std::string& text, int& number) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, number);
  return !text.empty() && error == std::errc() && at == end;
}

}  // namespace

NamedValueResult SetProfileValueByName(const Profile& profile, const std::string& name,
                                       const std::string& value) {
// Names are compared exactly, including case. Protected credentials aren't in the tables, so
// "PASSWORD" ends as UnknownName.
#define QV_SET_NUMBER(Accessor, Name, Scope, Default)                             \
  if (name == Name) {                                                             \
    int number = 0;                                                               \
    if (!ParseNumber(value, number)) return NamedValueResult::NotANumber;         \
    return profile.Set##Accessor(number) ? NamedValueResult::Done                 \
                                         : NamedValueResult::StoreRefused;        \
  }
  QV_PROFILE_NUMBERS(QV_SET_NUMBER)
#undef QV_SET_NUMBER
#define QV_SET_TEXT(Accessor, Name, Scope, Default)                                       \
  if (name == Name)                                                                       \
    return profile.Set##Accessor(value) ? NamedValueResult::Done : NamedValueResult::StoreRefused;
  QV_PROFILE_TEXTS(QV_SET_TEXT)
#undef QV_SET_TEXT
  return NamedValueResult::UnknownName;
}

NamedValueResult GetProfileValueByName(const Profile& profile, const std::string& name,
                                       std::string& value) {
// Done means only that the name is known; a default looks the same as a stored value. An unknown
// name leaves value unchanged.
#define QV_GET_NUMBER(Accessor, Name, Scope, Default) \
  if (name == Name) {                                 \
    value = std::to_string(profile.Get##Accessor());  \
    return NamedValueResult::Done;                    \
  }
  QV_PROFILE_NUMBERS(QV_GET_NUMBER)
#undef QV_GET_NUMBER
#define QV_GET_TEXT(Accessor, Name, Scope, Default) \
  if (name == Name) {                               \
    profile.Get##Accessor(value);                   \
    return NamedValueResult::Done;                  \
  }
  QV_PROFILE_TEXTS(QV_GET_TEXT)
#undef QV_GET_TEXT
  return NamedValueResult::UnknownName;
}

}  // namespace qv
