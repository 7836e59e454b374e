// skin_accessible.h  the skin's elements as accessible objects: the skin host widget's
// accessible children, one per visible element, made by a factory installed once.
#pragma once

#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QPointer>

namespace qv {

class SkinElement;
class SkinHostWidget;

// Installs the factory that gives every skin host its element children (once a process).
void InstallSkinAccessibility();

// An accessible object with no Qt object and no children of its own: a skin element or a
// drop-down row, whose owner says whether it is still there.
class SkinLeafAccessible : public QAccessibleInterface {
 public:
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}
};

// The skin host: its elements in reading order, then its child widgets (entry fields).
class SkinHostAccessible : public QAccessibleWidget {
 public:
  explicit SkinHostAccessible(SkinHostWidget* host);
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

 private:
  SkinHostWidget* host() const;
};

// One element. It holds no Qt object: the host owns the element's skin and says whether
// the element still belongs to it.
class SkinElementAccessible : public SkinLeafAccessible,
                              public QAccessibleActionInterface,
                              public QAccessibleValueInterface,
                              public QAccessibleTextInterface {
 public:
  SkinElementAccessible(SkinHostWidget* host, SkinElement* element);
  SkinElement* element() const { return element_; }

  bool isValid() const override;
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleActionInterface
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

  // QAccessibleValueInterface (sliders)
  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

  // QAccessibleTextInterface (labels and entry fields, read only)
  void selection(int, int* startOffset, int* endOffset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override;
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int) const override { return rect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override;

 private:
  QString CurrentText() const;

  QPointer<SkinHostWidget> host_;
  SkinElement* element_;
};

}  // namespace qv
