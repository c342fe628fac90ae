// The generator's own elementary functions agree with the C library's to near double precision.

#include <gtest/gtest.h>

#include <cmath>

#include "assets/det_math.h"

TEST(DeterministicMath, AgreesWithTheLibraryOverWideRanges) {
    // About 5840 steps spread over many periods. sin, cos and atan2 are held to an absolute 1e-12.
    // exp is held to a relative one, because it grows to e^10 at x = 40.
    for (double x = -40.0; x <= 40.0; x += 0.0137) {
        EXPECT_NEAR(assets::dsin(x), std::sin(x), 1e-12) << x;
        EXPECT_NEAR(assets::dcos(x), std::cos(x), 1e-12) << x;
        EXPECT_NEAR(assets::dexp(x / 4.0), std::exp(x / 4.0), 1e-12 * std::exp(x / 4.0)) << x;
        EXPECT_NEAR(assets::datan2(x, 7.0 - x), std::atan2(x, 7.0 - x), 1e-12) << x;
    }
    for (double x = 1e-3; x < 1e4; x *= 1.37) {
        EXPECT_NEAR(assets::dlog(x), std::log(x), 1e-12) << x;
        EXPECT_NEAR(assets::dpow(x, 0.37), std::pow(x, 0.37), 1e-11 * std::pow(x, 0.37)) << x;
    }
    // Exact equality: on the negative x and y axes the result must be the constant itself, not
    // merely close to it.
    EXPECT_EQ(assets::datan2(0.0, -1.0), assets::pi);
    EXPECT_EQ(assets::datan2(-1.0, 0.0), -assets::pi / 2.0);
}
