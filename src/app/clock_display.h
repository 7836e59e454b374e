// clock_display.h  what the display's time element shows between calls: the clock, or the
// last call's length blinking for six ticks after it ended.
#pragma once

#include <ctime>
#include <string>

namespace qv {

// "%p %I:%M:%S" of local time.
std::string ClockText(std::time_t now);
// A length in seconds as "%H:%M:%S".
std::string LengthText(long long seconds);

class LastCallLength {
 public:
  // One tick of timer 100 after a call ended at `end` that connected at `connect` (either 0:
  // no call). For six ticks the call's length; on the seventh both times are to be cleared
  // (`clear` set) and 0 is the length from then on.
  long long Tick(std::time_t connect, std::time_t end, bool& clear);

 private:
  int ticks_ = 0;
};

}  // namespace qv
