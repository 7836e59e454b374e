// qt_message_boxes.h  MessageBoxes shown as real QMessageBox dialogs; without a given
// parent each box belongs to PromptOwner().
#pragma once

#include "platform/message_box.h"

class QWidget;

namespace qv {

class QtMessageBoxes : public MessageBoxes {
 public:
  explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
  MessageBoxAnswer Show(const std::string& text, const std::string& caption,
                        MessageBoxButtons buttons, MessageBoxIcon icon) override;

 private:
  QWidget* parent_;
};

}  // namespace qv
