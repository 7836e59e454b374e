// string_table.cpp  the built-in English texts; a language pack may replace any of them.
#include "base/string_table.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace qv {
namespace {

// Finds a text by number, asking the installed hook first and then searching the built-in table.
// One lock covers both replacing the hook and running it.
struct StringEntry {
  int id;
  const char* text;
};

// Sorted by id.
constexpr StringEntry kStrings[] = {
#include "base/string_table_en.inc"
};

std::mutex g_overrideLock;
StringOverride g_override;

}  // namespace

const char* BuiltInString(int id) {
  // The search stops at the first id not below the wanted one, so a gap in the numbers needs the
  // equality test below.
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const StringEntry& e, int wanted) { return e.id < wanted; });
  return (it != std::end(kStrings) && it->id == id) ? it->text : nullptr;
}

std::string LoadString(int id) {
  {
    std::lock_guard guard(g_overrideLock);
    std::string text;
    // The hook runs with the lock held, so it must not call LoadString() or SetStringOverride()
    // itself.
    if (g_override && g_override(id, text)) return text;
  }
  const char* builtIn = BuiltInString(id);
  return builtIn ? builtIn : "";
}

void SetStringOverride(StringOverride hook) {
  std::lock_guard guard(g_overrideLock);
  g_override = std::move(hook);
}

}  // namespace qv
