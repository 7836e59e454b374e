// price_format.h  how a product's balance and rate are shown, by product code.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qv {

struct PriceFormat {
  std::int32_t code = 0;
  std::string name;           // the product kind's name ("QuorvinMonthly", ...)
  std::string unit;           // currency or unit text
  std::string balanceFormat;  // one conversion, applied to the balance
  std::string rateFormat;     // minutes and a price per minute
  std::uint32_t divisor = 1;  // 1: the balance is a whole number
};

// The product kind names.
inline constexpr const char* kMonthlyKind = "QuorvinMonthly";
inline constexpr const char* kPrepaidKind = "QuorvinPrepaid";

// Rows keyed by code: the six built-in rows, plus rows learned from product replies, which
// are never changed once added.
class PriceFormatTable {
 public:
  PriceFormatTable() { Rebuild(); }
  // Back to the six built-in rows.
  void Rebuild();
  // The row of `code`; false when there is none.
  bool Find(std::int32_t code, PriceFormat& out) const;
  // Adds a row for a code not in the table; a known code keeps its row. Returns the row.
  PriceFormat AddIfMissing(const PriceFormat& format);
  std::size_t size() const;

 private:
  mutable std::mutex lock_;
  std::vector<PriceFormat> rows_;
};

// The process's table, rebuilt with each ServiceClient.
PriceFormatTable& PriceFormats();

// Balance display: the absolute value of the balance text, shown with the format's balance
// format, divided by the divisor unless it is 1. Formats come from the service, so one that
// is not exactly one conversion of the right kind (a whole number for divisor 1, else a
// floating-point one) is not used; the number is then shown plainly.
std::string FormatBalance(const PriceFormat& format, std::uint32_t balanceValue);
// The balance value of a balance text: its absolute value, at most 2^31 - 1.
std::uint32_t BalanceValue(const std::string& balanceText);

// The rate display: minutes and a price per minute with the rate format, which must be a
// whole-number conversion followed by a floating-point one; otherwise a plain form.
std::string FormatRate(const PriceFormat& format, int minutes, double pricePerMinute);

}  // namespace qv
