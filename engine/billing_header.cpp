// billing_header.cpp  reads the billing header field by field.
#include "billing_header.h"

#include <charconv>
#include <cstring>

namespace qv::engine {
namespace {

// Splits a billing header into name=value fields and collects the known ones. ParseBillingHeader
// finds each name, then ReadValue takes the value and shortens the shared `rest` view past the
// next separator, so each round starts at a new field and the loop ends when only blanks remain.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Reads a value from the front of `rest` and consumes it with its ";".
std::string ReadValue(std::string_view& rest) {
  std::string value;
  rest = TrimBlanks(rest);
  if (!rest.empty() && rest.front() == '"') {
    std::size_t i = 1;
    for (; i < rest.size() && rest[i] != '"'; ++i) {
      // A backslash makes the next character literal, so "a\"b" yields a"b and the escaped quote
      // does not end the text.
      if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
      value.push_back(rest[i]);
    }
    // Without a closing quote the text runs to the end of the header, semicolons included.
    rest.remove_prefix(i < rest.size() ? i + 1 : i);
    // Anything between the closing quote and the next semicolon is dropped.
    std::size_t semicolon = rest.find(';');
    rest.remove_prefix(semicolon == std::string_view::npos ? rest.size() : semicolon + 1);
    return value;
  }
  std::size_t semicolon = rest.find(';');
  value = std::string(TrimBlanks(rest.substr(0, semicolon)));
  rest.remove_prefix(semicolon == std::string_view::npos ? rest.size() : semicolon + 1);
  return value;
}

// A decimal number that fits 32 bits, else 0.
std::uint32_t ReadNumber(const std::string& text) {
  std::uint32_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be digits: "60s" stops early and gives 0, as do an empty text and
  // 4294967296.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return number;
}

}  // namespace

std::optional<BillingInfo> ParseBillingHeader(std::string_view value) {
  BillingInfo info;
  bool known = false;
  std::string_view rest = value;
  while (!TrimBlanks(rest).empty()) {
    rest = TrimBlanks(rest);
    std::size_t equals = rest.find('=');
    std::size_t semicolon = rest.find(';');
    // The equals sign must belong to this field. In "flag;left=60" the semicolon at 4 precedes the
    // equals sign at 9, so only "flag;" is skipped.
    if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
      // A field without a value: skip it.
      rest.remove_prefix(semicolon == std::string_view::npos ? rest.size() : semicolon + 1);
      continue;
    }
    std::string_view name = TrimBlanks(rest.substr(0, equals));
    rest.remove_prefix(equals + 1);
    std::string field = ReadValue(rest);
    // A recognised name counts even when its number is unreadable and becomes 0. Names are
    // case-sensitive, and a repeated field overwrites the earlier one.
    if (name == "left") info.secondsLeft = ReadNumber(field), known = true;
    else if (name == "product") info.product = ReadNumber(field), known = true;
    else if (name == "rate") info.rate = ReadNumber(field), known = true;
    else if (name == "route") info.route = ReadNumber(field), known = true;
    else if (name == "orig") info.origination = field, known = true;
    else if (name == "dest") info.destination = field, known = true;
  }
  if (!known) return std::nullopt;
  return info;
}

void CopyText(const std::string& text, char* out, std::size_t capacity) {
  if (!out || capacity == 0) return;
  // One byte is reserved for the terminator: "Demo" with capacity 4 becomes "Dem".
  std::size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

}  // namespace qv::engine
