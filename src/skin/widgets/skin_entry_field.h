// skin_entry_field.h  the native entry field over an edit element.
#pragma once

#include <QLineEdit>
#include <QPointer>

#include "skin/skin_window.h"

namespace qv {

class SkinEntryFieldWidget : public SkinEntryField {
 public:
  SkinEntryFieldWidget(QWidget* parent, const EntryFieldSpec& spec);
  ~SkinEntryFieldWidget() override;
  std::string Text() const override;
  void TypeCharacter(char c) override;
  QLineEdit* lineEdit() const { return edit_; }

 private:
  // The host may go first and take its children along.
  QPointer<QLineEdit> edit_;
};

}  // namespace qv
