// The heap measure the cost tests of this program use: a work that throws hands the thread's
// count back to the measure around it, which goes on counting.
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HeapAsked.h"

namespace {

using lanyu::testing::heapAskedBy;

TEST(HeapAsked, AThrowingWorkLeavesTheOuterMeasureCounting) {
    constexpr std::size_t kAfter = 1 << 16;
    std::unique_ptr<std::vector<char>> kept;
    const std::size_t outer = heapAskedBy([&] {
        EXPECT_THROW(heapAskedBy([] { throw std::runtime_error("work failed"); }), std::runtime_error);
        kept = std::make_unique<std::vector<char>>(kAfter);
    });
    EXPECT_GE(outer, kAfter);
}

} // namespace
