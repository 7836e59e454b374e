// skin_host_widget.cpp  every event is handed to the skin in skin coordinates; what the
// skin leaves unhandled is the window's own (dragging, typed characters).
#include "skin/widgets/skin_host_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "skin/drop_down_list.h"
#include "skin/skin_accessibility.h"
#include "skin/skin_description.h"
#include "skin/skin_keywords.h"
#include "skin/skin_scale.h"
#include "skin/skin_tracker.h"
#include "skin/widgets/native_window_shape.h"
#include "skin/widgets/skin_accessible.h"
#include "skin/widgets/skin_drop_down_window.h"
#include "skin/widgets/skin_entry_field.h"

namespace qv {
namespace {
constexpr int kTrackingTickMs = 100;
}

SkinHostWidget::SkinHostWidget(QWidget* parent) : QWidget(parent) {
  if (isWindow()) setWindowFlag(Qt::FramelessWindowHint);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  trackingTimer_.setInterval(kTrackingTickMs);
  connect(&trackingTimer_, &QTimer::timeout, this, [this] {
    if (skin_) skin_->OnTrackingTimer();
  });
  SetSkinWindow(this);
  InstallSkinAccessibility();
}

SkinHostWidget::~SkinHostWidget() {
  ForgetAccessibleElements();
  if (CurrentSkinWindow() == this) SetSkinWindow(nullptr);
}

void SkinHostWidget::SetSkin(SkinDescription* skin) {
  CloseDropDown();
  ForgetAccessibleElements();
  skin_ = skin;
  if (skin_ && skin_->width() > 0 && skin_->height() > 0) {
    setFixedSize(skin_->width(), skin_->height());
    // A host inside another window sizes that window to reach just around the skin.
    if (window() != this) {
      const QPoint corner = mapTo(window(), QPoint(width(), height()));
      window()->setFixedSize(corner.x(), corner.y());
    }
    ApplyShape();
  }
  update();
  if (QAccessible::isActive()) {
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
  }
}

void SkinHostWidget::ApplyShape() {
  if (!skin_) return;
  shape_ = skin_->WindowShape();
  QWidget* top = window();
  if (top != this && shapedWindow_ != top) {
    if (shapedWindow_) shapedWindow_->removeEventFilter(this);
    top->installEventFilter(this);
    shapedWindow_ = top;
  }
  ApplyShapeAtRatio();
}

// At a fractional ratio the native window takes the exact device shape, and Qt's logical
// masks only need to cover it (they still clip the painting and route the mouse); where
// no native shape can be set, Qt's rounded masks are all there is.
void SkinHostWidget::ApplyShapeAtRatio() {
  if (!skin_) return;
  QWidget* top = window();
  const bool native = !ScalesRegionsExactly(devicePixelRatioF()) && CanSetNativeWindowShape();
  const QRegion logical = native ? CoveringRegion(shape_) : shape_;
  setMask(logical);
  if (top != this) top->setMask(logical.translated(mapTo(top, QPoint(0, 0))));
  nativeShape_ = native;
  ApplyNativeShape();
}

void SkinHostWidget::ApplyNativeShape() {
  if (!nativeShape_ || !skin_) return;
  QWidget* top = window();
  QWindow* handle = top->windowHandle();
  if (!handle) return;  // set when the window is made and shown
  const double ratio = devicePixelRatioF();
  const QPoint offset = mapTo(top, QPoint(0, 0));
  const QPoint deviceOffset(qRound(offset.x() * ratio), qRound(offset.y() * ratio));
  SetNativeWindowShape(*handle, DeviceRegion(shape_, ratio).translated(deviceOffset));
}

bool SkinHostWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == shapedWindow_ && skin_) NativeWindowEvent(event->type());
  return QWidget::eventFilter(watched, event);
}

bool SkinHostWidget::event(QEvent* event) {
  if (isWindow() && skin_) NativeWindowEvent(event->type());
  return QWidget::event(event);
}

// Qt sets its own mask again whenever it makes the native window, in the course of
// showing it: the exact shape follows once the show is through. Another screen may bring
// another ratio.
void SkinHostWidget::NativeWindowEvent(QEvent::Type type) {
  if (type == QEvent::Show || type == QEvent::WinIdChange) {
    if (nativeShape_)
      QMetaObject::invokeMethod(this, [this] { ApplyNativeShape(); }, Qt::QueuedConnection);
  } else if (type == QEvent::ScreenChangeInternal) {
    ApplyShapeAtRatio();
  }
}

void SkinHostWidget::Invalidate(const QRect& rect) { update(rect); }
void SkinHostWidget::InvalidateAll() { update(); }

