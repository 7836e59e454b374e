// guest_mode.cpp  a process-wide flag.
#include "service/guest_mode.h"

#include <atomic>

namespace qv {
namespace {
std::atomic<int> g_guestMode{0};
}

int GuestMode() { return g_guestMode.load(); }

void SetGuestMode(int value) { g_guestMode.store(value ? 1 : 0); }

}  // namespace qv
