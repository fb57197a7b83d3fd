/*
 * Unit tests for the ball's movement rules, run on the plain-floor board of FloorBoardTest. Push
 * and PullTowards add to the AccX/AccY accumulator, and ApplyInput folds it into Direction and
 * Speed and then empties it. Move steps the position in sub-steps, applies friction, bounces off
 * walls and board edges, and sets HasMoved. Bounce turns and scales the velocity once per tick
 * until Tick clears Bounced, and charges energy under a one-second cool-down measured against
 * GameClock's GameTime. Table-driven cases use SCOPED_TRACE so that a failure names its row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "playfield/Angle.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "support/FloorBoardTest.h"
#include "support/TestWorld.h"

namespace {

using enum GroundCode;
constexpr double Pi = std::numbers::pi;

double Rad(double deg) { return deg * Pi / 180; }
// Rounds to whole degrees and wraps into 0..359; the +360 before the second % handles negative
// angles, so -π/2 gives -90 and then 270, and 2π gives 360 and then 0.
int Deg(double rad) { return ((static_cast<int>(std::lround(rad * 180 / Pi)) % 360) + 360) % 360; }

// A started program with a play board of plain floor, a ball at rest in the middle of it and a
// time factor of 1.
class BallMovementTest : public FloorBoardTest {
protected:
    void SetUp() override
    {
        FloorBoardTest::SetUp();
        // The middle of the board is far from every edge, which the edge test puts at 0 and at
        // about 2025, so ordinary moves never trigger an edge bounce.
        ball->X = 1000;
        ball->Y = 1000;
    }

};

}  // namespace

TEST_F(BallMovementTest, ANewBallStartsInCellZeroWithFullEnergy)
{
    auto* fresh = NewTicker<CBall>();
    EXPECT_EQ(fresh->DrawLayer, DrawLayerBall);
    // (4, 5) is the ball's offset inside a cell; SetTilePos at the end of this file applies the
    // same offset to other cells.
    EXPECT_EQ(fresh->X, 4);
    EXPECT_EQ(fresh->Y, 5);
    EXPECT_EQ(fresh->Energy, 1000);
    EXPECT_EQ(fresh->RespawnAt, -1);
    EXPECT_TRUE(fresh->FirstCheck);
    EXPECT_EQ(fresh->Speed, 0);
    EXPECT_TRUE(fresh->IsNormal());
}

TEST_F(BallMovementTest, ResetRestoresTheStartOfALevelButLeavesDyingAndBounced)
{
    ball->Direction = 2;
    ball->Speed = 3;
    ball->AccX = 4;
    ball->Falling = ball->RespawnPending = ball->GoalReached = ball->Dizzy = true;
    ball->PushImmune = ball->CrumbleImmune = ball->HasMoved = true;
    ball->FirstCheck = false;
    ball->SafeCol = 3;
    ball->Energy = 12;
    ball->Score = 99;
    ball->Keys = {1, 2, 3, 4};
    ball->RespawnAt = 555;
    ball->BounceCooldownEnd = 777;
    ball->Dying = true;
    ball->Bounced = true;
    ball->EnergyRedraw = 2;

    // Reset puts back the level-start values, with X and Y at cell zero. It sets ScoreRedraw to 2
    // and EnergyRedraw to 0, but it leaves Dying and Bounced as they were.
    ball->Reset();
    EXPECT_EQ(ball->Direction, 0);
    EXPECT_EQ(ball->Speed, 0);
    EXPECT_EQ(ball->AccX, 0);
    EXPECT_FALSE(ball->Falling || ball->RespawnPending || ball->GoalReached || ball->Dizzy);
    EXPECT_FALSE(ball->PushImmune || ball->CrumbleImmune || ball->HasMoved);
    EXPECT_TRUE(ball->FirstCheck);
    EXPECT_EQ(ball->SafeCol, -1);
    EXPECT_EQ(ball->SafeRow, -1);
    EXPECT_EQ(ball->X, 4);
    EXPECT_EQ(ball->Y, 5);
    EXPECT_EQ(ball->Energy, 1000);
    EXPECT_EQ(ball->Score, 0);
    EXPECT_EQ(ball->Keys, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(ball->RespawnAt, -1);
    EXPECT_EQ(ball->BounceCooldownEnd, 0);
    EXPECT_EQ(ball->EnergyRedraw, 0);
    EXPECT_EQ(ball->ScoreRedraw, 2);
    EXPECT_TRUE(ball->Dying);
    EXPECT_TRUE(ball->Bounced);
}

TEST_F(BallMovementTest, MouseMotionSteersAResetBall)
{
    struct Case {
        double dx, dy;
        bool dizzy;
        float accX, accY;
        double direction, speed;
    };
    // A mouse push of 5 becomes 3.5 in the accumulator and a speed of 0.35 after ApplyInput.
    // Rightward gives a Direction of 2π rather than 0, and a dizzy ball has its mouse motion
    // negated.
    const Case cases[] = {
        {0, 5, false, 0, 3.5f, Pi / 2, 0.35},
        {0, -5, false, 0, -3.5f, 3 * Pi / 2, 0.35},
        {5, 0, false, 3.5f, 0, 2 * Pi, 0.35},
        {-5, 0, false, -3.5f, 0, Pi, 0.35},
        {0, 5, true, 0, -3.5f, 3 * Pi / 2, 0.35},  // dizzy: the mouse steers the other way
        {3, 4, false, 2.1f, 2.8f, std::atan(4.0 / 3), 0.35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        // Reset empties the accumulator and the velocity, so each row starts from rest.
        ball->Reset();
        ball->Dizzy = c.dizzy;
        ball->Push(true, c.dx, c.dy);
        EXPECT_FLOAT_EQ(ball->AccX, c.accX);
        EXPECT_FLOAT_EQ(ball->AccY, c.accY);
        ball->ApplyInput();
        EXPECT_NEAR(ball->Direction, c.direction, 1e-6);
        EXPECT_NEAR(ball->Speed, c.speed, 1e-6);
        EXPECT_EQ(ball->AccX, 0);
        EXPECT_EQ(ball->AccY, 0);
    }
}

TEST_F(BallMovementTest, SteeringAddsToTheOldVelocity)
{
    ball->Direction = 0;
    ball->Speed = 2;
    ball->Push(false, 0, 20);  // a tenth of 14 downwards
    ball->ApplyInput();
    // The old velocity (2, 0) plus (0, 1.4) gives a direction of atan(0.7) and a speed of √5.96,
    // about 2.44.
    EXPECT_NEAR(ball->Direction, std::atan(1.4 / 2), 1e-9);
    EXPECT_NEAR(ball->Speed, std::sqrt(4 + 1.4 * 1.4), 1e-6);
    // An empty accumulator leaves the velocity alone.
    ball->Direction = 1;
    ball->ApplyInput();
    EXPECT_EQ(ball->Direction, 1);
}

TEST_F(BallMovementTest, PushesAreIgnoredWhilePausedOrNotNormal)
{
    struct Case {
        const char* what;
        bool paused, falling, dying, waiting, goal;
    };
    // Every row sets all five conditions, so a condition left over from the previous row never
    // leaks into the next one.
    const Case cases[] = {
        {"paused", true, false, false, false, false}, {"falling", false, true, false, false, false},
        {"dying", false, false, true, false, false},  {"waiting", false, false, false, true, false},
        {"at the goal", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->Paused = c.paused;
        ball->Falling = c.falling;
        ball->Dying = c.dying;
        ball->RespawnPending = c.waiting;
        ball->GoalReached = c.goal;
        ball->Push(true, 10, 10);
        ball->Push(false, 10, 10);
        EXPECT_EQ(ball->AccX, 0);
        EXPECT_EQ(ball->AccY, 0);
    }
}

TEST_F(BallMovementTest, SpeedIsCappedAtTenAndOneMoveAtSeven)
{
    // A push of 1000 becomes 700 and then a speed of 70, which is capped at MaxSpeed (10).
    ball->Push(false, 1000, 0);
    ball->ApplyInput();
    EXPECT_EQ(ball->Speed, MaxSpeed);
    GameScreen->FrameFactor = 2;
    // With FrameFactor 2 the step is 7 × 2 = 14, not 10 × 2. Friction removes 0.35 × 2, which
    // leaves 9.3.
    ball->Move();
    EXPECT_NEAR(ball->X, 1000 + 7 * 2, 1e-9);
    EXPECT_NEAR(ball->Speed, 10 - 2 * 0.35, 1e-12);
}

TEST_F(BallMovementTest, FrictionIsStrongerAboveOnePointFour)
{
    struct Case {
        double speed, factor, after;
    };
    // Above 1.4 friction removes 0.35 per frame-factor unit (2 → 1.65, 1.41 → 1.06, 3 at factor 2
    // → 2.3). At or below 1.4 it removes 0.08 per unit (1.4 → 1.32, 0.1 at factor 0.5 → 0.06). The
    // speed never drops below 0 (0.05 → 0).
    const Case cases[] = {
        {2, 1, 1.65}, {1.4, 1, 1.32}, {0.05, 1, 0}, {1.41, 1, 1.06}, {3, 2, 2.3}, {0.1, 0.5, 0.06},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        ball->Speed = c.speed;
        GameScreen->FrameFactor = c.factor;
        ball->Move();
        EXPECT_NEAR(ball->Speed, c.after, 1e-12);
    }
    // A falling ball slows down too, though it drifts at 0.5.
    ball->Falling = true;
    ball->Speed = 2;
    GameScreen->FrameFactor = 1;
    const double x = ball->X;
    ball->Move();
    EXPECT_NEAR(ball->Speed, 1.65, 1e-12);
    EXPECT_NEAR(ball->X - x, 0.5, 1e-9);
}

TEST_F(BallMovementTest, TheTimeDrainWaitsForAMoveFasterThanATenth)
{
    struct Case {
        double speed;
        bool falling, moved;
    };
    // HasMoved needs a speed strictly above 0.1, but a falling ball counts as moved even at speed
    // 0.
    const Case cases[] = {{0.1, false, false}, {0.1001, false, true}, {0, true, true}, {0.05, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        ball->Reset();
        // Reset puts the ball back at (4, 5) near the top-left edge, so it is moved to the middle
        // again.
        ball->X = ball->Y = 1000;
        ball->Speed = c.speed;
        ball->Falling = c.falling;
        ball->Move();
        EXPECT_EQ(ball->HasMoved, c.moved);
    }
}

TEST_F(BallMovementTest, NothingMovesWhileTheBoardIsPaused)
{
    ball->Speed = 5;
    board->Paused = true;
    ball->Move();
    EXPECT_EQ(ball->X, 1000);
    EXPECT_EQ(ball->Speed, 5);
    EXPECT_FALSE(ball->HasMoved);
}

TEST_F(BallMovementTest, ABounceTurnsTheFollowingSubSteps)
{
    // Heading right into the right-hand strip of its own cell (10, 10), whose centre is x 336.
    board->Ground[CellIndex(10, 31)] = WallRight;
    // At speed 7 the move is split into five sub-steps of 1.4. Two of them reach 321.8, the bounce
    // puts the ball back by 2, and three more steps run left, ending near 315.6.
    ball->X = 319;
    ball->Y = 31 * 32 + 16 - 12;
    ball->Direction = 0;
    ball->Speed = 7;
    ball->Move();
    // Sub-step 2 meets the strip at ox -2 and is put back by 2; sub-steps 3 to 5 run left.
    EXPECT_NEAR(ball->X, 319 + 1.4 + 1.4 - 2 - 3 * 1.4, 1e-2);
    EXPECT_NEAR(ball->Direction, Pi, 2e-3);
    // The speed is scaled by the wall factor at the bounce, and then the ordinary friction of 0.35
    // follows. The wall bounce also costs 2 energy.
    EXPECT_NEAR(ball->Speed, 7 * static_cast<double>(WallBounceSpeedFactor) - 0.35, 1e-9);
    EXPECT_EQ(ball->Energy, 998);
}

TEST_F(BallMovementTest, OnlyTheFirstBounceOfATickCounts)
{
    ball->Direction = Rad(180);
    ball->Speed = 5;
    // Bounce takes a normal angle, a speed factor and an energy cost: here 5 × 0.8 = 4, and 2
    // energy is charged.
    ball->Bounce(0, 0.8, 2);
    const double direction = ball->Direction;
    // Bounced is already set, so this call changes neither the direction, the speed nor the
    // energy.
    ball->Bounce(DegToRad(270), 0.8, 2);
    EXPECT_EQ(ball->Direction, direction);
    EXPECT_DOUBLE_EQ(ball->Speed, 4);
    EXPECT_EQ(ball->Energy, 998);
    // The tick clears the mark.
    ball->Tick();
    EXPECT_FALSE(ball->Bounced);
}

TEST_F(BallMovementTest, BouncesChargeEnergyAtMostOnceASecond)
{
    struct Case {
        std::int32_t at;
        double energy;
    };
    // The first charge comes at 10000, and charges at 10600 and 11000 are skipped. The next charge
    // needs more than 1000 ms, so it comes at 11001, and then at 12100. Clearing Bounced in each
    // row leaves the cool-down as the only limit.
    const Case cases[] = {{10000, 998}, {10600, 998}, {11000, 998}, {11001, 996}, {11100, 996}, {12100, 994}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        GameClock->GameTime = c.at;
        ball->Bounced = false;
        ball->Bounce(0, 0.8, 2);
        EXPECT_EQ(ball->Energy, c.energy);
    }
    // A magnet's contact charges its own cost under the same cool-down.
    GameClock->GameTime = 20000;
    ball->Bounced = false;
    ball->Speed = 4;
    // A factor of 2 doubles the speed from 4 to 8, and the cost of 10 takes the energy from 994 to
    // 984.
    ball->Bounce(1, 2, 10);
    EXPECT_EQ(ball->Energy, 984);
    EXPECT_EQ(ball->Speed, 8);
    ball->Bounced = false;
    ball->Bounce(1, 2, 10);
    // 8 × 2 = 16, which is capped at MaxSpeed.
    EXPECT_EQ(ball->Speed, MaxSpeed);
}

TEST_F(BallMovementTest, BounceOutcomesOfTheFourSides)
{
    struct Case {
        int normal;  // degrees, y up
        int before, after;
    };
    // Each row holds a normal and the direction before and after the bounce, all in whole degrees
    // compared through Deg.
    const Case cases[] = {
        // moving against the obstacle        moving away from it
        {0, 180, 0}, {0, 135, 45}, {0, 225, 315}, {0, 45, 135}, {0, 315, 45},
        {90, 90, 270}, {90, 45, 315}, {90, 135, 225}, {90, 270, 270}, {90, 225, 315}, {90, 315, 45},
        {180, 0, 180}, {180, 45, 135}, {180, 315, 225}, {180, 180, 180}, {180, 135, 225}, {180, 225, 315},
        {270, 270, 90}, {270, 225, 135}, {270, 315, 45}, {270, 90, 90}, {270, 45, 135}, {270, 135, 135},
        // into a corner above and to the left: straight back, or mirrored
        {315, 170, 350}, {315, 200, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.normal) + ": " + std::to_string(c.before));
        ball->Bounced = false;
        ball->Direction = Rad(c.before);
        ball->Bounce(c.normal == 0 ? 0 : DegToRad(c.normal), WallBounceSpeedFactor, WallBounceEnergyCost);
        EXPECT_EQ(Deg(ball->Direction), c.after);
    }
}

TEST_F(BallMovementTest, TheBoardEdgesBounceAndClamp)
{
    struct Case {
        const char* edge;
        double x, y, direction;
        double endX, endY;
        int after;
    };
    // The left and top edges clamp to 0, and the right and bottom edges clamp to 2025 and 2026.
    // Speed 1 is at or below 1.4, so friction first brings it to 0.92, and then the wall factor
    // scales it.
    const Case cases[] = {
        {"left", 0.5, 1000, Rad(180), 0, 1000, 0},
        {"top", 1000, 0.5, Rad(270), 1000, 0, 90},
        {"right", 2024.5, 1000, 0, 2025, 1000, 180},
        {"bottom", 1000, 2025.5, Rad(90), 1000, 2026, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        // Moving 2000 ms ahead for each row puts every edge bounce past the one-second cool-down,
        // so each one charges 2 energy.
        GameClock->GameTime += 2000;
        ball->Bounced = false;
        ball->X = c.x;
        ball->Y = c.y;
        ball->Direction = c.direction;
        ball->Speed = 1;
        const double energy = ball->Energy;
        ball->Move();
        EXPECT_NEAR(ball->X, c.endX, 1e-9);
        EXPECT_NEAR(ball->Y, c.endY, 1e-9);
        EXPECT_EQ(Deg(ball->Direction), c.after);
        EXPECT_NEAR(ball->Speed, 0.92 * static_cast<double>(WallBounceSpeedFactor), 1e-9);
        EXPECT_EQ(ball->Energy, energy - 2);
    }
    // Already bounced in this tick: clamped all the same, without a turn.
    ball->Bounced = true;
    // The edge clamp still applies when Bounced is set; only the turn and the energy charge are
    // skipped.
    ball->X = 0.5;
    ball->Y = 1000;
    ball->Direction = Rad(180);
    ball->Move();
    EXPECT_EQ(ball->X, 0);
    EXPECT_EQ(Deg(ball->Direction), 180);
}

TEST_F(BallMovementTest, PullsAddToTheAccumulatorOncePerCall)
{
    ball->X = 100;
    ball->Y = 100;
    // The target lies 5 away along (0.6, 0.8), and with strength 2 that adds (1.2, 1.6).
    ball->PullTowards(103, 104, 2);
    EXPECT_FLOAT_EQ(ball->AccX, 1.2f);
    EXPECT_FLOAT_EQ(ball->AccY, 1.6f);
    ball->PullTowards(97, 96, 2);  // a repeller on the other side
    EXPECT_NEAR(ball->AccX, 0, 1e-6);
    EXPECT_NEAR(ball->AccY, 0, 1e-6);
    // Standing on the point there is no direction: nothing is added, and nothing breaks.
    ball->PullTowards(100, 100, 5);
    EXPECT_TRUE(std::isfinite(ball->AccX));
    EXPECT_NEAR(ball->AccX, 0, 1e-6);
    EXPECT_NEAR(ball->AccY, 0, 1e-6);
}

TEST_F(BallMovementTest, ShiftsMoveThePositionAlongAnAngle)
{
    struct Case {
        int dx, dy;
        float dist;
        double moveX, moveY;
    };
    // The shift covers dist along the unit vector of (dx, dy): (-1, 1) at 4 gives 4/√2 ≈ 2.828 on
    // each axis. A zero vector shifts straight along +y.
    const Case cases[] = {{3, 0, 5, 5, 0}, {0, -4, 2, 0, -2}, {0, 0, 2, 0, 2}, {-1, 1, 4, -2.828, 2.828}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        ball->X = ball->Y = 100;
        ball->ShiftAlongVector(c.dx, c.dy, c.dist);
        EXPECT_NEAR(ball->X - 100, c.moveX, 1e-3);
        EXPECT_NEAR(ball->Y - 100, c.moveY, 1e-3);
    }
    // Column 3 and row 7 give 3 × 32 + 4 = 100 and 7 × 32 + 5 = 229, using the in-cell offset (4,
    // 5).
    ball->SetTilePos(3, 7);
    EXPECT_EQ(ball->X, 100);
    EXPECT_EQ(ball->Y, 229);
}
