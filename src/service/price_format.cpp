// price_format.cpp  service-given printf formats are checked before use: a reply must not
// choose what the formatter reads from the stack.
#include "service/price_format.h"

#include <cstdio>
#include <cstdlib>

#include "service/reply_numbers.h"

namespace qv {
namespace {

const PriceFormat kBuiltInRows[] = {
    {100002, kMonthlyKind, "mins", "%d mins", "", 1},
    {100005, kPrepaidKind, "$", "$%0.2f", "%d mins ($%0.3f/min)", 10000},
    {201001, kPrepaidKind, "Rs.", "Rs. %0.1f", "%d mins (Rs. %.1f/min)", 100},
    // The name of this row is the text "100005", not a product kind.
    {202001, "100005", "Rs.", "Rs. %0.1f", "%d mins (Rs. %.1f/min)", 100},
    {203001, "DAQUORVIN", "Rs.", "Rs. %0.1f", "%d mins (Rs. %.1f/min)", 100},
    {204001, "QuorvinVietnam", "$", "$%0.2f", "%d mins ($%.3f/min)", 10000},
};

constexpr std::size_t kLongestFormat = 64;
constexpr std::size_t kDisplayBytes = 128;
constexpr std::size_t kLongestField = 2;  // digits of a width or a precision

// The conversions of `format` in order ('d' for a whole number, 'f' for a floating-point
// one), or "?" for anything else: '*', length modifiers, %s, %n, %c, %p ...
std::string Conversions(const std::string& format) {
  if (format.size() > kLongestFormat) return "?";
  std::string kinds;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    ++i;
    if (i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::string("-+ #0").find(format[i]) != std::string::npos) ++i;
    // Width and precision of at most two digits each: a reply asking for a field of
    // millions of blanks would keep the formatter busy for seconds.
    std::size_t digits = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i, ++digits;
    if (digits > kLongestField) return "?";
    if (i < format.size() && format[i] == '.') {
      ++i;
      digits = 0;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i, ++digits;
      if (digits > kLongestField) return "?";
    }
    if (i >= format.size()) return "?";
    char c = format[i];
    if (c == 'd' || c == 'i' || c == 'u') {
      kinds += 'd';
    } else if (c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G') {
      kinds += 'f';
    } else {
      return "?";
    }
  }
  return kinds;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string WholeNumber(const std::string& format, long long value) {
  char text[kDisplayBytes];
  if (Conversions(format) == "d") {
    std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%lld", value);
  }
  return text;
}

std::string FloatingNumber(const std::string& format, double value) {
  char text[kDisplayBytes];
  if (Conversions(format) == "f") {
    std::snprintf(text, sizeof text, format.c_str(), value);
  } else {
    std::snprintf(text, sizeof text, "%0.2f", value);
  }
  return text;
}

std::string RateText(const std::string& format, int minutes, double price) {
  char text[kDisplayBytes];
  if (Conversions(format) == "df") {
    std::snprintf(text, sizeof text, format.c_str(), minutes, price);
  } else {
    std::snprintf(text, sizeof text, "%d mins (%0.3f/min)", minutes, price);
  }
  return text;
}
#pragma GCC diagnostic pop

}  // namespace

void PriceFormatTable::Rebuild() {
  std::lock_guard guard(lock_);
  rows_.assign(std::begin(kBuiltInRows), std::end(kBuiltInRows));
}

bool PriceFormatTable::Find(std::int32_t code, PriceFormat& out) const {
  std::lock_guard guard(lock_);
  for (const PriceFormat& row : rows_) {
    if (row.code == code) {
      out = row;
      return true;
    }
  }
  return false;
}

PriceFormat PriceFormatTable::AddIfMissing(const PriceFormat& format) {
  std::lock_guard guard(lock_);
  for (const PriceFormat& row : rows_) {
    if (row.code == format.code) return row;
  }
  rows_.push_back(format);
  return format;
}

std::size_t PriceFormatTable::size() const {
  std::lock_guard guard(lock_);
  return rows_.size();
}

PriceFormatTable& PriceFormats() {
  static PriceFormatTable table;
  return table;
}

std::uint32_t BalanceValue(const std::string& balanceText) {
  std::int64_t value = ReadReplyNumber(balanceText);
  if (value < 0) value = -value;
  return static_cast<std::uint32_t>(std::min<std::int64_t>(value, 0x7fffffff));
}

std::string FormatBalance(const PriceFormat& format, std::uint32_t balanceValue) {
  // A divisor of 0 would divide by zero: it shows the whole number, as 1 does.
  if (format.divisor <= 1) return WholeNumber(format.balanceFormat, balanceValue);
  return FloatingNumber(format.balanceFormat,
                        static_cast<double>(balanceValue) / static_cast<double>(format.divisor));
}

std::string FormatRate(const PriceFormat& format, int minutes, double pricePerMinute) {
  return RateText(format.rateFormat, minutes, pricePerMinute);
}

}  // namespace qv
