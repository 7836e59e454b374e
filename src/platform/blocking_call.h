// blocking_call.h  runs slow work off the UI thread while the UI thread waits for it.
#pragma once

#include <functional>

namespace qv {

// Runs `work` and returns when it is done. Called on the application's UI thread, the work
// runs on a worker thread while the caller waits in a local event loop that keeps painting
// and timers going but takes no user input; anywhere else it simply runs in place.
void RunBlockingCall(const std::function<void()>& work);

// Starts a worker now, for the first call to find waiting. Starting a thread waits while
// another thread loads a library, and the voice engine's library loads while the sign-in's
// first requests go out.
void PrepareBlockingCalls();

}  // namespace qv
