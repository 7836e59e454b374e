// skin_drop_down_window.h  the borderless pop-up that shows an open drop-down's rows.
#pragma once

#include <QAccessible>
#include <QWidget>
#include <functional>
#include <vector>

namespace qv {

class DropDownList;

// Only paints, and tells assistive technology which row is lit: the skin host keeps the
// mouse and feeds the drop-down's logic. One window per opening, so nothing of an
// earlier list stays in the accessible tree.
class SkinDropDownWindow : public QWidget {
 public:
  // `name` is the list element's accessible name; `menu` says whether the rows are
  // commands (a menu) or values (redial numbers, countries).
  SkinDropDownWindow(QWidget* parent, const QString& name, bool menu);
  ~SkinDropDownWindow() override;

  void Show(const DropDownList& list, const QPoint& globalTopLeft);
  void Refresh(const DropDownList& list);
  // Hides the window and forgets the list, which ends with its tracking.
  void Close();
  // The list shown, while the window is open.
  const DropDownList* list() const { return list_; }
  bool menu() const { return menu_; }

  // A row's accessible object while the list is shown, made once per row.
  QAccessibleInterface* RowInterface(int row);
  // A row chosen from outside the mouse and the keys: does what Enter on it does.
  std::function<void(int row)> onChoose;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void TellHighlight();
  void ForgetRows();

  const DropDownList* list_ = nullptr;
  bool menu_;
  std::vector<QAccessible::Id> rowIds_;  // 0 where not made yet
  int toldHighlight_ = -1;
};

}  // namespace qv
