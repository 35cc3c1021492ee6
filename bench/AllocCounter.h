#pragma once
// Counts heap allocations of the whole process, so a benchmark can report allocations per frame.
// Include from exactly one .cpp of a benchmark executable.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace bench

#if defined(__GNUC__) && !defined(__clang__)
// g++ sees malloc behind operator new once inlined and flags the matching free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
