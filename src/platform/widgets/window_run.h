// window_run.h  runs a window that the user may hide and show again until it ends.
#pragma once

class QDialog;

namespace qv {

// Shows `window` non-modally and runs a local event loop that only the window's end
// (QDialog::done, accept, reject) quits, so hiding, minimising and showing it never end
// the run, and other windows (the tray icon above all) keep their input. While it runs,
// the window owns the prompts opened for it (PromptOwner). Returns the window's result.
int RunWindowUntilDone(QDialog& window);

}  // namespace qv
