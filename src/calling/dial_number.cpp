// dial_number.cpp  the dialled-number value and its display form.
#include "calling/dial_number.h"

#include "base/utf8_cut.h"

namespace qv {
namespace {

// Holds the three parts of a dialled number within their capacities. The constructor and the
// setters pass each text through Cut, so a long text is shortened, while AppendToNumber refuses a
// character once the number is full.
std::string Cut(const std::string& text, std::size_t capacity) {
  return Utf8Prefix(text, capacity);
}

}  // namespace

DialNumber::DialNumber(const std::string& prefix, const std::string& countryCode,
                       const std::string& number)
    : prefix_(Cut(prefix, kPrefixCapacity)),
      countryCode_(Cut(countryCode, kCountryCodeCapacity)),
      number_(Cut(number, kNumberCapacity)) {}

void DialNumber::SetPrefix(const std::string& prefix) { prefix_ = Cut(prefix, kPrefixCapacity); }

void DialNumber::SetCountryCode(const std::string& countryCode) {
  countryCode_ = Cut(countryCode, kCountryCodeCapacity);
}

void DialNumber::SetNumber(const std::string& number) { number_ = Cut(number, kNumberCapacity); }

bool DialNumber::AppendToNumber(char c) {
  if (number_.size() >= kNumberCapacity) return false;
  number_.push_back(c);
  return true;
}

void DialNumber::DeleteLastOfNumber() {
  if (!number_.empty()) number_.pop_back();
}

std::string DialNumber::FullNumber() const {
  if (number_.empty()) return {};
  // Country code "1" with number "5551234" gives "15551234", and code "0" gives "5551234". An
  // empty code needs no case of its own, because joining it adds nothing.
  if (countryCode_ == kNoCountryCode) return number_;
  return countryCode_ + number_;
}

}  // namespace qv
