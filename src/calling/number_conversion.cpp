// number_conversion.cpp  typed number to dialled digits, with the checks before a call.
#include "calling/number_conversion.h"

#include <algorithm>

namespace qv {
namespace {

// Turns typed text into the characters to dial and decides whether the call may go ahead. Text
// with exactly three "*" or "." passes as an address, unconverted; other text is converted, loses
// a leading "011" and then runs through the length, leading zero and 1-number checks, where the
// first failure decides the result.
bool IsKept(char c) { return (c >= '0' && c <= '9') || c == '*' || c == '#' || c == '.'; }

NumberCheckResult Refused(NumberCheck check) {
  NumberCheckResult result;
  result.check = check;
  if (check != NumberCheck::kTooShort) {
    result.messageId = kInvalidNumberHelpStringId;
    result.captionId = kProgramNameStringId;
    result.helpPage = kDialHelpPage;
  }
  return result;
}

NumberCheckResult Dial(NumberCheck check, std::string destination) {
  NumberCheckResult result;
  result.check = check;
  result.destination = std::move(destination);
  return result;
}

bool InOtherCountryOneArea(const std::string& digits) {
  // The three characters after the leading "1".
  if (digits.size() < 4) return false;
  // For "18765551234" this compares "876", which is in the list.
  return std::any_of(kOtherCountryOneAreaCodes.begin(), kOtherCountryOneAreaCodes.end(),
                     [&](const char* area) { return digits.compare(1, 3, area) == 0; });
}

}  // namespace

char KeypadDigit(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // This is the null character, not the digit '0', so ConvertTypedNumber can test the result as a
  // condition and skip the character.
  if (c < 'A' || c > 'Z') return 0;
  if (c <= 'C') return '2';
  if (c <= 'F') return '3';
  if (c <= 'I') return '4';
  if (c <= 'L') return '5';
  if (c <= 'O') return '6';
  if (c <= 'S') return '7';
  if (c <= 'V') return '8';
  return '9';
}

bool IsAddressNumber(const std::string& typed) {
  return std::count_if(typed.begin(), typed.end(),
                       [](char c) { return c == '*' || c == '.'; }) == 3;
}

std::string DialledText(const DialNumber& number) {
  return IsAddressNumber(number.Number()) ? number.Number() : number.FullNumber();
}

std::string ConvertTypedNumber(const std::string& typed) {
  std::string digits;
  for (char c : typed) {
    // A typed "011" counts towards the limit too, since CheckNumberForCall removes it only
    // afterwards.
    if (digits.size() >= kConvertedNumberCapacity) break;
    if (IsKept(c)) {
      digits.push_back(c);
    } else if (char digit = KeypadDigit(c)) {
      digits.push_back(digit);
    }
  }
  return digits;
}

NumberCheckResult CheckNumberForCall(const std::string& typed) {
  if (IsAddressNumber(typed)) return Dial(NumberCheck::kAddress, typed);

  std::string digits = ConvertTypedNumber(typed);
  if (digits.size() < kShortestDialledNumber) return Refused(NumberCheck::kTooShort);
  if (digits.starts_with(kInternationalPrefix)) {
    digits.erase(0, 3);
    // The length is checked again because "01112345" passes the first test with 8 characters but
    // leaves only "12345".
    if (digits.size() < kShortestDialledNumber) return Refused(NumberCheck::kTooShort);
  }
  // The length checks above guarantee that front() has a character to read.
  if (digits.front() == '0') return Refused(NumberCheck::kLeadingZero);
  // Country code 1 without its area list: only the full 11 characters (1, area, 7 digits).
  if (digits.front() == '1' && !InOtherCountryOneArea(digits) && digits.size() != 11) {
    // "1212555" ends here with 7 characters, while "12125551234" has 11 and passes.
    return Refused(NumberCheck::kWrongOneNumber);
  }
  return Dial(NumberCheck::kAccepted, std::move(digits));
}

}  // namespace qv
