#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "playfield/SpriteTestBoard.h"

namespace {

using MagnetTest = SpriteTestBoard;

constexpr double Pi = std::numbers::pi;

}  // namespace

TEST_F(MagnetTest, PullAimsTheBallsCornerAtTheCentreAndReachesExactlyItsRange)
{
    struct Case {
        const char* name;
        Kind kind;
        double cx, cy;    // the ball's touch centre, relative to the sprite's centre
        double factor;    // the time factor, which the pull ignores
        float accX, accY;
    };
    const Case cases[] = {
        // The corner straight right of the target (X - 11, Y - 10): a pull along -x only.
        {"magnet from the right", Kind::Magnet, 60, 1, 1, -1.5f, 0},
        {"repeller from the right", Kind::Repeller, 60, 1, 1, 1.5f, 0},
        {"long frame", Kind::Magnet, 60, 1, 3, -1.5f, 0},
        {"first frame", Kind::Magnet, 60, 1, 0, -1.5f, 0},
        // Straight below, at the range itself.
        {"at the range", Kind::Magnet, 0, 100, 1, 0, -1.5f},
        {"just beyond", Kind::Magnet, 0, 100.01, 1, 0, 0},
        {"repeller at the range", Kind::Repeller, 0, -100, 1, 0, -1.5f},
        {"repeller beyond", Kind::Repeller, 100.01, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSprite* s = Build(c.kind, 1000, 1000);
        if (auto* m = dynamic_cast<CSpriteRoundMagnet*>(s)) {
            m->Range = 100;
            m->Power = 1.5f;
        } else {
            auto* r = static_cast<CSpriteRoundRepeller*>(s);
            r->Range = 100;
            r->Power = 1.5f;
        }
        PlaceBallCentre(1000 + c.cx, 1000 + c.cy);
        ball->AccX = ball->AccY = 0;
        GameScreen->FrameFactor = c.factor;
        s->Tick();
        EXPECT_NEAR(ball->AccX, c.accX, 1e-6);
        EXPECT_NEAR(ball->AccY, c.accY, 1e-6);
        s->Kill();
    }
}

TEST_F(MagnetTest, APullOffTheAxesIsPowerTimesTheUnitVector)
{
    auto* magnet = Add<CSpriteRoundMagnet>(500, 500);
    magnet->Range = 200;
    magnet->Power = 2;
    // Corner 30 right of and 40 below the target (489, 490): a 3-4-5 triangle.
    ball->X = 489 + 30;
    ball->Y = 490 + 40;
    magnet->Tick();
    EXPECT_NEAR(ball->AccX, -1.2f, 1e-6);
    EXPECT_NEAR(ball->AccY, -1.6f, 1e-6);
    magnet->Tick();
    EXPECT_NEAR(ball->AccX, -2.4f, 1e-6);  // once per tick, adding up until the ball uses it
}

TEST_F(MagnetTest, NoPullWhilePausedOrPushImmuneAndTheBuzzGoesOffAtOnce)
{
    struct Case {
        const char* name;
        bool paused, immune;
    };
    const Case cases[] = {{"paused", true, false}, {"push-immune", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* repeller = Add<CSpriteRoundRepeller>(300, 300);
        repeller->Range = 80;
        repeller->Power = 1;
        PlaceBallCentre(350, 300);
        const int plays = Plays("magnetbuzz"), stops = Mixer().CountStops("magnetbuzz");
        repeller->Tick();
        EXPECT_EQ(repeller->Pulling, 1);
        EXPECT_EQ(GameScreen->MagnetBuzzCount, 1);
        EXPECT_EQ(Plays("magnetbuzz"), plays + 1);

        board->Paused = c.paused;
        ball->PushImmune = c.immune;
        ball->AccX = ball->AccY = 0;
        repeller->Tick();
        EXPECT_EQ(ball->AccX, 0);
        EXPECT_EQ(ball->AccY, 0);
        EXPECT_EQ(repeller->Pulling, 0);
        EXPECT_EQ(GameScreen->MagnetBuzzCount, 0);
        EXPECT_EQ(Mixer().CountStops("magnetbuzz"), stops + 1);
        repeller->Tick();  // only one off for the one on
        EXPECT_EQ(Mixer().CountStops("magnetbuzz"), stops + 1);

        board->Paused = false;
        ball->PushImmune = false;
        repeller->Kill();
    }
}

TEST_F(MagnetTest, SeveralPullingSpritesShareOneBuzz)
{
    auto* near = Add<CSpriteRoundMagnet>(300, 300);
    auto* far = Add<CSpriteRoundRepeller>(400, 300);
    near->Range = far->Range = 60;
    near->Power = far->Power = 1;
    auto tickBoth = [&] {
        near->Tick();
        far->Tick();
    };
    struct Step {
        double ballX;
        int count, plays, stops;
    };
    const Step steps[] = {
        {250, 1, 1, 0},  // only the magnet reaches: the buzz starts
        {350, 2, 1, 0},  // both: still one buzz
        {350, 2, 1, 0},
        {420, 1, 1, 0},  // the magnet lets go, the repeller holds on
        {520, 0, 1, 1},  // the last lets go: silence
        {350, 2, 2, 1},  // and it starts again
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.ballX);
        PlaceBallCentre(st.ballX, 300);
        tickBoth();
        EXPECT_EQ(GameScreen->MagnetBuzzCount, st.count);
        EXPECT_EQ(Plays("magnetbuzz"), st.plays);
        EXPECT_EQ(Mixer().CountStops("magnetbuzz"), st.stops);
    }
}

TEST_F(MagnetTest, ASpriteThatEndsWhilePullingTakesItsBuzzWithIt)
{
    auto* magnet = Add<CSpriteRoundMagnet>(300, 300);
    magnet->Range = 100;
    magnet->Power = 1;
    PlaceBallCentre(340, 300);
    magnet->Tick();
    ASSERT_EQ(GameScreen->MagnetBuzzCount, 1);
    board->Clear();
    EXPECT_EQ(GameScreen->MagnetBuzzCount, 0);
    EXPECT_EQ(Mixer().CountStops("magnetbuzz"), 1);
}

TEST_F(MagnetTest, ContactShiftsTheBallByItsDistanceLess22AndThrowsItOff)
{
    struct Case {
        Kind kind;
        double distance;  // between the centres, the ball straight right of the sprite
        double movedX;    // the ball's shift along x
    };
    const Case cases[] = {
        {Kind::Magnet, 24, 2}, {Kind::Magnet, 22, 0}, {Kind::Magnet, 20, -2}, {Kind::Repeller, 23, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ball->Reset();
        ball->Bounced = false;
        CSprite* s = Build(c.kind, 600, 400);
        PlaceBallCentre(600 + c.distance, 400);
        const double x0 = ball->X;
        ball->Direction = Pi;  // rolling left, into the sprite
        ball->Speed = 3;
        const int impacts = Plays("magnetimpact");
        s->Tick();
        EXPECT_NEAR(ball->X - x0, c.movedX, 1e-4);
        EXPECT_NEAR(ball->Y, 400 - 11, 1e-4);
        // The normal points from the sprite's centre to the ball's: straight back to the right.
        EXPECT_NEAR(std::cos(ball->Direction), 1, 1e-3);
        EXPECT_DOUBLE_EQ(ball->Speed, 6);
        EXPECT_DOUBLE_EQ(ball->Energy, 990);
        EXPECT_EQ(Plays("magnetimpact"), impacts + 1);
        s->Kill();
    }
}

TEST_F(MagnetTest, ContactNormalFollowsTheBallsPositionAfterTheMove)
{
    auto* magnet = Add<CSpriteRoundMagnet>(600, 400);
    // 12 right and 16 below: 20 px, so 2 px further in along the same line.
    PlaceBallCentre(612, 416);
    ball->Direction = 3 * Pi / 2;  // rolling up the screen
    ball->Speed = 1;
    magnet->Tick();
    EXPECT_NEAR(ball->X + 11, 600 + 12 * 0.9, 1e-3);
    EXPECT_NEAR(ball->Y + 11, 400 + 16 * 0.9, 1e-3);
    // Straight up against a normal pointing right-down: the reflection turns it right and down.
    EXPECT_GT(std::cos(ball->Direction), 0);
    EXPECT_GT(std::sin(ball->Direction), 0);
    EXPECT_DOUBLE_EQ(ball->Speed, 2);
}

TEST_F(MagnetTest, ContactAfterAnotherBounceOrWithinTheCoolDown)
{
    struct Case {
        const char* name;
        bool bouncedThisTick;
        std::int32_t coolDownLeft;
        bool turns;
        double energy;
    };
    const Case cases[] = {
        {"wall bounce in this tick", true, -1, false, 1000},
        {"wall bounce 500 ms ago", false, 500, true, 1000},
        {"cool-down ending now", false, 0, true, 1000},
        {"cool-down over", false, -1, true, 990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball->Reset();
        CSprite* repeller = Build(Kind::Repeller, 600, 400);
        PlaceBallCentre(624, 400);
        ball->Direction = Pi;
        ball->Speed = 3;
        ball->Bounced = c.bouncedThisTick;
        ball->BounceCooldownEnd = GameClock->GameTime + c.coolDownLeft;
        const int impacts = Plays("magnetimpact");
        repeller->Tick();
        EXPECT_NEAR(ball->X + 11, 626, 1e-4);  // moved in every case
        EXPECT_EQ(Plays("magnetimpact"), impacts + 1);
        EXPECT_EQ(std::cos(ball->Direction) > 0, c.turns);
        EXPECT_DOUBLE_EQ(ball->Speed, c.turns ? 6 : 3);
        EXPECT_DOUBLE_EQ(ball->Energy, c.energy);
        repeller->Kill();
    }
}

TEST_F(MagnetTest, ContactRepeatsWhileTheBallStaysWithinReach)
{
    auto* magnet = Add<CSpriteRoundMagnet>(600, 400);
    PlaceBallCentre(622, 400);
    for (int i = 0; i < 3; ++i) {
        ball->Bounced = false;
        magnet->Tick();
    }
    EXPECT_EQ(Plays("magnetimpact"), 3);
    EXPECT_TRUE(magnet->Alive);
    EXPECT_NEAR(ball->X + 11, 622, 1e-4);
}

TEST_F(MagnetTest, ABallStartingOnTheMagnetsOwnCellGetsNoBrokenPull)
{
    // The magnet of cell (0, 0) aims at (4, 5), where a ball set into that cell stands.
    auto* magnet = Add<CSpriteRoundMagnet>(15, 15);
    magnet->Range = 100;
    magnet->Power = 3;
    ball->SetTilePos(0, 0);
    magnet->Tick();
    EXPECT_TRUE(std::isfinite(ball->AccX));
    EXPECT_TRUE(std::isfinite(ball->AccY));
    EXPECT_EQ(magnet->Pulling, 1);
}
