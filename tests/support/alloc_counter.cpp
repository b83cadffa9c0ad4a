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
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace testsupport {
AllocationScope::AllocationScope() : start_(t_allocations) { ++t_scopes; }
AllocationScope::~AllocationScope() { --t_scopes; }
size_t AllocationScope::Count() const { return t_allocations - start_; }
}  // namespace testsupport
