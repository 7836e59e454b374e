// request_target.cpp  our own query reader: the server library's map would lose the order.
#include "request_target.h"

namespace qvdemo {
namespace {

// Splits a request target at its first '?' and decodes both sides. The query is cut at '&' and '='
// before PercentDecode runs, so "%26" inside a value stays part of that value. Fields keep their
// order and their duplicates, and FieldValue returns the first match.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void DropTrailingLineBreaks(std::string& text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
}

}  // namespace

std::string PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the '%', so "%4" at the end is kept as it is. Decoded output is
    // not read again: "%2541" gives "%41".
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string TargetPath(const std::string& target) {
  std::string path = PercentDecode(target.substr(0, target.find('?')));
  // Trimming follows decoding so that line breaks sent as "%0A" go as well.
  DropTrailingLineBreaks(path);
  return path;
}

Fields TargetQuery(const std::string& target) {
  Fields fields;
  std::size_t question = target.find('?');
  if (question == std::string::npos) return fields;
  std::string query = target.substr(question + 1);
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string item = query.substr(start, end - start);
    // Empty items, as in "a=1&&b=2", add no field.
    if (!item.empty()) {
      std::size_t equals = item.find('=');
      std::string name = PercentDecode(item.substr(0, equals));
      std::string value = equals == std::string::npos ? "" : PercentDecode(item.substr(equals + 1));
      fields.emplace_back(name, value);
    }
    start = end + 1;
  }
  if (!fields.empty()) DropTrailingLineBreaks(fields.back().second);
  return fields;
}

std::string FieldValue(const Fields& fields, const std::string& name) {
  for (const auto& [k, v] : fields) {
    if (k == name) return v;
  }
  return "";
}

}  // namespace qvdemo
