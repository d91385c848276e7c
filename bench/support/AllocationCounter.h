// Counts the whole program's heap allocations (malloc, calloc and realloc) by interposing the C
// allocator. Include it in one benchmark program only: it defines the allocator's entry points.
// Under the sanitizers the allocator is theirs: nothing is counted there (the count stays 0).
#pragma once

#include <atomic>
#include <cstdlib>

namespace bench {
inline std::atomic<long long> gAllocations{0};

// The allocations made so far.
inline long long AllocationsSoFar()
{
    return gAllocations.load(std::memory_order_relaxed);
}
} // namespace bench

#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

extern "C" void* malloc(size_t size)
{
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size)
{
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size)
{
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
#endif
