/*
 * Moves and draws the player's ball. Pushes gather in AccX and AccY, and ApplyInput turns them
 * into a new Direction and Speed. Move advances the ball in five sub-steps, letting the owning
 * board check collisions after each one, then applies friction and bounces the ball off the
 * board's edges. Bounce mirrors the direction into the y-up frame for ReflectAngle and back out
 * again. Draw repaints any panel whose redraw counter is still set, then the ball or its
 * explosion; DrawAt picks the rolling frame from the direction and the position.
 */
#include "playfield/Ball.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "playfield/Angle.h"
#include "playfield/Board.h"
#include "playfield/ScreenHud.h"
#include "playfield/Float32.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

constexpr double PushScale = 0.7;
constexpr double SteeringDivisor = 10;
constexpr double MovedThreshold = 0.1;
constexpr int SubSteps = 5;
constexpr double FallingMoveSpeed = 0.5;
constexpr double FastFriction = 0.35;
constexpr double SlowFriction = 0.08;
constexpr double FastFrictionAbove = 1.4;
constexpr std::int32_t BounceCooldown = 1000;
constexpr std::int32_t BallRightLimit = 23;   // the picture is 24 x 23
constexpr std::int32_t BallBottomLimit = 22;

// Without a screen the factor is 0, so Move takes no step and applies no friction.
double TimeFactor() { return GameScreen ? GameScreen->FrameFactor : 0.0; }

// The angle of a velocity in (0, 2pi], by the same rule as VectorAngle.
double VelocityAngle(double vx, double vy)
{
    if (vx > 0)
        return vy > 0 ? std::atan(vy / vx) : TwoPi - std::atan(std::fabs(vy) / vx);
    if (vx < 0)
        return vy > 0 ? Pi - std::atan(vy / std::fabs(vx)) : Pi + std::atan(std::fabs(vy) / std::fabs(vx));
    return vy < 0 ? 3 * Pi / 2 : Pi / 2;
}

}  // namespace

CBall::CBall()
{
    DrawLayer = DrawLayerBall;
    SetTilePos(0, 0);
}

// Null when Parent is not a board, and every caller checks for that.
CBoard* CBall::OwnBoard() const { return dynamic_cast<CBoard*>(Parent); }

bool CBall::BoardPaused() const
{
    const CBoard* board = OwnBoard();
    return board && board->Paused;
}

void CBall::Reset()
{
    Direction = 0;
    Speed = 0;
    AccX = 0;
    AccY = 0;
    StarPhase1 = 0;
    StarPhase2 = 0;
    HasMoved = false;
    Falling = false;
    RespawnPending = false;
    GoalReached = false;
    PushImmune = false;
    CrumbleImmune = false;
    Dizzy = false;
    FirstCheck = true;
    SafeCol = -1;
    SafeRow = -1;
    SetTilePos(0, 0);
    Energy = 1000;
    BounceCooldownEnd = 0;
    RespawnAt = -1;
    Score = 0;
    Keys = {};
    EnergyRedraw = 0;
    // Each Draw repaints the score and keys panels and counts this down by one.
    ScoreRedraw = 2;
}

bool CBall::IsNormal() const { return !Falling && !Dying && !RespawnPending && !GoalReached; }

void CBall::Push(bool invertible, double dx, double dy)
{
    if (BoardPaused() || !IsNormal())
        return;
    // Only pushes marked invertible are reversed while dizzy.
    if (invertible && Dizzy) {
        dx = -dx;
        dy = -dy;
    }
    AccX = Float32(AccX + PushScale * dx);
    AccY = Float32(AccY + PushScale * dy);
}

void CBall::ApplyInput()
{
    if (AccX == 0 && AccY == 0)
        return;
    // A tenth of the gathered push joins the current velocity. For example, Speed 0 and AccX 7
    // give vx 0.7 and vy 0, so Direction becomes 2pi and Speed becomes 0.7.
    const double vx = std::cos(Direction) * Speed + AccX / SteeringDivisor;
    const double vy = std::sin(Direction) * Speed + AccY / SteeringDivisor;
    Direction = VelocityAngle(vx, vy);
    Speed = std::min(std::sqrt(vx * vx + vy * vy), MaxSpeed);
    // Clearing the accumulator makes each push count only once.
    AccX = 0;
    AccY = 0;
}

