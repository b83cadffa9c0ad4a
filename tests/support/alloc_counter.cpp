#include "support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t t_allocations = 0;
thread_local int t_scopes = 0;

void* Allocate(std::size_t n) {
    if (t_scopes > 0) ++t_allocations;
    if (n == 0) n = 1;
    if (void* p = std::malloc(n)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t al) {
    if (t_scopes > 0) ++t_allocations;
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
