// wave_library.cpp  the library opened through the platform's loader.
#include "calling/wave_library.h"

#include <mutex>

#include "base/trace_log.h"
#include "platform/library/shared_library.h"

namespace qv {

// Loads the wave library on first use and makes a new wave object for each successful call, owned
// by a pointer that hands it back to the library's own destroy function. The handle and its mutex
// are shared by all callers; a failed open is tried again on the next call.
WaveCtrlPointer CreateWaveCtrl(void* window, int flags) {
  static std::mutex lock;
  static SharedLibrary library;
  std::lock_guard guard(lock);
  if (!library.isOpen() && !library.Open(kWaveLibraryName)) {
    TraceLog(kTraceError, "wave library: %s", library.error().c_str());
    return WaveCtrlPointer(nullptr, {});
  }
  auto create = reinterpret_cast<CreateWaveCtrlFunction>(library.Function(kCreateWaveCtrlSymbol));
  auto destroy = reinterpret_cast<DestroyWaveCtrlFunction>(library.Function(kDestroyWaveCtrlSymbol));
  // Both are needed before anything is made: an object without its destroy function could not be
  // released.
  if (!create || !destroy) {
    TraceLog(kTraceError, "wave library %s lacks its entry points", library.path().c_str());
    return WaveCtrlPointer(nullptr, {});
  }
  CWaveCtrl* wave = create(window, flags);
  if (!wave) TraceLog(kTraceError, "wave library could not open the sound system");
  return WaveCtrlPointer(wave, {destroy});
}

}  // namespace qv
