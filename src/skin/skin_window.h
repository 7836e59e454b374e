// skin_window.h  what elements ask of the window that shows the skin, and the process-wide
// state they share: the focused element, the mouse capture, the list owners.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv {

class SkinElement;
class SkinTracker;
class DropDownList;

enum class SkinCursor { Arrow, Hand };

// A native single-line entry field over an element (see the edit element).
struct EntryFieldSpec {
  QRect rect;            // in skin coordinates
  int maxLength = 0;     // characters
  bool scrolls = false;  // scrolls horizontally when the text is longer than the field
  std::string text;
  QFont font;
  QColor textColor;
  QColor fillColor;
};

class SkinEntryField {
 public:
  virtual ~SkinEntryField() = default;
  virtual std::string Text() const = 0;
  // A character typed while the field has the focus.
  virtual void TypeCharacter(char c) = 0;
};

// Implemented by the widget that shows the skin. Everything is optional for elements:
// without a window (tools, tests) they still keep their state.
class SkinWindow {
 public:
  virtual ~SkinWindow() = default;
  virtual void Invalidate(const QRect& rect) = 0;
  virtual void InvalidateAll() = 0;
  virtual void ShowCursor(SkinCursor cursor) = 0;
  // The skin window keeps the mouse while an element tracks it.
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  virtual std::unique_ptr<SkinEntryField> CreateEntryField(const EntryFieldSpec& spec) = 0;
  // The keyboard focus returns to the main window.
  virtual void FocusMainWindow() = 0;
  // Shows the drop-down (its geometry is in skin coordinates; the window may move it
  // above its element when there is no room below); it stays until closed.
  virtual void ShowDropDown(DropDownList& list) = 0;
  virtual void UpdateDropDown(const DropDownList& list) = 0;
  virtual void CloseDropDown() = 0;
  // An element's text, value or face changed (assistive technology is told).
  virtual void ElementChanged(const SkinElement& /*element*/) {}
};

// Tells the skin window, if any, that the element changed.
void NotifyElementChanged(const SkinElement& element);

void SetSkinWindow(SkinWindow* window);
SkinWindow* CurrentSkinWindow();

// The element with the keyboard focus (at most one edit element), or none.
SkinElement* FocusedElement();
void SetFocusedElement(SkinElement* element);
// Removes the focus from the focused element (its SetFocus(false)), if any.
void DropElementFocus();

// The mouse capture of the skin: at most one tracker (a button being pressed or hovered,
// a slider being dragged, an open drop-down) receives the mouse until it ends.
bool SkinCaptureTaken();
// False, and `tracker` dropped, when another tracker holds the capture.
bool BeginSkinTracking(std::unique_ptr<SkinTracker> tracker);
SkinTracker* ActiveSkinTracker();
// Ends the active tracker: releases the capture, then lets it report (ElementClicked ...).
void FinishSkinTracking();
// Ends any tracker of these elements' skin without a report (the skin is going away).
void AbandonSkinTracking();

// The owners of the drop-down lists' rows (countries, redial numbers, menus), by the
// list's attr code. None when the list cannot be built.
class SkinListSource {
 public:
  virtual ~SkinListSource() = default;
  virtual std::optional<std::vector<std::string>> Rows(int listAttr) = 0;
  // The lParam of RedialChosen for a chosen formatted redial number; none when absent.
  virtual std::optional<std::intptr_t> RedialEntry(const std::string& formattedNumber) = 0;
};
void SetSkinListSource(SkinListSource* source);
SkinListSource* CurrentSkinListSource();

// The profile's country code, as the number entry starts with it ("0" reads as empty).
void SetSkinCountryCode(const std::string& code);
std::string SkinCountryCode();

// Japanese text: the profile's "LANGID" is "0411". Only the font's character set depends
// on it; Qt draws Unicode text either way.
void SetSkinJapanese(bool japanese);
bool SkinJapanese();

// Messages to the main window (CurrentMainWindow): sent waits for the handler.
void SendSkinMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
void PostSkinMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace qv
