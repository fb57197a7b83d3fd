#pragma once
#include <array>
#include <cstdint>

#include "core/Ticker.h"

class CBoard;

constexpr double MaxSpeed = 10.0;                 // cap after steering and after a bounce
constexpr double MaxStepSpeed = 7.0;              // cap of one move
constexpr float WallBounceSpeedFactor = 0.8f;     // walls, doors and board edges
constexpr float WallBounceEnergyCost = 2.0f;
constexpr std::int8_t RollStep = 6;               // px of travel per rolling frame
constexpr std::int8_t RollFrames = 5;             // rolling frames per axis
constexpr std::int32_t FallFrameTime = 9;         // time units per frame of the falling ball
constexpr std::int32_t FallEnergyCost = 50;
constexpr std::int32_t RespawnDelay = 1500;       // ms from the end of the fall to the respawn
constexpr std::int32_t ImmuneExtraTime = 2000;
constexpr float ExplosionSpeed = 0.8f;            // explosion frames per time unit
constexpr std::int32_t EnergyBonusPoints = 1;     // points per unit of energy left at the goal
constexpr std::int32_t BetweenLevelDelay = 2500;  // ms from the end of the count-down to the menu

// The player's ball, a child of the board. X, Y is the top-left corner of its 24 x 23 picture;
// Direction is in radians with y growing downwards. Times are ms of game time, speeds px per
// time unit of the frame factor.
class CBall : public CTicker {
public:
    CBall();

    void Tick() override;
    void Draw() override;

    // The start state of a level; the level's BallStart record places the ball afterwards.
    void Reset();
    // None of Falling, Dying, RespawnPending, GoalReached.
    bool IsNormal() const;

    // Steering: pushes gather in the accumulator, which ApplyInput turns into velocity.
    void Push(bool invertible, double dx, double dy);
    void ApplyInput();
    // Five sub-steps with a collision check after each, friction, then the board edges.
    void Move();
    // Normal in radians, y-up frame, pointing from the obstacle to the ball. Once per tick.
    void Bounce(double normal, double speedFactor, float energyCost);
    // Magnets pull with power > 0, repellers with power < 0; once per tick, not time-scaled.
    void PullTowards(float tx, float ty, float power);
    void ShiftAlongVector(std::int32_t dx, std::int32_t dy, float dist);
    void ShiftAlongAngle(float angle, float dist);
    // The ball centred in the cell: X = col * 32 + 4, Y = row * 32 + 5.
    void SetTilePos(std::int16_t col, std::int16_t row);
    // The rolling or falling ball and the dizzy stars at a screen position.
    void DrawAt(std::int32_t sx, std::int32_t sy);

    // Score, keys, energy.
    void AddScore(std::int32_t points);
    void AddKey(std::uint8_t colour);
    void UseKey(std::uint8_t colour);
    bool HasKey(std::uint8_t colour) const;
    void AddEnergy(float amount);
    void Drain(float amount);
    void DrainOverTime(float amount);

    // Falling, dying, dizziness and the goal.
    void SetSafeTile(std::int16_t col, std::int16_t row);
    void Fall();
    void StartDying();
    void MakeDizzy(std::int32_t durationMs);
    void ReachGoal();

    std::int16_t ScoreRedraw = 0;   // frames still to repaint the score and keys panels
    std::int16_t EnergyRedraw = 0;  // frames still to repaint the energy bar
    bool Dizzy = false;
    std::int32_t DizzyEnd = 0;
    std::int32_t GoalCountStart = 0;
    std::int32_t BounceCooldownEnd = 0;
    std::int32_t RespawnAt = -1;  // -1: none (with RespawnPending: game over)
    std::int32_t ImmuneEnd = 0;
    float FallProgress = 0;       // time units since the fall began
    float DyingProgress = 0;      // explosion frame, 0 up to 17
    std::int32_t StarPhase1 = 0;  // 1/256 turns
    std::int32_t StarPhase2 = 0;
    std::int16_t SafeCol = 0;     // the respawn cell; -1 for none (from Reset on)
    std::int16_t SafeRow = 0;
    double X = 0;
    double Y = 0;
    double Speed = 0;
    float AccX = 0;
    float AccY = 0;
    std::int32_t Score = 0;
    std::int32_t FinalScore = 0;
    double Energy = 1000;
    double Direction = 0;
    bool HasMoved = false;
    bool Bounced = false;
    bool Falling = false;
    bool Dying = false;
    bool RespawnPending = false;
    bool GoalReached = false;
    bool PushImmune = false;
    bool CrumbleImmune = false;
    bool FirstCheck = true;
    std::array<std::int16_t, 4> Keys{};  // per KeyColour, 0 to 5

private:
    // The board the ball lives on (its parent), or none for a ball on its own.
    CBoard* OwnBoard() const;
    bool BoardPaused() const;
    void GoalCountDown();
    void FinishLevel();
    void Respawn();
};
