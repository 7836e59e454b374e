// trace_log.cpp  one lock for whole lines; the file is opened once and never created.
#include "base/trace_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace qv {
namespace {

constexpr const char* kTracePath = "log/trace.txt";
constexpr std::time_t kServiceClockOffset = 8 * 3600;  // the service's clock: UTC - 8, no DST
constexpr std::size_t kMessageLimit = 1024;            // bytes, terminator included

struct TraceState {
  std::mutex lock;
  int fd = -1;
};

std::mutex g_lifecycle;              // guards g_state itself
std::shared_ptr<TraceState> g_state;  // empty before start and after stop
std::time_t (*g_clock)() = nullptr;

std::time_t Now() { return g_clock ? g_clock() : std::time(nullptr); }

std::shared_ptr<TraceState> CurrentState() {
  std::lock_guard guard(g_lifecycle);
  return g_state;
}

}  // namespace

void TraceLogStart() {
  std::lock_guard guard(g_lifecycle);
  if (!g_state) g_state = std::make_shared<TraceState>();
}

void TraceLogStop() {
  std::shared_ptr<TraceState> state;
  {
    std::lock_guard guard(g_lifecycle);
    state.swap(g_state);
  }
  if (!state) return;
  std::lock_guard lineGuard(state->lock);
  if (state->fd >= 0) ::close(state->fd);
  state->fd = -1;
}

void FormatTraceTimestamp(std::time_t utcSeconds, char (&out)[32]) {
  std::time_t shifted = utcSeconds - kServiceClockOffset;
  std::tm parts{};
  gmtime_r(&shifted, &parts);
  std::snprintf(out, sizeof out, "%02d/%02d %02d:%02d:%02d ", parts.tm_mon + 1, parts.tm_mday,
                parts.tm_hour, parts.tm_min, parts.tm_sec);
}

void SetTraceClockForTesting(std::time_t (*clock)()) { g_clock = clock; }

void TraceLog(int /*severity*/, const char* format, ...) {
  std::shared_ptr<TraceState> state = CurrentState();
  if (!state) return;
  std::lock_guard lineGuard(state->lock);

  char message[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, kMessageLimit, format, args);
  va_end(args);

  char stamp[32];
  FormatTraceTimestamp(Now(), stamp);

  if (state->fd < 0) {
    // No O_CREAT: tracing is switched on only by the file's presence.
    state->fd = ::open(kTracePath, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (state->fd < 0) return;
  }
  std::string line = std::string(stamp) + message;
  [[maybe_unused]] ssize_t a = ::write(state->fd, line.data(), line.size());
  [[maybe_unused]] ssize_t b = ::write(state->fd, "\r\n", 2);
}

}  // namespace qv
