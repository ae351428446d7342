#pragma once
// Work of many independent items (folders to walk, record files to read) shared
// among the processor's cores.

#include <cstddef>
#include <functional>

namespace quarn::platform {

// The cores this process may run on (its processor affinity, which a studio or a
// container may limit), at least 1.
std::size_t usableCores();

// Calls `job(i)` once for every i below `count`, on up to one thread per usable
// core (the calling thread among them), each thread taking the next item as it is
// done; a thread is started for each further `itemsPerThread` items. Returns when
// every item is done. Each call must touch only what belongs to its own item.
void runInParallel(std::size_t count, std::size_t itemsPerThread, const std::function<void(std::size_t)>& job);

}  // namespace quarn::platform