void CBall::Move()
{
    if (BoardPaused())
        return;
    CBoard* board = OwnBoard();
    const double factor = TimeFactor();

    // Speed may reach 10 after steering, but one move is capped at 7. A falling ball drifts at 0.5
    // whatever its speed.
    double s = std::min(Speed, MaxStepSpeed);
    if (Falling)
        s = FallingMoveSpeed;
    if (s > MovedThreshold)
        HasMoved = true;

    // The step length is fixed for the move; the direction is read again after every check,
    // so a bounce turns the sub-steps that follow it.
    const double step = s * factor / SubSteps;
    for (int i = 1; i <= SubSteps; ++i) {
        X += std::cos(Direction) * step;
        Y += std::sin(Direction) * step;
        if (board)
            board->CheckCollisions(i > 1);
    }

    // For example, with factor 1 a speed of 2 drops to 1.65 and a speed of 1 drops to 0.92. The
    // result is clamped at 0.
    if (Speed > FastFrictionAbove)
        Speed -= factor * FastFriction;
    else
        Speed -= factor * SlowFriction;
    if (Speed < 0)
        Speed = 0;

    // A ball without a board is kept within 2048 x 2048.
    const std::int32_t width = board ? board->BoardWidth : 2048;
    const std::int32_t height = board ? board->BoardHeight : 2048;
    if (X < 0) {
        // Each edge bounces off the normal pointing back into the board, given in the y-up frame,
        // so 270 degrees points down the board. The ball is then clamped, and the limits of 23 and
        // 22 keep the 24 x 23 picture on the board.
        Bounce(0, WallBounceSpeedFactor, WallBounceEnergyCost);
        X = 0;
    }
    if (Y < 0) {
        Bounce(DegToRad(270), WallBounceSpeedFactor, WallBounceEnergyCost);
        Y = 0;
    }
    if (X > width - BallRightLimit) {
        Bounce(DegToRad(180), WallBounceSpeedFactor, WallBounceEnergyCost);
        X = width - BallRightLimit;
    }
    if (Y > height - BallBottomLimit) {
        Bounce(DegToRad(90), WallBounceSpeedFactor, WallBounceEnergyCost);
        Y = height - BallBottomLimit;
    }
}

void CBall::Bounce(double normal, double speedFactor, float energyCost)
{
    // Bounced is cleared at the start of each tick, so only the first bounce in a tick counts.
    if (Bounced)
        return;
    // The normal lives in the y-up frame, the direction in the board's y-down frame.
    const float reflected = ReflectAngle(Float32(TwoPi - Direction), Float32(normal));
    // A ball moving along +x (0) into the right edge comes back at about pi.
    Direction = TwoPi - reflected;
    Speed = std::min(Speed * speedFactor, MaxSpeed);
    Bounced = true;
    const std::int32_t now = GameClock->GameTime;
    // Speed is lost on every bounce, but energy only once per 1000 ms of game time.
    if (now > BounceCooldownEnd) {
        BounceCooldownEnd = now + BounceCooldown;
        Drain(energyCost);
    }
}

void CBall::PullTowards(float tx, float ty, float power)
{
    const auto dx = Float32(tx - X);
    const auto dy = Float32(ty - Y);
    const auto d = Float32(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    // Standing on the target point there is no direction to pull in.
    if (d == 0)
        return;
    // The pull is normalised, so it adds power px to the accumulator whatever the distance.
    AccX = Float32(AccX + static_cast<double>(dx) / d * power);
    AccY = Float32(AccY + static_cast<double>(dy) / d * power);
}

void CBall::ShiftAlongVector(std::int32_t dx, std::int32_t dy, float dist)
{
    ShiftAlongAngle(VectorAngle(dx, dy), dist);
}

void CBall::ShiftAlongAngle(float angle, float dist)
{
    X += std::cos(static_cast<double>(angle)) * dist;
    Y += std::sin(static_cast<double>(angle)) * dist;
}

void CBall::SetTilePos(std::int16_t col, std::int16_t row)
{
    X = col * 32 + 4;
    Y = row * 32 + 5;
}

void CBall::Draw()
{
    CTicker::Draw();
    CBoard* board = OwnBoard();
    // In a silent game no panels are painted; only the board draws the ball.
    if (Game && Game->Silent) {
        if (board)
            board->DrawBall();
        return;
    }
    if (ScoreRedraw > 0) {
        DrawScore(*GameScreen);
        DrawKeys(*GameScreen);
        --ScoreRedraw;
    }
    if (EnergyRedraw > 0) {
        DrawEnergy(*GameScreen, Energy);
        --EnergyRedraw;
    }
    // Panels keep repainting while the ball is hidden at the goal.
    if (GoalReached || !board)
        return;
    if (IsNormal())
        board->DrawBall();
    if (Dying)
        board->DrawExplosion(static_cast<std::int16_t>(std::trunc(DyingProgress)));
}

void CBall::DrawAt(std::int32_t sx, std::int32_t sy)
{
    // A bounce can leave the direction a little below 0; the quadrant is taken within one turn.
    std::int32_t q = (static_cast<std::int32_t>(std::nearbyint(Direction * 180 / Pi)) + 45) % 360;
    if (q < 0)
        q += 360;
    const bool alongX = q < 90 || (q >= 180 && q < 270);
    const std::int32_t base = alongX ? 0 : RollFrames;
    const auto axis = static_cast<std::int32_t>(std::nearbyint(alongX ? X : Y));

    if (Falling) {
        // For example, FallProgress 20 gives 20 / 9 = 2, so frame 2 is drawn; the % 5 wraps the
        // frames round.
        GameScreen->DrawFallingBall((static_cast<std::int32_t>(std::trunc(FallProgress)) / FallFrameTime) % 5, sx, sy);
        return;
    }
    // Magnets can shift the ball a few px past the board's left or top edge before the next
    // clamp: keep the frame on the right axis there.
    std::int32_t frame = (axis / RollStep) % RollFrames;
    if (frame < 0)
        frame += RollFrames;
    GameScreen->DrawBall(base + frame, sx, sy);
    if (Dizzy)
        GameScreen->DrawDizzy(sx, sy, StarPhase1, 256 - StarPhase2);
}
