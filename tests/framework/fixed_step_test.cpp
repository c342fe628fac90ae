#include <gtest/gtest.h>

#include "framework/fixed_step.h"
#include "framework/globals.h"

namespace {

TEST(FixedStep, RunsAStepOnlyOnceMoreThanOneStepHasPassed) {
    struct Case {
        std::uint32_t last;
        std::uint32_t now;
        std::uint32_t steps;
    };
    const Case cases[] = {
        {1000, 1000, 0}, {1000, 1016, 0}, {1000, 1017, 1}, {1000, 1032, 1},
        {1000, 1033, 2}, {1000, 1040, 2},
        // The clock's 32 bits wrap: the unsigned difference still counts.
        {0xFFFFFFF8u, 0x00000010u, 1}, {0xFFFFFFF0u, 0x00000011u, 2},
        // A long stall catches up 64 steps per second of clock time.
        {0, 1024 + 1, 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dueSteps(c.now, c.last), c.steps) << c.last << " -> " << c.now;
    }
}

TEST(FixedStep, AdvancingByTheDueStepsLeavesLessThanOneStepBehind) {
    std::uint32_t last = 1000;
    last += dueSteps(1040, last) * stepTicks;
    EXPECT_EQ(last, 1032u);
    EXPECT_EQ(dueSteps(1040, last), 0u);
}

}  // namespace
