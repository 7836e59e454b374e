// process_heap.h  how the C library's allocator serves this process.
#pragma once

namespace qv {

// At most two allocation arenas for the whole process. By default every thread that
// allocates gets an arena of its own (Qt's pool, D-Bus, X events, the engine and each call's
// media threads), and each keeps its freed blocks for itself; the program's threads
// allocate little, so sharing costs no waiting worth having. Call before any thread starts.
void UseFewHeapArenas();

}  // namespace qv
