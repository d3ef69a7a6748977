/*
 * Fixes the conventions of the math helpers with known values: which way positive Euler angles
 * turn, how angles wrap, and which helpers stop at their end value. The random test runs two
 * equally seeded generators side by side to show that the seed decides the sequence.
 */
#include <gtest/gtest.h>

#include "engine/base/math.h"
#include "engine/base/random.h"

using namespace engine;

// Each case turns about one axis by 90 degrees, so a wrong sign or swapped axis shows as a
// different unit vector.
TEST(Math, ReferenceDirectionsOfEulerAngles) {
    struct Case {
        Vec3 euler;
        Vec3 forward, up, right;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        const Quat q = fromEuler(c.euler);
        EXPECT_TRUE(approxEqual(forwardOf(q), c.forward))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_TRUE(approxEqual(upOf(q), c.up));
        EXPECT_TRUE(approxEqual(rightOf(q), c.right));
    }
    // Two angles together also fix their order: x and z are cos 30 × sin 45 = 0.612, and y is -sin
    // 30 = -0.5.
    const Vec3 f = forwardOf(fromEuler({30, 45, 0}));
    EXPECT_NEAR(f.x, 0.612f, 1e-3f);
    EXPECT_NEAR(f.y, -0.5f, 1e-3f);
    EXPECT_NEAR(f.z, 0.612f, 1e-3f);
    EXPECT_TRUE(approxEqual(glm::cross(Vec3(1, 0, 0), Vec3(0, 0, 1)), {0, -1, 0}));
}

TEST(Math, EulerRoundTripReadsBackInZeroTo360) {
    const Vec3 angles[] = {{0, 90, 0}, {30, 45, 10}, {-20, -90, 0}, {10, 350, 180}, {0, 0, 0}};
    for (Vec3 a : angles) {
        const Vec3 back = toEuler(fromEuler(a));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Compares rotations and not the angles themselves, since different triples can mean the
        // same turn: -20 has to read back as a value from 0 up to 360, such as 340.
        EXPECT_LT(angle(fromEuler(back), fromEuler(a)), 0.01f);
    }
    EXPECT_TRUE(approxEqual(toEuler(lookRotation({1, 0, 0})), {0, 90, 0}));
}

TEST(Math, AngleHelpers) {
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
    // Half of the short way (+20) is added to 350; the result is 360 and is not wrapped to 0.
    EXPECT_FLOAT_EQ(lerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(signedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90);
    EXPECT_FLOAT_EQ(signedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90);
    EXPECT_FLOAT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // The factor is limited to 1, so 2 gives the end value and not 20.
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, 2.0f), 10.0f);
}

TEST(Random, RangesAndSeeding) {
    Random a(7), b(7);
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.range(0, 3);
        EXPECT_EQ(v, b.range(0, 3));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3) << "upper bound is exclusive";
        const float f = a.range(1.0f, 2.0f);
        // The result is dropped, but b must draw as often as a, or the next comparison would match
        // different places in the sequence.
        b.range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        sawMax = sawMax || v == 2;
    }
    EXPECT_TRUE(sawMax);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
}
