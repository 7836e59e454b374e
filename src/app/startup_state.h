// startup_state.h  the few process-wide flags of start-up, shared with the main window.
#pragma once

namespace qv {

struct StartupState {
  int ExitAfterMainWindow = 1;   // 0: the main window asked for another sign-in pass
  int SignedOut = 0;             // 1 after a sign-out, until the next successful sign-in
  int NetworkDetectPending = 0;  // 1: detect the network type before the next sign-in
};

// The process's one instance; touched on the UI thread only.
StartupState& Startup();

}  // namespace qv
