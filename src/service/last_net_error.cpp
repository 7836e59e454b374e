// last_net_error.cpp  one word shared by the UI thread and the ad threads.
#include "service/last_net_error.h"

#include <atomic>

namespace qv {
namespace {
std::atomic<std::int32_t> g_lastNetError{0};
}

std::int32_t LastNetError() { return g_lastNetError.load(std::memory_order_relaxed); }

void SetLastNetError(std::int32_t code) { g_lastNetError.store(code, std::memory_order_relaxed); }

}  // namespace qv
