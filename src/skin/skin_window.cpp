// skin_window.cpp  process-wide skin state, used on the UI thread only.
#include "skin/skin_window.h"

#include <QCoreApplication>

#include "platform/window_messages.h"
#include "skin/skin_element.h"
#include "skin/skin_tracker.h"

namespace qv {
namespace {

// Holds the skin state shared by the elements and passes their requests to the skin window or the
// main window. The window, focus and list source pointers are not owned, so whoever sets them must
// clear them before the object goes away. The tracker is owned here, and holding one is what marks
// the capture as taken.
SkinWindow* g_window = nullptr;
SkinElement* g_focused = nullptr;
std::unique_ptr<SkinTracker> g_tracker;
SkinListSource* g_listSource = nullptr;
std::string g_countryCode;
bool g_japanese = false;

}  // namespace

void SetSkinWindow(SkinWindow* window) { g_window = window; }
SkinWindow* CurrentSkinWindow() { return g_window; }

void NotifyElementChanged(const SkinElement& element) {
  if (g_window) g_window->ElementChanged(element);
}

SkinElement* FocusedElement() { return g_focused; }
void SetFocusedElement(SkinElement* element) { g_focused = element; }
void DropElementFocus() {
  if (g_focused) g_focused->SetFocus(false);
  g_focused = nullptr;
}

bool SkinCaptureTaken() { return g_tracker != nullptr; }

// A refused tracker is destroyed when the call returns. True means the tracker was started, even
// if it has already finished by then.
bool BeginSkinTracking(std::unique_ptr<SkinTracker> tracker) {
  if (g_tracker || !tracker) return false;
  g_tracker = std::move(tracker);
  if (g_window) g_window->CaptureMouse();
  g_tracker->Start();
  // Tested again because Start may already have ended the tracking and emptied g_tracker.
  if (g_tracker && g_tracker->finished()) FinishSkinTracking();
  return true;
}

SkinTracker* ActiveSkinTracker() { return g_tracker.get(); }

void FinishSkinTracking() {
  // Moving the tracker out empties g_tracker before the mouse is released, so a nested call finds
  // nothing to end, and Report may begin a new tracker.
  std::unique_ptr<SkinTracker> ending = std::move(g_tracker);
  if (!ending) return;
  if (g_window) g_window->ReleaseMouse();
  ending->Report();
}

void AbandonSkinTracking() {
  std::unique_ptr<SkinTracker> ending = std::move(g_tracker);
  if (!ending) return;
  if (g_window) g_window->ReleaseMouse();
  ending->Abandon();
}

void SetSkinListSource(SkinListSource* source) { g_listSource = source; }
SkinListSource* CurrentSkinListSource() { return g_listSource; }

void SetSkinCountryCode(const std::string& code) { g_countryCode = code == "0" ? "" : code; }
std::string SkinCountryCode() { return g_countryCode; }

void SetSkinJapanese(bool japanese) { g_japanese = japanese; }
bool SkinJapanese() { return g_japanese; }

void SendSkinMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  QObject* window = CurrentMainWindow();
  if (!window) return;
  // The event can live on the stack because sendEvent returns after the handler has run.
  WindowMessageEvent event(message, wParam, lParam);
  QCoreApplication::sendEvent(window, &event);
}

void PostSkinMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  PostToMainWindow(message, wParam, lParam);
}

}  // namespace qv
