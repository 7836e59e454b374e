// wait_pumping.h  a wait that keeps the program's windows alive.
#pragma once

namespace qv {

// Returns after `milliseconds`, having dispatched every event that arrived meanwhile.
// Runs a local event loop until the deadline; 0 returns at once.
void WaitPumpingMessages(int milliseconds);

}  // namespace qv
