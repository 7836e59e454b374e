// process_heap.cpp  glibc's arena limit; other C libraries keep their own policy.
#include "platform/process_heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qv {

void UseFewHeapArenas() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace qv
