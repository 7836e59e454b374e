// range_spin_box.cpp
#include "dialogs/range_spin_box.h"

#include <algorithm>

namespace qv {

RangeSpinBox::RangeSpinBox(int lo, int hi, QWidget* parent) : QSpinBox(parent), lo_(lo), hi_(hi) {
  // Wide enough for any number a person types; the page reports one outside lo..hi.
  setRange(-999999, 999999);
}

void RangeSpinBox::stepBy(int steps) { setValue(std::clamp(value() + steps, lo_, hi_)); }

QAbstractSpinBox::StepEnabled RangeSpinBox::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() < hi_) enabled |= StepUpEnabled;
  if (value() > lo_) enabled |= StepDownEnabled;
  return enabled;
}

}  // namespace qv
