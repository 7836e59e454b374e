// handset_keys.h  what a telephony key of the handset means to the program.
#pragma once

#include <optional>

namespace usbhandset {

struct HandsetMessage {
  char key;
  int kind;
};

// The message for one key event (EV_KEY `code` with `value` 1 press, 0 release, 2 repeat)
// while the program's telephone state is `status` (QV_STATUS_*); none for keys the program
// has no use for, releases and repeats.
std::optional<HandsetMessage> MessageForKey(unsigned code, int value, int status);

// True for the keys that make an input device a telephony handset.
bool IsTelephonyKey(unsigned code);

}  // namespace usbhandset
