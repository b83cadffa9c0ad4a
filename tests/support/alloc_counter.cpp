#include "support/alloc_counter.h"

#include <cstdlib>
#include <new>

// Called for each allocation a scope counts: a debugger's breakpoint here shows what allocated
// (gdb -ex 'break lr_counted_allocation' -ex run --args build/bin/tests_run --gtest_filter=...).
extern "C" __attribute__((noinline)) void lr_counted_allocation() { asm volatile(""); }

namespace {
thread_local size_t t_allocations = 0;
thread_local int t_scopes = 0;

void CountOne() {
    if (t_scopes <= 0) return;
    ++t_allocations;
    lr_counted_allocation();
}

void* Allocate(std::size_t n) {
    CountOne();
    if (n == 0) n = 1;
    if (void* p = std::malloc(n)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t al) {
    CountOne();
    std::size_t a = static_cast<std::size_t>(al);
    if (a < sizeof(void*)) a = sizeof(void*);
    n = (n + a - 1) / a * a;  // aligned_alloc wants a multiple of the alignment
    if (n == 0) n = a;
    if (void* p = std::aligned_alloc(a, n)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Every form of new and delete is replaced, so that each allocation the library makes (the
// no-throw forms behind std::stable_sort's buffer, the aligned forms) pairs with its release.

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void* operator new(std::size_t n, std::align_val_t al) { return AllocateAligned(n, al); }
void* operator new[](std::size_t n, std::align_val_t al) { return AllocateAligned(n, al); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace testsupport {
AllocationScope::AllocationScope() : start_(t_allocations) { ++t_scopes; }
AllocationScope::~AllocationScope() { --t_scopes; }
size_t AllocationScope::Count() const { return t_allocations - start_; }
}  // namespace testsupport
