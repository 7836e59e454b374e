// main_window_control.h  a main window's part in the process's control channel: its
// session from the moment the window is up, and the dial request kept from before sign-in.
#pragma once

#include <QObject>

namespace qv {

class ControlChannel;
class MainWindowController;

class MainWindowControl {
 public:
  // Without a channel (start-up could not listen) nothing reaches the window.
  MainWindowControl(ControlChannel* channel, MainWindowController& controller, QObject& window);
  ~MainWindowControl();
  MainWindowControl(const MainWindowControl&) = delete;
  MainWindowControl& operator=(const MainWindowControl&) = delete;

  // The window has opened (skin, account, tray): requests reach it from now on, and a kept
  // dial is placed once the window has painted.
  void WindowUp();

 private:
  ControlChannel* channel_;
  MainWindowController& controller_;
  QObject& window_;
  bool attached_ = false;
};

}  // namespace qv
