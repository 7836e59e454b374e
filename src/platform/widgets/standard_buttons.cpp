// standard_buttons.cpp  the texts live in one context so that one translation serves all.
#include "platform/widgets/standard_buttons.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

namespace qv {
namespace {

// Gives the standard buttons of a dialog their translated captions. Both overloads walk kNamed,
// ask the dialog for each button and set what Text returns; a button the dialog lacks comes back
// null and is skipped. Call them after the standard buttons are set, because a button added later
// keeps Qt's own caption.
QString Text(QDialogButtonBox::StandardButton which) {
  switch (which) {
    case QDialogButtonBox::Ok: return QCoreApplication::translate("StandardButtons", "OK");
    case QDialogButtonBox::Cancel: return QCoreApplication::translate("StandardButtons", "Cancel");
    case QDialogButtonBox::Yes: return QCoreApplication::translate("StandardButtons", "&Yes");
    case QDialogButtonBox::No: return QCoreApplication::translate("StandardButtons", "&No");
    case QDialogButtonBox::Retry: return QCoreApplication::translate("StandardButtons", "Retry");
    case QDialogButtonBox::Close: return QCoreApplication::translate("StandardButtons", "Close");
    default: return {};
  }
}

// Keep in step with Text: a button listed here without a case there would get an empty caption.
constexpr QDialogButtonBox::StandardButton kNamed[] = {QDialogButtonBox::Ok, QDialogButtonBox::Cancel,
                                                       QDialogButtonBox::Yes, QDialogButtonBox::No,
                                                       QDialogButtonBox::Retry, QDialogButtonBox::Close};

}  // namespace

void NameStandardButtons(QDialogButtonBox& buttons) {
  for (QDialogButtonBox::StandardButton which : kNamed)
    if (QPushButton* button = buttons.button(which)) button->setText(Text(which));
}

void NameStandardButtons(QMessageBox& box) {
  // Qt gives a standard button the same value in both enums, so the cast finds the right one.
  for (QDialogButtonBox::StandardButton which : kNamed)
    if (QAbstractButton* button = box.button(static_cast<QMessageBox::StandardButton>(which)))
      button->setText(Text(which));
}

}  // namespace qv
