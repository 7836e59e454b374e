// range_spin_box.h  a number edit with a spin whose arrows stay within lo..hi while typing
// is free, so a number outside the range reaches the page's check instead of being
// silently changed back.
#pragma once

#include <QSpinBox>

namespace qv {

class RangeSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  RangeSpinBox(int lo, int hi, QWidget* parent = nullptr);

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int lo_;
  int hi_;
};

}  // namespace qv
