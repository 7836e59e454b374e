// dial_number.h  the dialled-number value: international prefix, country code, national number.
#pragma once

#include <cstddef>
#include <string>

namespace qv {

// One number as the user dials it. Each field holds at most its capacity; longer texts are
// cut, so the value always fits what the engine and the redial file expect.
class DialNumber {
 public:
  static constexpr std::size_t kPrefixCapacity = 3;
  static constexpr std::size_t kCountryCodeCapacity = 3;
  static constexpr std::size_t kNumberCapacity = 20;

  static constexpr const char* kDefaultPrefix = "011";
  static constexpr const char* kDefaultCountryCode = "1";
  // A country code of "0" (or an empty one) means the number carries no country code.
  static constexpr const char* kNoCountryCode = "0";

  DialNumber() = default;
  DialNumber(const std::string& prefix, const std::string& countryCode,
             const std::string& number);

  const std::string& Prefix() const { return prefix_; }
  const std::string& CountryCode() const { return countryCode_; }
  const std::string& Number() const { return number_; }

  void SetPrefix(const std::string& prefix);
  void SetCountryCode(const std::string& countryCode);
  void SetNumber(const std::string& number);

  // False, leaving the value unchanged, when the number already holds 20 characters.
  bool AppendToNumber(char c);
  // Nothing when the number is empty.
  void DeleteLastOfNumber();
  void ClearNumber() { number_.clear(); }
  bool IsEmpty() const { return number_.empty(); }

  // The display form: empty for an empty number, the number alone for country code "0",
  // else the country code followed by the number. The prefix never shows.
  std::string FullNumber() const;

  bool operator==(const DialNumber&) const = default;

 private:
  std::string prefix_ = kDefaultPrefix;
  std::string countryCode_ = kDefaultCountryCode;
  std::string number_;
};

}  // namespace qv
