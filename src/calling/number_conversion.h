// number_conversion.h  turns a typed number into what the engine dials, and checks it.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "calling/dial_number.h"

namespace qv {

// The engine takes at most this many characters of a converted number.
inline constexpr std::size_t kConvertedNumberCapacity = 21;
// Shorter numbers are not dialled.
inline constexpr std::size_t kShortestDialledNumber = 6;
// The international prefix the user may type in front of a country code.
inline constexpr const char* kInternationalPrefix = "011";

// Areas of country code 1 outside the United States and Canada: a 1-number into one of
// them may have any length.
inline constexpr std::array<const char*, 22> kOtherCountryOneAreaCodes = {
    "671", "670", "787", "939", "340", "264", "268", "242", "246", "441", "284",
    "345", "767", "809", "473", "876", "664", "869", "758", "784", "868", "649"};

// String ids of the dialling help offer: the question, its caption, and the service page
// that Yes opens.
inline constexpr int kInvalidNumberHelpStringId = 171;
inline constexpr int kProgramNameStringId = 3;
inline constexpr const char* kDialHelpPage = "tutorial";

enum class NumberCheck {
  kAddress,         // three "*" or "." in it: dial it as typed
  kAccepted,        // dial the converted digits
  kTooShort,        // fewer than six characters: refused without a message
  kLeadingZero,     // begins with "0": refused with the dialling help offer
  kWrongOneNumber,  // a 1-number of the wrong length outside the 22 areas: the same offer
};

// What the call should do with a typed number. The caller shows `messageId` (Yes/No,
// exclamation icon) under `captionId` when it is not 0, and opens `helpPage` on Yes.
struct NumberCheckResult {
  NumberCheck check = NumberCheck::kTooShort;
  std::string destination;  // what the engine dials; empty unless Dialable()
  int messageId = 0;
  int captionId = 0;
  const char* helpPage = nullptr;

  bool Dialable() const { return check == NumberCheck::kAddress || check == NumberCheck::kAccepted; }
};

// The keypad digit of a letter (A-C 2 ... W-Z 9, either case), or 0 for anything else.
char KeypadDigit(char c);

// True when exactly three characters of the text are "*" or "." (an address like 10.0.0.1).
bool IsAddressNumber(const std::string& typed);

// What is dialled and shown for a number: an address (10.0.0.1) is the number field as
// typed, since a country code in front would make another address; else the full number.
std::string DialledText(const DialNumber& number);

// Keeps digits, "*", "#" and ".", turns letters into keypad digits, skips the rest, and
// stops after 21 kept characters.
std::string ConvertTypedNumber(const std::string& typed);

// The whole conversion and check that comes before dialling.
NumberCheckResult CheckNumberForCall(const std::string& typed);

}  // namespace qv
