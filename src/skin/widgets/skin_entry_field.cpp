// skin_entry_field.cpp  a frameless QLineEdit in the element's colours.
#include "skin/widgets/skin_entry_field.h"

#include <QPalette>

#include "skin/skin_fonts.h"

namespace qv {

// Creates a frameless line edit over the given rectangle, styled and filled from the spec, and
// gives it the focus at once.
SkinEntryFieldWidget::SkinEntryFieldWidget(QWidget* parent, const EntryFieldSpec& spec)
    : edit_(new QLineEdit(parent)) {
  edit_->setFrame(false);
  edit_->setMaxLength(spec.maxLength);
  edit_->setFont(spec.font);
  QPalette palette = edit_->palette();
  palette.setColor(QPalette::Text, spec.textColor);
  palette.setColor(QPalette::Base, spec.fillColor);
  edit_->setPalette(palette);
  edit_->setGeometry(spec.rect);
  edit_->setText(SkinText(spec.text));
  edit_->show();
  edit_->setFocus(Qt::MouseFocusReason);
}

// If the parent has already deleted the edit, the QPointer is null and the delete does nothing.
SkinEntryFieldWidget::~SkinEntryFieldWidget() { delete edit_; }

std::string SkinEntryFieldWidget::Text() const { return edit_ ? edit_->text().toStdString() : std::string(); }

// Goes in at the cursor, replacing any selection and respecting the maximum length.
void SkinEntryFieldWidget::TypeCharacter(char c) {
  if (edit_) edit_->insert(QString(QChar::fromLatin1(c)));
}

}  // namespace qv
