// prompt_owner.h  which window a prompt or message box belongs to.
#pragma once

#include <QPointer>
#include <QWidget>

namespace qv {

// The window a new prompt is opened for: the prompt already up (a box asked from a
// prompt), else the window that runs now (the sign-in dialog or the main window), else
// none. A prompt parented to it stays above it and comes along when it is raised.
QWidget* PromptOwner();

// Raises `window` and then the visible windows it owns (prompts, boxes, companions), so
// none ends up behind it even without a window manager; the active modal prompt among
// them gets the focus, else the window itself.
void RaiseWithOwnedWindows(QWidget& window);

// Makes `window` the owner of new prompts while the scope lives; scopes nest.
class PromptOwnerScope {
 public:
  explicit PromptOwnerScope(QWidget* window);
  ~PromptOwnerScope();
  PromptOwnerScope(const PromptOwnerScope&) = delete;
  PromptOwnerScope& operator=(const PromptOwnerScope&) = delete;

 private:
  QPointer<QWidget> previous_;
};

}  // namespace qv
