// string_table.h  every user-visible text, looked up by its fixed number.
#pragma once

#include <functional>
#include <string>

namespace qv {

// The text of string `id` in the current language; empty when there is none.
std::string LoadString(int id);

// The built-in (English) text, ignoring any language pack; nullptr when unknown.
const char* BuiltInString(int id);

// A language pack replaces texts through this hook; it returns false to fall back.
using StringOverride = std::function<bool(int id, std::string& text)>;
void SetStringOverride(StringOverride hook);

}  // namespace qv
