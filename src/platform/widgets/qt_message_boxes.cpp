// qt_message_boxes.cpp  modal, like every window of the program.
#include "platform/widgets/qt_message_boxes.h"

#include <QMessageBox>

namespace qv {

MessageBoxAnswer QtMessageBoxes::Show(const std::string& text, const std::string& caption,
                                      MessageBoxButtons buttons, MessageBoxIcon icon) {
  QMessageBox box(parent_);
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
  switch (box.exec()) {
    case QMessageBox::Cancel: return MessageBoxAnswer::Cancel;
    case QMessageBox::Retry: return MessageBoxAnswer::Retry;
    case QMessageBox::Yes: return MessageBoxAnswer::Yes;
    case QMessageBox::No: return MessageBoxAnswer::No;
    default: return buttons == MessageBoxButtons::Ok ? MessageBoxAnswer::Ok : MessageBoxAnswer::Cancel;
  }
}

}  // namespace qv
