// keypad_keys.h  what a typed character means to the main window.
#pragma once

namespace qv {

enum class KeyAction {
  Digit,        // append it and play the tone of `tone`
  AppendQuiet,  // "." : appended without a tone
  DeleteLast,   // Backspace
  Dial,         // Enter: as a press of the dial key
  Swallow,      // Escape, Ctrl-Break: never closes the window
  Other,        // default handling
};

struct KeyMeaning {
  KeyAction action = KeyAction::Other;
  char tone = 0;  // the keypad key whose tone plays
};

// Digits, "*", "#" and letters (A-C 2 ... W-Z 9, either case) are keypad keys.
KeyMeaning MeaningOfCharacter(char c);

}  // namespace qv
