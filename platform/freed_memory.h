#pragma once
// The C library's allocator keeps memory that was freed for later use, in one
// pool per thread that allocated it; a pool of a thread that has ended is
// reused only by later threads. After large work that is over (a recording)
// the program hands that memory back to the system.

namespace quarn::platform {

// Gives the free memory of every pool back to the system.
void giveFreedMemoryBack();

}  // namespace quarn::platform
