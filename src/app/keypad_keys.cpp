// keypad_keys.cpp  the letters of a telephone keypad.
#include "app/keypad_keys.h"

#include <cctype>

namespace qv {
namespace {

// The position in kKeys plus 2 is the key: 's' is found in kKeys[5] and gives '7'. A character
// outside A to Z gives 0.
char KeypadDigitOfLetter(char letter) {
  static constexpr const char* kKeys[] = {"ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"};
  // toupper is undefined for negative values other than EOF, hence the cast through unsigned char.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (int key = 0; key < 8; ++key)
    for (const char* at = kKeys[key]; *at; ++at)
      if (*at == upper) return static_cast<char>('2' + key);
  return 0;
}

}  // namespace

KeyMeaning MeaningOfCharacter(char c) {
  if ((c >= '0' && c <= '9') || c == '*' || c == '#') return {KeyAction::Digit, c};
  // A letter that the locale knows outside A to Z is still a Digit, but with tone 0, so
  // OnCharacter appends it silently.
  if (std::isalpha(static_cast<unsigned char>(c))) return {KeyAction::Digit, KeypadDigitOfLetter(c)};
  switch (c) {
    case '.': return {KeyAction::AppendQuiet, 0};
    case '\b': return {KeyAction::DeleteLast, 0};
    case '\r':
    case '\n': return {KeyAction::Dial, 0};
    case 0x1b:  // Escape
    case 0x03:  // Ctrl-Break
      return {KeyAction::Swallow, 0};
    default: return {KeyAction::Other, 0};
  }
}

}  // namespace qv
