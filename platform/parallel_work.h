#pragma once
// Work of many independent items (folders to walk, record files to read) shared
// among the processor's cores.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quarn::platform {

// The cores this process may run on (its processor affinity, which a studio or a
// container may limit), at least 1.
std::size_t usableCores();

// How many threads runInParallel lets wait on the disk at once (at least one per
// usable core): a disk serves many requests at a time, an SSD only reaching its
// speed with tens of them in flight, and a thread that waits on it uses no core.
std::size_t diskRequestsInFlight();

// Lets the program's threads share one memory pool per usable core (the C
// library makes up to eight per core): every thread runInParallel adds while it
// waits on the disk would otherwise keep a pool of its own, mostly free, for the
// rest of the run. Called once at start-up, before the first parallel work.
void shareMemoryPoolsAmongCores();

// The blocks this thread has had read from the disk so far (what it needed and
// the memory did not hold), counted in 512-byte units.
std::uint64_t blocksReadByThisThread();

// Calls `job(i)` once for every i below `count`, each thread taking the next item
// as it is done; returns when every item is done. Each call must touch only what
// belongs to its own item. Work done from memory runs on up to one thread per
// usable core (the calling thread among them), a thread started for each further
// `itemsPerThread` items. Each item that had to be read from the disk starts one
// more thread, up to diskRequestsInFlight(), so that a walk of folders the memory
// does not hold keeps the disk busy while the threads wait.
void runInParallel(std::size_t count, std::size_t itemsPerThread, const std::function<void(std::size_t)>& job);

}  // namespace quarn::platform
