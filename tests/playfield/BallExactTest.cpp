#include <gtest/gtest.h>

#include "playfield/Angle.h"
#include "playfield/Ball.h"
#include "support/FloorBoardTest.h"

// The ball's steering, pulls, shifts and bounces to the bit, from positions and directions that
// are not whole numbers. The literals come from tests/playfield/float32_model.py, which follows
// the same arithmetic outside the C++ compiler and rounds every value kept as a 32-bit float;
// each rounded intermediate of a pull or a reflection, kept in double instead, changes one of them.

namespace {

using BallExactTest = FloorBoardTest;

TEST_F(BallExactTest, PullTowardsRoundsItsDistancesToFloat)
{
    const struct {
        double x, y;
        float tx, ty, power, acc;
        float accX, accY;
    } cases[] = {
        {1352.21, 329.53, 1415, 375, 0.7f, 0, 0x1.2247bcp-1f, 0x1.a46b28p-2f},
        {1202.89, 1353.82, 1191, 1386, -1.3f, 0, 0x1.cd5f2p-2f, -0x1.382c3ap+0f},
        {1591.86, 1301.34, 1594, 1296, 3.1f, 0.25f, 0x1.673616p+0f, -0x1.505308p+1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from (" << c.x << ", " << c.y << ")");
        ball->X = c.x;
        ball->Y = c.y;
        ball->AccX = c.acc;
        ball->AccY = c.acc;
        ball->PullTowards(c.tx, c.ty, c.power);
        EXPECT_EQ(ball->AccX, c.accX);
        EXPECT_EQ(ball->AccY, c.accY);
    }
}

TEST_F(BallExactTest, ShiftAlongVectorGoesAlongTheRoundedAngle)
{
    ball->X = 517.3;
    ball->Y = 288.9;
    ball->ShiftAlongVector(-7, 3, 2.6f);
    EXPECT_EQ(ball->X, 0x1.01748230d40f8p+9);
    EXPECT_EQ(ball->Y, 0x1.21ec97bd5aa8bp+8);
    ball->ShiftAlongVector(11, -2, 0.45f);
    EXPECT_EQ(ball->X, 0x1.01ad2df170371p+9);
    EXPECT_EQ(ball->Y, 0x1.21d7fc334d356p+8);
}

TEST_F(BallExactTest, ApplyInputAddsATenthOfTheAccumulator)
{
    ball->Direction = 2.2;
    ball->Speed = 3.7;
    ball->AccX = 4.9f;
    ball->AccY = -8.3f;
    ball->ApplyInput();
    EXPECT_EQ(ball->Direction, 0x1.1de8b03663ccfp+1);
    EXPECT_EQ(ball->Speed, 0x1.5efe501bb2a8bp+1);
}

TEST_F(BallExactTest, BounceReflectsInFloatAndScalesTheSpeed)
{
    const struct {
        double direction;
        float normal;
        double factor;
        double directionAfter, speedAfter;
    } cases[] = {
        {3.22, DegToRad(45), WallBounceSpeedFactor, 0x1.289800c442d18p+2, 0x1.428f5c7999999p+2},
        {1.89, DegToRad(270), 2, 0x1.e3d71d110b46p+0, 10},  // the speed is capped
        {0.9, DegToRad(180), WallBounceSpeedFactor, 0x1.1f135a8885a3p+1, 0x1.428f5c7999999p+2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        ball->Bounced = false;
        ball->Direction = c.direction;
        ball->Speed = 6.3;
        ball->Bounce(c.normal, c.factor, WallBounceEnergyCost);
        EXPECT_EQ(ball->Direction, c.directionAfter);
        EXPECT_EQ(ball->Speed, c.speedAfter);
    }
}

}  // namespace