void SkinHostWidget::ShowCursor(SkinCursor cursor) {
  setCursor(cursor == SkinCursor::Hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SkinHostWidget::CaptureMouse() {
  captured_ = true;
  if (isVisible()) grabMouse();
  trackingTimer_.start();
}

void SkinHostWidget::ReleaseMouse() {
  if (captured_ && isVisible()) releaseMouse();
  captured_ = false;
  trackingTimer_.stop();
}

std::unique_ptr<SkinEntryField> SkinHostWidget::CreateEntryField(const EntryFieldSpec& spec) {
  auto field = std::make_unique<SkinEntryFieldWidget>(this, spec);
  // The field stands for the edit element under it and carries its name.
  if (skin_)
    for (SkinElement* element : AccessibleElements(*skin_))
      if (element->kind() == kKindEdit && element->Rect() == spec.rect && field->lineEdit())
        field->lineEdit()->setAccessibleName(QString::fromStdString(AccessibleNameOf(*element)));
  return field;
}

void SkinHostWidget::FocusMainWindow() { setFocus(Qt::OtherFocusReason); }

void SkinHostWidget::ShowDropDown(DropDownList& list) {
  CloseDropDown();
  // The pop-up is named by the list it drops from; menus hold commands, the redial and
  // country lists values.
  const SkinTracker* tracker = ActiveSkinTracker();
  const SkinElement* element = tracker ? tracker->Element() : nullptr;
  const QString name = element ? QString::fromStdString(AccessibleNameOf(*element)) : QString();
  const bool menu = !element || !(element->attr() & (kAttrRedialList | kAttrCountryList));
  dropDown_ = std::make_unique<SkinDropDownWindow>(this, name, menu);
  dropDown_->onChoose = [this](int row) { ChooseDropDownRow(row); };
  openList_ = &list;
  // A list that would leave the screen at the bottom opens above its element instead.
  if (const QScreen* shown = screen()) {
    const QRect global(mapToGlobal(list.geometry().topLeft()), list.geometry().size());
    if (global.bottom() > shown->availableGeometry().bottom()) list.PlaceAbove();
  }
  dropDown_->Show(list, mapToGlobal(list.geometry().topLeft()));
}

void SkinHostWidget::UpdateDropDown(const DropDownList& list) {
  if (dropDown_) dropDown_->Refresh(list);
}

void SkinHostWidget::CloseDropDown() {
  openList_ = nullptr;
  if (!dropDown_) return;
  dropDown_->Close();
  dropDown_.reset();
}

// As Enter on the row: lit, then taken by the drop-down's own loop.
void SkinHostWidget::ChooseDropDownRow(int row) {
  if (!skin_ || !openList_ || row < 0 || row >= openList_->rowCount()) return;
  openList_->Highlight(row);
  if (dropDown_) dropDown_->Refresh(*openList_);
  skin_->OnKey(Qt::Key_Return, false);
}

bool SkinHostWidget::dropDownShown() const { return dropDown_ && dropDown_->isVisible(); }

const DropDownList* SkinHostWidget::shownDropDown() const {
  return dropDownShown() ? dropDown_->list() : nullptr;
}

void SkinHostWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!skin_) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  // Composed straight on the window's surface, in its device pixels, so a scaled window
  // stays sharp and no second copy of the window's pixels is kept.
  skin_->Paint(painter, devicePixelRatioF() != 1.0);
  PaintRing(painter);
}

QPoint SkinHostWidget::SkinPoint(const QPointF& logical) const {
  return SkinPixelAt(logical, devicePixelRatioF());
}

void SkinHostWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !skin_) return;
  if (ring_) SetRing(nullptr);
  const QPoint at = SkinPoint(event->position());
  if (skin_->OnLButtonDown(at.x(), at.y())) return;
  // A press on no element moves the window.
  QWidget* top = window();
  if (top->windowHandle() && top->windowHandle()->startSystemMove()) return;
  dragging_ = true;
  dragOffset_ = event->globalPosition().toPoint() - top->pos();
}

void SkinHostWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void SkinHostWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = false;
  if (!skin_) return;
  const QPoint at = SkinPoint(event->position());
  skin_->OnLButtonUp(at.x(), at.y());
}

void SkinHostWidget::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    window()->move(event->globalPosition().toPoint() - dragOffset_);
    return;
  }
  if (!skin_) return;
  const QPoint at = SkinPoint(event->position());
  if (!skin_->OnMouseMove(at.x(), at.y()) && onPointerOffElements) onPointerOffElements();
}

void SkinHostWidget::leaveEvent(QEvent*) {
  if (skin_) skin_->OnMouseLeave();
}

void SkinHostWidget::keyPressEvent(QKeyEvent* event) {
  const bool control = event->modifiers() & Qt::ControlModifier;
  if (skin_ && skin_->OnKey(event->key(), control)) return;
  if (RingKey(event)) return;
  const QString text = event->text();
  if (text.isEmpty() || text.at(0).unicode() > 0xff) {
    QWidget::keyPressEvent(event);
    return;
  }
  const char c = static_cast<char>(text.at(0).unicode());
  if (skin_ && skin_->OnCharacter(c)) return;
  if (onCharacter) onCharacter(c);
}

void SkinHostWidget::hideEvent(QHideEvent*) {
  if (skin_) skin_->OnCaptureLost();
}

}  // namespace qv
