/*
 * Checks the seeded generator against known values: seed 1 gives 16807, then 282475249, and its
 * ten-thousandth value is 1043618065. Each step multiplies the state by 16807 modulo 2^31 - 1 and
 * returns the new state, and seeding maps any 32-bit seed into the range the step needs. The tests
 * share the one global state, so each one seeds before it reads.
 */
#include <gtest/gtest.h>

#include "framework/park_miller_random.h"

namespace {

TEST(ParkMillerRandom, FollowsTheMinimalStandardSequence) {
    seedRandom(1);
    EXPECT_EQ(nextRandom(), 16807u);
    EXPECT_EQ(nextRandom(), 282475249u);
    EXPECT_EQ(nextRandom(), 1622650073u);
    seedRandom(1);
    std::uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) value = nextRandom();
    EXPECT_EQ(value, 1043618065u);
}

TEST(ParkMillerRandom, StepEqualsTheProductModuloTheMersennePrime) {
    // 2^31 - 2 is -1 modulo 2^31 - 1, so the step gives 2147483647 - 16807 = 2147466840.
    EXPECT_EQ(parkMillerStep(0x7FFFFFFEu), 2147466840u);
    for (std::uint32_t x : {1u, 2u, 65535u, 65536u, 123456789u, 0x40000000u, 0x7FFFFFFDu}) {
        // The reference product is taken in 64 bits, so it cannot overflow before the modulo.
        auto expected = static_cast<std::uint32_t>((16807ull * x) % 0x7FFFFFFFull);
        EXPECT_EQ(parkMillerStep(x), expected) << x;
    }
}

TEST(ParkMillerRandom, SeedingKeepsTheStateInsideItsRange) {
    struct Case {
        std::uint32_t seed;
        std::uint32_t state;
    };
    // Per these cases the top bit is dropped and a result of 0 or 2^31 - 1 becomes 1, since 0
    // would stay 0 forever.
    for (Case c : {Case{0, 1}, Case{0x80000000u, 1}, Case{0x7FFFFFFFu, 1}, Case{0x80000005u, 5},
                   Case{12345, 12345}}) {
        seedRandom(c.seed);
        EXPECT_EQ(randomState, c.state) << c.seed;
    }
}

}  // namespace
