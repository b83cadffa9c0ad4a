// The tests' allocation counter replaces the global new and delete: every form the library uses
// must pair with its own release, or the sanitizer build reports a mismatch in unrelated tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

#include "support/alloc_counter.h"

TEST(AllocationCounter, EveryFormOfNewPairsWithItsDeleteAndIsCounted) {
    testsupport::AllocationScope scope;
    std::vector<int> v{5, 3, 9, 1, 7, 3};
    std::stable_sort(v.begin(), v.end());  // a no-throw temporary buffer
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    int* n = new (std::nothrow) int(4);
    delete n;
    struct alignas(64) Wide {
        char bytes[64];
    };
    auto* w = new Wide;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % 64, 0u);
    delete w;
    auto* ws = new Wide[3];
    delete[] ws;
    EXPECT_GE(scope.Count(), 4u);
}
