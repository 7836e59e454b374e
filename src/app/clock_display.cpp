// clock_display.cpp  formats of the display's time element.
#include "app/clock_display.h"

#include <cstdio>

namespace qv {

std::string ClockText(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%p %I:%M:%S", &local);
  return text;
}

// Hours are not wrapped at a day and may outgrow two digits: 3725 seconds give 01:02:05 and 360000
// give 100:00:00. A negative length counts as zero.
std::string LengthText(long long seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

long long LastCallLength::Tick(std::time_t connect, std::time_t end, bool& clear) {
  clear = false;
  if (connect == 0 || end == 0) {
    ticks_ = 0;
    return 0;
  }
  // The seventh tick starts the count afresh, so the caller must zero both times when `clear` is
  // set, or six more ticks of the same length follow.
  if (++ticks_ > 6) {
    ticks_ = 0;
    clear = true;
    return 0;
  }
  return static_cast<long long>(end - connect);
}

}  // namespace qv
