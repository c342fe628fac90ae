// Rect's centre and Vector3's in-place arithmetic.

#include <gtest/gtest.h>

#include <array>

#include "world/rect.h"
#include "world/vector3.h"

// The centre is x + w/2, so 2 + 0.25 = 2.25. setCenter({5, 5}) puts x at 5 - 0.25 = 4.75 and
// leaves w and h unchanged.
TEST(Rect, CentreIsReadAndMovedWithTheSizeKept) {
    Rect rect{2, 3, 0.5f, 0.5f};
    Point centre = rect.getCenter();
    EXPECT_FLOAT_EQ(centre.x, 2.25f);
    EXPECT_FLOAT_EQ(centre.y, 3.25f);
    rect.setCenter({5, 5});
    EXPECT_FLOAT_EQ(rect.x, 4.75f);
    EXPECT_FLOAT_EQ(rect.y, 4.75f);
    EXPECT_FLOAT_EQ(rect.w, 0.5f);
    EXPECT_FLOAT_EQ(rect.h, 0.5f);
}

TEST(Vector3, ScalesAndAddsInPlace) {
    Vector3 v{};
    v.set(1, 2, 3);
    v.scale(2);
    v.scaleX(0.5f);
    v.scaleY(-1);
    v.scaleZ(10);
    // Trace: (1,2,3) scaled by 2 gives (2,4,6), then x·0.5 = 1, y·-1 = -4, z·10 = 60.
    EXPECT_EQ((std::array<float, 3>{v.x, v.y, v.z}), (std::array<float, 3>{1, -4, 60}));
    // += must return v itself, giving (2,-3,61); add({-2,4,0}) then gives (0,1,61).
    Vector3& same = (v += Vector3{1, 1, 1});
    EXPECT_EQ(&same, &v);
    v.add({-2, 4, 0});
    EXPECT_EQ((std::array<float, 3>{v.x, v.y, v.z}), (std::array<float, 3>{0, 1, 61}));
}
