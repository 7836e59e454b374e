// trace_log.h  the diagnostic log "log/trace.txt", written only when someone created it.
#pragma once

#include <ctime>

namespace qv {

// Severity numbers callers pass; the writer does not record them.
enum TraceSeverity : int { kTraceError = 0, kTraceInfo = 2 };

// Creates the lock. First thing the program does.
void TraceLogStart();
// Closes the file and removes the lock. Nothing may be written afterwards.
void TraceLogStop();
// Writes one timestamped line ending in CR LF, if "log/trace.txt" exists under the
// current folder. printf-style; the message is cut after 1,023 characters.
void TraceLog(int severity, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The line's timestamp text, "MM/DD hh:mm:ss " at UTC minus 8 hours, for a UTC time.
void FormatTraceTimestamp(std::time_t utcSeconds, char (&out)[32]);

// For tests: replaces the clock the writer reads (nullptr restores the real one).
void SetTraceClockForTesting(std::time_t (*clock)());

}  // namespace qv
