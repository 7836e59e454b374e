// qt_message_boxes.cpp  modal boxes that belong to the window they were asked for.
#include "platform/widgets/qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/widgets/prompt_owner.h"
#include "platform/widgets/standard_buttons.h"

namespace qv {

MessageBoxAnswer QtMessageBoxes::Show(const std::string& text, const std::string& caption,
                                      MessageBoxButtons buttons, MessageBoxIcon icon) {
  // Parented (so transient for its window): raising that window brings the box along
  // and never covers it.
  QMessageBox box(parent_ ? parent_ : PromptOwner());
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  switch (icon) {
    case MessageBoxIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageBoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageBoxIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageBoxIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageBoxIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  switch (buttons) {
    case MessageBoxButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageBoxButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    case MessageBoxButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageBoxButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
  }
  NameStandardButtons(box);
  // A box asked while the caller shows the wait cursor still waits for a click.
  const bool waiting = QApplication::overrideCursor() != nullptr;
  if (waiting) QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int pressed = box.exec();
  if (waiting) QApplication::restoreOverrideCursor();
  switch (pressed) {
    case QMessageBox::Cancel: return MessageBoxAnswer::Cancel;
    case QMessageBox::Retry: return MessageBoxAnswer::Retry;
    case QMessageBox::Yes: return MessageBoxAnswer::Yes;
    case QMessageBox::No: return MessageBoxAnswer::No;
    default: return buttons == MessageBoxButtons::Ok ? MessageBoxAnswer::Ok : MessageBoxAnswer::Cancel;
  }
}

}  // namespace qv
