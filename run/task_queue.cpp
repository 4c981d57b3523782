#include "run/task_queue.h"

#include <algorithm>

namespace kesit {

std::size_t ThreadsFor(std::size_t wanted) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)wanted;
    return 1; // a page's module has no threads
#else
    // Beyond a few, the one thread that reads and writes is the limit.
    constexpr std::size_t kMostByDefault = 8;
    if (wanted == 0)
        return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostByDefault);
    return wanted;
#endif
}

} // namespace kesit
