// main_window.h  the program's main window: titled "QuorvinKestivane", run modally.
#pragma once

#include <QDialog>

namespace qv {

class MainWindow : public QDialog {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);

  // Brings the window to the front in its normal state (a second copy asked for it).
  void BringToFront();

 protected:
  bool event(QEvent* event) override;
};

}  // namespace qv
