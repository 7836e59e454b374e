// main_window_control.cpp  opening and closing the window's session on the channel.
#include "app/ui/main_window_control.h"

#include <QTimer>

#include "app/main_window_controller.h"
#include "platform/control_socket.h"

namespace qv {

MainWindowControl::MainWindowControl(ControlChannel* channel, MainWindowController& controller,
                                     QObject& window)
    : channel_(channel), controller_(controller), window_(window) {}

MainWindowControl::~MainWindowControl() {
  if (!attached_) return;
  controller_.SetManagerSession(nullptr);
  channel_->router().CloseSession();
}

void MainWindowControl::WindowUp() {
  if (!channel_ || attached_) return;
  // Until now the window was still opening (its requests to the service pump events):
  // requests were answered as signed out, and a dial was kept.
  attached_ = true;
  controller_.SetManagerSession(&channel_->router().OpenSession(controller_));
  QTimer::singleShot(0, &window_, [this] { channel_->router().PlaceKeptDial(); });
}

}  // namespace qv
