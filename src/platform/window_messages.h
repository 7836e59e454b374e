// window_messages.h  the program's numbered window messages, carried as Qt events.
#pragma once

#include <QEvent>
#include <QObject>
#include <cstdint>

namespace qv {

// Message numbers the main window understands.
enum WindowMessageNumber : unsigned {
  kMsgClose = 0x10,     // the window's close, as the Exit command
  kMsgCommand = 0x111,  // a menu command: wParam is its identifier
  kMsgElementClicked = 0x401,
  kMsgSliderReleased = 0x402,
  kMsgCountryChosen = 0x403,
  kMsgRedialChosen = 0x404,
  kMsgDirectoryMenu = 0x405,
  kMsgAccountMenu = 0x406,
  kMsgSettingsMenu = 0x407,
  kMsgHelpMenu = 0x408,
  kMsgListHover = 0x409,
  kMsgReloadGroupImages = 0x410,
  kMsgRepaintGroup = 0x411,  // ours: the banner thread's repaint of its group
  kMsgDevicePackKey = 0x412,  // ours: a device pack's handset key (wParam key, lParam kind)
  kMsgCallStatus = 0x500,
  kMsgCallError = 0x600,
  kMsgAudioSettings = 0x700,
  kMsgNetworkSettings = 0x800,
  kMsgIncomingCall = 0x900,
  kMsgHandsetKey = 0xa00,
  kMsgVolumeChange = 0xb00,
  kMsgSkinChanged = 0x1400,
  kMsgLanguageChanged = 0x3400,
  kMsgCallFollowUp = 0x4400,
};

// One message: its number and two parameters, as the window procedure would see them.
class WindowMessageEvent : public QEvent {
 public:
  WindowMessageEvent(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  static QEvent::Type eventType();

  unsigned message() const { return message_; }
  std::uintptr_t wParam() const { return wParam_; }
  std::intptr_t lParam() const { return lParam_; }

 private:
  unsigned message_;
  std::uintptr_t wParam_;
  std::intptr_t lParam_;
};

// Queues a message for `receiver` on its own thread; safe from any thread. No-op for null.
void PostWindowMessage(QObject* receiver, unsigned message, std::uintptr_t wParam = 0,
                       std::intptr_t lParam = 0);

// The application's main window while it runs modally, else none. Set and cleared on the
// UI thread; other threads only post through PostToMainWindow, under the same lock, so
// nothing is ever posted to a window that is going away.
void SetMainWindow(QObject* window);
QObject* CurrentMainWindow();
// Returns false (and posts nothing) when no main window runs.
bool PostToMainWindow(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

}  // namespace qv
