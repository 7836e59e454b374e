// page_range_check.cpp
#include "dialogs/page_range_check.h"

#include <QCoreApplication>

namespace qv {

// Both ends count as inside: for 0..20, 20 gives no message and 21 gives one.
std::string RangeCheckMessage(int value, int lo, int hi) {
  if (value >= lo && value <= hi) return {};
  return QCoreApplication::translate("RangeCheck", "Please enter an integer between %1 and %2.")
      .arg(lo)
      .arg(hi)
      .toStdString();
}

}  // namespace qv
