/*
 * Checks CMovingMenuLogo. XAt and YAt give the logo corner for a phase t, and each Tick moves the
 * phase by 0.015 times the screen's FrameFactor, wrapping it once it passes 6.283. A new logo
 * takes its start phase from platform::Random and draws on DrawLayerMenuLogo.
 */
#include <gtest/gtest.h>

#include "frontend/MenuTestFixture.h"
#include "frontend/MovingMenuLogo.h"
#include "platform/Random.h"

namespace {

using MenuLogoTest = MenuFixture;

TEST_F(MenuLogoTest, CornerFollowsTheCurve)
{
    struct Case {
        double t;
        int x, y;
    };
    // Each term is cut by itself: at t = 1.0 the sum of the unrounded terms would give 273.
    for (const Case& c : {Case{0.0, 360, 300}, Case{0.5, 362, 344}, Case{1.0, 274, 84}}) {
        EXPECT_EQ(CMovingMenuLogo::XAt(c.t), c.x) << c.t;
        EXPECT_EQ(CMovingMenuLogo::YAt(c.t), c.y) << c.t;
    }
}

TEST_F(MenuLogoTest, PhaseStepsWithTheTimeFactorAndWrapsAt6283)
{
    struct Case {
        double from, factor, to;
    };
    // 6.28 + 0.015 = 6.295 is past 6.283 and becomes 0.012. A phase of exactly 6.283 with no step
    // stays put, so only values beyond it wrap. Every Tick queues a draw.
    for (const Case& c : {Case{1.0, 1.0, 1.015}, Case{1.0, 2.0, 1.03}, Case{6.28, 1.0, 0.012}, Case{6.283, 0.0, 6.283},
                          Case{6.2, 0.0, 6.2}}) {
        auto* logo = NewTicker<CMovingMenuLogo>();
        logo->Phase = c.from;
        screen->FrameFactor = c.factor;
        logo->Tick();
        EXPECT_NEAR(logo->Phase, c.to, 1e-12) << c.from << " x" << c.factor;
        EXPECT_TRUE(logo->DrawQueued);
    }
}

TEST_F(MenuLogoTest, StartsAtOneOf628PointsAndDrawsBelowTheMenu)
{
    platform::Randomize(1234);
    // Reseeding with the same value makes the constructor draw the same number, so the logo's
    // phase must equal that draw divided by 100.
    const double expected = platform::Random(628) / 100.0;
    platform::Randomize(1234);
    auto* logo = NewTicker<CMovingMenuLogo>();
    EXPECT_EQ(logo->Phase, expected);
    EXPECT_EQ(logo->DrawLayer, DrawLayerMenuLogo);

    logo->Phase = 0;
    screen->Clear();
    logo->Draw();
    // At phase 0 the corner is (360, 300), matching XAt(0) and YAt(0) above.
    EXPECT_EQ(screenfixture::PaintedBox(Back()), (platform::Rect{360, 300, 800, 488}));
}

}  // namespace
