// tarq_exports.cpp  the library's three C entry points; everything else is reached
// through the CTarqWrapper instance.
#include <cstdint>
#include <mutex>

#include "tarq_engine.h"

namespace {
std::mutex g_instanceLock;
qv::engine::TarqEngine* g_instance = nullptr;
}  // namespace

// Creates the process's engine (one per process; a second call returns the same one).
extern "C" __attribute__((visibility("default"))) std::int32_t stCreateTarq(
    qv::CTarqWrapper** instance) {
  if (!instance) return -1;
  std::lock_guard guard(g_instanceLock);
  try {
    if (!g_instance) g_instance = new qv::engine::TarqEngine();
  } catch (...) {
    *instance = nullptr;
    return -1;
  }
  *instance = g_instance;
  return 0;
}

// Destroys the engine made by stCreateTarq (shutting it down first if needed).
extern "C" __attribute__((visibility("default"))) std::int32_t stCloseTarq() {
  std::lock_guard guard(g_instanceLock);
  delete g_instance;
  g_instance = nullptr;
  return 0;
}

// The file version the program reads as the engine's generation (major 4).
extern "C" __attribute__((visibility("default"))) const char* GetLibraryFileVersion() {
  return "4.0.0.0";
}
