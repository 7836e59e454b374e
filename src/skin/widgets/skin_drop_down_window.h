// skin_drop_down_window.h  the borderless pop-up that shows an open drop-down's rows.
#pragma once

#include <QWidget>

namespace qv {

class DropDownList;

// Only paints: the skin host keeps the mouse and feeds the drop-down's logic.
class SkinDropDownWindow : public QWidget {
 public:
  explicit SkinDropDownWindow(QWidget* parent);
  void Show(const DropDownList& list, const QPoint& globalTopLeft);
  void Refresh(const DropDownList& list);
  // Hides the window and forgets the list, which ends with its tracking.
  void Close();
  // The list shown, while the window is open.
  const DropDownList* list() const { return list_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const DropDownList* list_ = nullptr;
};

}  // namespace qv
