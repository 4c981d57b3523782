#pragma once

// The heap one input makes the program hold at its peak, held to what
// kesit-calc promises: under 64 MB whatever the input. Counted through the
// sanitizer's allocation hooks (a build without a sanitizer counts
// nothing), so that a peak between libFuzzer's once-a-second looks at the
// resident set, or made of many small blocks below -malloc_limit_mb, is
// seen too.

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void *, std::size_t),
                                              void (*)(const volatile void *))
    __attribute__((weak));
std::size_t __sanitizer_get_allocated_size(const volatile void *) __attribute__((weak));
}

namespace kesit_fuzz {

constexpr long long kHeapCap = 64ll << 20;

// Bytes allocated and not freed since the hooks were installed (blocks from
// before are freed uncounted, so only differences mean anything).
inline std::atomic<long long> gLive{0};
inline std::atomic<long long> gPeak{0};

inline void OnMalloc(const volatile void *, std::size_t size) {
    const long long live =
        gLive.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
}

inline void OnFree(const volatile void *block) {
    if (block)
        gLive.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(block)));
}

// The heap held from its construction to its end must stay under the cap.
class HeapCap {
  public:
    HeapCap() {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks &&
                                      __sanitizer_get_allocated_size &&
                                      __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
        (void)installed;
        base_ = gLive.load();
        gPeak.store(base_);
    }
    ~HeapCap() {
        const long long peak = gPeak.load() - base_;
        if (peak >= kHeapCap) {
            std::fprintf(stderr, "the input made the program hold %lld bytes at once\n", peak);
            std::abort();
        }
    }
    HeapCap(const HeapCap &) = delete;
    HeapCap &operator=(const HeapCap &) = delete;

  private:
    long long base_ = 0;
};

} // namespace kesit_fuzz
