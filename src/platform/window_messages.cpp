// window_messages.cpp  posted events are Qt's queue; the main-window slot has one lock.
#include "platform/window_messages.h"

#include <QCoreApplication>
#include <mutex>

namespace qv {
namespace {
// Wraps numbered messages as Qt events and queues them for a given receiver or for the one
// registered main window. The window pointer is replaced, read and posted to under one mutex, so
// clearing it waits for a post in progress.
std::mutex g_mainWindowLock;
QObject* g_mainWindow = nullptr;
}  // namespace

WindowMessageEvent::WindowMessageEvent(unsigned message, std::uintptr_t wParam,
                                       std::intptr_t lParam)
    : QEvent(eventType()), message_(message), wParam_(wParam), lParam_(lParam) {}

QEvent::Type WindowMessageEvent::eventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void PostWindowMessage(QObject* receiver, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam) {
  if (!receiver) return;
  // The event must come from new: Qt's queue takes ownership and deletes it after delivery.
  QCoreApplication::postEvent(receiver, new WindowMessageEvent(message, wParam, lParam));
}

void SetMainWindow(QObject* window) {
  std::lock_guard guard(g_mainWindowLock);
  g_mainWindow = window;
}

QObject* CurrentMainWindow() {
  std::lock_guard guard(g_mainWindowLock);
  return g_mainWindow;
}

bool PostToMainWindow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  std::lock_guard guard(g_mainWindowLock);
  // Reads the pointer directly because CurrentMainWindow would lock the same non-recursive mutex
  // again and deadlock.
  if (!g_mainWindow) return false;
  PostWindowMessage(g_mainWindow, message, wParam, lParam);
  return true;
}

}  // namespace qv
