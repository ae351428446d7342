#include "platform/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace quarn::platform {

void runInParallel(std::size_t count, std::size_t itemsPerThread, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) job(i);
    };
    const std::size_t threads = std::min<std::size_t>(count / std::max<std::size_t>(itemsPerThread, 1) + 1,
                                                      std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace quarn::platform
