// main_window.cpp  the window that the skin host fills; for now it is the bare frame.
#include "app/ui/main_window.h"

#include "platform/window_messages.h"

namespace qv {

MainWindow::MainWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("QuorvinKestivane");
  setObjectName("TorvikDlg");
  resize(320, 480);
}

void MainWindow::BringToFront() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  showNormal();
  raise();
  activateWindow();
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == WindowMessageEvent::eventType()) return true;
  return QDialog::event(event);
}

}  // namespace qv
