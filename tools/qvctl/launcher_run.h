// launcher_run.h  starting the program through its launcher when nothing answers.
#pragma once

#include <string>

namespace qvctl {

// Runs `launcher` in `folder` with no standard streams of ours (the program it starts
// outlives qvctl, and a caller reading qvctl's output to its end must not wait for the
// program) and waits up to `timeoutMs` for it to end; false when it cannot run or does not
// end in time (it is stopped then).
bool RunLauncher(const std::string& launcher, const std::string& folder, int timeoutMs);

}  // namespace qvctl
