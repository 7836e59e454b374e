// http_transport.cpp  the process's default transport, set once at start-up.
#include "platform/http_transport.h"

#include <atomic>

namespace qv {
namespace {
std::atomic<HttpTransport*> g_defaultTransport{nullptr};
}

HttpTransport* DefaultHttpTransport() { return g_defaultTransport.load(); }

void SetDefaultHttpTransport(HttpTransport* transport) { g_defaultTransport.store(transport); }

}  // namespace qv
