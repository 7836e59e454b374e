// page_range_check.h  the check a page's number field gets before anything is written.
#pragma once

#include <string>

namespace qv {

// Empty when `value` lies in lo..hi, else the text the user is shown
// ("Please enter an integer between 0 and 20.").
std::string RangeCheckMessage(int value, int lo, int hi);

}  // namespace qv
