/*
 * Checks the easing curves by sampling them: known values at quarter steps, exact end points with
 * time clamped outside 0 to 1, and the shape of Flash, which rises past 1 and then comes back.
 */
#include "engine/anim/ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

TEST(Ease, CurvesAtFixedPoints) {
    struct Case {
        Ease curve;
        float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
    };
    // For example, OutQuad at 0.25 is 1 - 0.75² = 0.4375, and InOutCirc there is (1 - √0.75) / 2 ≈
    // 0.0669873.
    const Case cases[] = {
        {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
        {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
        {Ease::InOutCirc, {0, 0.0669873f, 0.5f, 0.9330127f, 1}},
        {Ease::Flash, {0, 0.746875f, 1.025f, 1.040625f, 1}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            const float t = 0.25f * static_cast<float>(i);
            EXPECT_NEAR(ease(c.curve, t), c.at[i], 1e-5f)
                << "curve " << static_cast<int>(c.curve) << " t " << t;
        }
    }
}

TEST(Ease, EveryCurveEndsExactlyOnOneAndClampsTime) {
    for (Ease curve : {Ease::Linear, Ease::OutQuad, Ease::InOutCirc, Ease::Flash}) {
        // Exact comparison is intended: a finished animation should land on its target without a
        // rounding remainder.
        EXPECT_EQ(ease(curve, 1.0f), 1.0f);
        EXPECT_EQ(ease(curve, 0.0f), 0.0f);
        EXPECT_EQ(ease(curve, 7.0f), 1.0f);
        EXPECT_EQ(ease(curve, -2.0f), 0.0f);
    }
}

TEST(Ease, FlashOvershootsOnceAndSettles) {
    float peak = 0;
    float previous = 0;
    bool rising = true;
    int turns = 0;
    for (int i = 1; i <= 1000; ++i) {
        const float v = ease(Ease::Flash, static_cast<float>(i) / 1000.0f);
        peak = std::max(peak, v);
        // The first sample below its predecessor ends the rise.
        if (rising && v < previous) {
            rising = false;
            ++turns;
        }
        previous = v;
    }
    EXPECT_EQ(turns, 1);
    EXPECT_GT(peak, 1.04f);
    EXPECT_LT(peak, 1.06f);
}

}  // namespace
}  // namespace engine
