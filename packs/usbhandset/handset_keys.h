// handset_keys.h  what a telephony key of the handset means to the program.
#pragma once

#include <optional>

namespace usbhandset {

struct HandsetMessage {
  char key;
  int kind;
};

// The message for one key event (EV_KEY `code` with `value` 1 press, 0 release, 2 repeat),
// `callUp` while a call is under way; none for keys the program has no use for, releases
// and repeats.
std::optional<HandsetMessage> MessageForKey(unsigned code, int value, bool callUp);

// Whether a call is under way after the program reported `status` (QV_STATUS_*), given
// what was known before: the dialling status also comes with every key tone, so it
// changes nothing.
bool CallUpAfter(int status, bool before);

// True for the keys that make an input device a telephony handset.
bool IsTelephonyKey(unsigned code);

}  // namespace usbhandset
