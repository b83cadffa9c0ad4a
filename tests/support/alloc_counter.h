#pragma once
// Counts heap allocations made on the calling thread while a scope is open.
#include <cstddef>

namespace testsupport {

class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    size_t Count() const;

private:
    size_t start_;
};

}  // namespace testsupport
