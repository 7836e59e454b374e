// skin_host_widget.h  the widget that shows a skin: sized and shaped by it, painting
// through it, feeding it the mouse and the keyboard, hosting its entry fields and lists.
#pragma once

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "skin/skin_window.h"

namespace qv {

class SkinDescription;
class SkinDropDownWindow;

class SkinHostWidget : public QWidget, public SkinWindow {
 public:
  explicit SkinHostWidget(QWidget* parent = nullptr);
  ~SkinHostWidget() override;

  // Shows `skin` (owned by the caller; nullptr shows nothing): resizes to the skin,
  // applies its window shape and repaints.
  void SetSkin(SkinDescription* skin);
  SkinDescription* skin() const { return skin_; }
  // Applies the skin's window shape to this widget and its top-level window.
  void ApplyShape();

  // Typed characters the skin did not take (they go to the main window's key handling).
  std::function<void(char)> onCharacter;
  // The pointer moved over no element (the main window ends its hover feedback).
  std::function<void()> onPointerOffElements;

  // SkinWindow
  void Invalidate(const QRect& rect) override;
  void InvalidateAll() override;
  void ShowCursor(SkinCursor cursor) override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  std::unique_ptr<SkinEntryField> CreateEntryField(const EntryFieldSpec& spec) override;
  void FocusMainWindow() override;
  void ShowDropDown(DropDownList& list) override;
  void UpdateDropDown(const DropDownList& list) override;
  void CloseDropDown() override;

  bool dropDownShown() const;
  const DropDownList* shownDropDown() const;
  const QImage& lastComposition() const { return buffer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  SkinDescription* skin_ = nullptr;
  QImage buffer_;
  QTimer trackingTimer_;
  std::unique_ptr<SkinDropDownWindow> dropDown_;
  bool captured_ = false;
  bool dragging_ = false;
  QPoint dragOffset_;
};

}  // namespace qv
