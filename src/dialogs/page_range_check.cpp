// page_range_check.cpp
#include "dialogs/page_range_check.h"

namespace qv {

std::string RangeCheckMessage(int value, int lo, int hi) {
  if (value >= lo && value <= hi) return {};
  return "Please enter an integer between " + std::to_string(lo) + " and " + std::to_string(hi) +
         ".";
}

}  // namespace qv
