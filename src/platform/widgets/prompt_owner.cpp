// prompt_owner.cpp  UI thread only; a guarded pointer forgets a window that is gone.
#include "platform/widgets/prompt_owner.h"

#include <QApplication>

namespace qv {
namespace {

QPointer<QWidget>& RunningWindow() {
  static QPointer<QWidget> window;
  return window;
}

}  // namespace

QWidget* PromptOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return RunningWindow().data();
}

void RaiseWithOwnedWindows(QWidget& window) {
  window.raise();
  QWidget* focus = &window;
  QWidget* modal = QApplication::activeModalWidget();
  // Depth first, so an owner is raised before what it owns.
  for (QWidget* owned : window.findChildren<QWidget*>()) {
    if (!owned->isWindow() || !owned->isVisible()) continue;
    owned->raise();
    if (owned == modal) focus = owned;
  }
  focus->activateWindow();
}

PromptOwnerScope::PromptOwnerScope(QWidget* window) : previous_(RunningWindow()) {
  RunningWindow() = window;
}

PromptOwnerScope::~PromptOwnerScope() { RunningWindow() = previous_; }

}  // namespace qv
