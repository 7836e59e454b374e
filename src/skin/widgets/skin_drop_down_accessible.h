// skin_drop_down_accessible.h  an open drop-down as assistive technology sees it: a popup
// menu (or a list of values) named by its list element, one item per row.
#pragma once

#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QPointer>

#include "skin/widgets/skin_accessible.h"

namespace qv {

class SkinDropDownWindow;

class SkinDropDownAccessible : public QAccessibleWidget {
 public:
  explicit SkinDropDownAccessible(SkinDropDownWindow* window);
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

 private:
  SkinDropDownWindow* dropDown() const;
};

// One row. It holds no Qt object: the window makes it while the list is shown and deletes
// it when the list closes.
class SkinDropDownRowAccessible : public SkinLeafAccessible, public QAccessibleActionInterface {
 public:
  // The action screen readers look for on an item besides "Press".
  static QString defaultAction();

  SkinDropDownRowAccessible(SkinDropDownWindow* window, int row);
  int row() const { return row_; }

  bool isValid() const override;
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

 private:
  QPointer<SkinDropDownWindow> window_;
  int row_;
};

}  // namespace qv
