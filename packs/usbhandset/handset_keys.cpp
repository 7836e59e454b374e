// handset_keys.cpp  digits dial, the hook key answers or hangs up.
#include "handset_keys.h"

#include <linux/input-event-codes.h>

#include "quorvin/device_pack.h"

namespace usbhandset {

std::optional<HandsetMessage> MessageForKey(unsigned code, int value, bool callUp) {
  if (value != 1) return std::nullopt;
  if (code >= KEY_NUMERIC_0 && code <= KEY_NUMERIC_9)
    return HandsetMessage{static_cast<char>('0' + (code - KEY_NUMERIC_0)), QV_KEY_PRESS};
  switch (code) {
    case KEY_NUMERIC_STAR: return HandsetMessage{'*', QV_KEY_PRESS};
    case KEY_NUMERIC_POUND: return HandsetMessage{'#', QV_KEY_PRESS};
    case KEY_PHONE:
      // Off the hook while idle dials the number (or takes a ringing call); during a call
      // it hangs up. No tone: the hook is no digit.
      return HandsetMessage{callUp ? 'e' : 's', QV_KEY_SILENT};
    default: return std::nullopt;
  }
}

bool CallUpAfter(int status, bool before) {
  switch (status) {
    case QV_STATUS_IDLE: return false;
    case QV_STATUS_IN_PROGRESS:
    case QV_STATUS_CONNECTED: return true;
    default: return before;
  }
}

bool IsTelephonyKey(unsigned code) {
  return code == KEY_PHONE || (code >= KEY_NUMERIC_0 && code <= KEY_NUMERIC_POUND);
}

}  // namespace usbhandset
