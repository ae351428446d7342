/*
 * Calls malloc_trim with zero padding, so no free memory is held back untrimmed.
 */
#include "platform/freed_memory.h"

#include <malloc.h>

namespace quarn::platform {

void giveFreedMemoryBack() {
    ::malloc_trim(0);
}

}  // namespace quarn::platform
