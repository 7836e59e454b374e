// message_box.h  the questions and notices the logic puts to the user.
#pragma once

#include <string>

namespace qv {

// What the user pressed.
enum class MessageBoxAnswer { Ok, Cancel, Retry, Yes, No };

enum class MessageBoxButtons { Ok, RetryCancel, YesNo, OkCancel };
enum class MessageBoxIcon { None, Information, Warning, Error, Question };

// The UI implements this with real dialogs; tests answer from a script. Texts come from the
// string table, so callers pass finished texts.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MessageBoxAnswer Show(const std::string& text, const std::string& caption,
                                MessageBoxButtons buttons, MessageBoxIcon icon) = 0;
};

}  // namespace qv
