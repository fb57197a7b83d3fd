#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "playfield/Ball.h"
#include "support/ScreenFixture.h"

namespace {

using screenfixture::BoundingBox;
using screenfixture::PictureTag;
constexpr double Pi = std::numbers::pi;

// The screen service over pictures whose every pixel names its picture and pattern, with the
// fixture's board made ready for play and its ball.
class BallDrawTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        game->State = gsPlay;
        board->Init();
        ball = board->Ball;
        Back().Fill(0);
    }

    // The tag found in the middle of a 24 x 23 picture drawn at (sx, sy).
    platform::Pixel Middle(int sx, int sy) { return Back().GetPixel(sx + 12, sy + 12); }
    platform::Rect Where(const std::string& picture, int pattern)
    {
        const platform::Pixel tag = PictureTag(picture, pattern);
        return BoundingBox(Back(), [tag](platform::Pixel p) { return p == tag; });
    }
    bool Shows(const std::string& picture, int pattern) { return !Where(picture, pattern).Empty(); }

    CBall* ball = nullptr;
};

}  // namespace

TEST_F(BallDrawTest, TheRollingFrameFollowsTheAxisOfTravel)
{
    struct Case {
        double direction, x, y;
        int pattern;
    };
    const Case cases[] = {
        {0, 100, 130, 1},           // (100 div 6) mod 5 along x
        {Pi / 2, 130, 100, 6},      // 5 + (100 div 6) mod 5 along y
        {Pi / 4, 100, 130, 6},      // q = 90: the y axis
        {7 * Pi / 4, 100, 130, 1},  // q = 0: the x axis
        {Pi, 35.9, 0, 1},           // Round(35.9) = 36
        {Pi, 29.5, 0, 0},           // Round(29.5) = 30, ties to even: 30 div 6 = 5, mod 5 = 0
        {3 * Pi / 2, 0, 59, 5 + 4},
        {-0.3, 13, 100, 2},         // a bounce can leave the direction below 0
        {-1.0, 13, 100, 5 + 1},     // -57 degrees is mostly up: the y axis
        {0, -7, 100, 4},            // a magnet's shift past the left edge still shows a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Back().Fill(0);
        ball->Direction = c.direction;
        ball->X = c.x;
        ball->Y = c.y;
        ball->DrawAt(40, 50);
        EXPECT_EQ(Middle(40, 50), PictureTag("ballnormal", c.pattern));
    }
}

TEST_F(BallDrawTest, AFallingBallShowsItsFallFrameWithoutStars)
{
    ball->Falling = true;
    ball->Dizzy = true;
    ball->FallProgress = 20.5f;
    ball->DrawAt(40, 50);
    EXPECT_EQ(Middle(40, 50), PictureTag("fallingball", 2));
    EXPECT_FALSE(Shows("dizzy", 0) || Shows("dizzy", 1));

    // Rolling, the stars turn about (50, 60) in opposite senses: a quarter turn each.
    ball->Falling = false;
    ball->StarPhase1 = 64;
    ball->StarPhase2 = 64;
    Back().Fill(0);
    ball->DrawAt(40, 50);
    EXPECT_GE(Where("dizzy", 0).left, 55);
    EXPECT_LE(Where("dizzy", 1).right, 45);
}

TEST_F(BallDrawTest, TheBallDrawsItselfOnlyWhileNormalAndExplodesWhileDying)
{
    struct Case {
        const char* what;
        bool falling, dying, waiting, goal;
        bool ball;
        int explosion;  // -1: none
    };
    const Case cases[] = {
        {"normal", false, false, false, false, true, -1},
        {"falling: the board draws it", true, false, false, false, false, -1},
        {"dying", false, true, false, false, false, 7},
        {"dying while waiting", true, true, true, false, false, 7},
        {"game over", false, false, true, false, false, -1},
        {"at the goal", false, false, false, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Back().Fill(0);
        ball->X = 100;
        ball->Y = 120;
        ball->Direction = 0;
        ball->Falling = c.falling;
        ball->Dying = c.dying;
        ball->RespawnPending = c.waiting;
        ball->GoalReached = c.goal;
        ball->DyingProgress = 7.9f;
        ball->Draw();
        EXPECT_EQ(Middle(100, 120) == PictureTag("ballnormal", 1), c.ball);
        EXPECT_EQ(Shows("explosion", 7), c.explosion == 7);
    }
}
