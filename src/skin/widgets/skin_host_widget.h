// skin_host_widget.h  the widget that shows a skin: sized and shaped by it, painting
// through it, feeding it the mouse and the keyboard, hosting its entry fields and lists.
#pragma once

#include <QAccessible>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "skin/skin_window.h"

class QPainter;

namespace qv {

class SkinDescription;
class SkinDropDownWindow;
class SkinElement;

class SkinHostWidget : public QWidget, public SkinWindow {
  Q_OBJECT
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
  void ElementChanged(const SkinElement& element) override;

  // ---- assistive technology and the keyboard ring

  // The skin's accessible elements in reading order (none without a skin).
  std::vector<SkinElement*> accessibleElements() const;
  // The element's accessible object, made once per skin.
  QAccessibleInterface* ElementInterface(SkinElement* element);
  bool OwnsElement(const SkinElement* element) const;
  // The element the keyboard ring is on; none when the keys type into the number.
  SkinElement* ringElement() const { return ring_; }
  // Moves the ring to the next or previous element; past either end it leaves the
  // elements (and the keys type again).
  void MoveRing(bool forward);
  // A press from assistive technology or the keyboard: what a click does.
  void PressFromOutside(SkinElement* element);

  bool dropDownShown() const;
  const DropDownList* shownDropDown() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SkinDescription* skin_ = nullptr;
  QRegion shape_;  // the skin's window shape, in skin pixels
  QPointer<QWidget> shapedWindow_;  // the top-level window the shape is set on
  bool nativeShape_ = false;  // the native window holds the exact device shape
  QTimer trackingTimer_;
  std::unique_ptr<SkinDropDownWindow> dropDown_;
  DropDownList* openList_ = nullptr;  // the list the window shows, owned by its tracker
  bool captured_ = false;
  bool dragging_ = false;
  QPoint dragOffset_;

  QPoint SkinPoint(const QPointF& logical) const;
  void ApplyShapeAtRatio();
  void ApplyNativeShape();
  void NativeWindowEvent(QEvent::Type type);
  bool RingKey(QKeyEvent* event);
  void ChooseDropDownRow(int row);
  void ForgetAccessibleElements();
  void SetRing(SkinElement* element);
  void PaintRing(QPainter& painter) const;

  SkinElement* ring_ = nullptr;
  std::unordered_map<const SkinElement*, QAccessible::Id> accessibleIds_;
  // What each element last told assistive technology (its text, value or face).
  std::unordered_map<const SkinElement*, std::string> told_;
};

}  // namespace qv
