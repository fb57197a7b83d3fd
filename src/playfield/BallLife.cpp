// The ball's tick and its life: energy, falling and respawn, dying, dizziness, keys, score and
// the goal.
#include <cmath>
#include <cstdint>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "profile/ScoreHandler.h"
#include "profile/ScoreHistory.h"
#include "playfield/Ball.h"
#include "playfield/BetweenLevelPause.h"
#include "playfield/Board.h"
#include "playfield/Float32.h"

namespace {

constexpr double MaxEnergy = 1000;
constexpr float ExplosionFrames = 17;
constexpr std::int32_t FallFrames = 5;
constexpr std::int32_t GoalCountDelay = 1500;
constexpr double CountDownPerTimeUnit = 10;
constexpr std::int32_t HiscoreSoundDelay = 150;
constexpr std::int32_t LateTotalHiscoreDelay = 1900;
constexpr std::int32_t StarStep1 = 5;
constexpr std::int32_t StarStep2 = 6;
constexpr std::int16_t MaxKeys = 5;
constexpr std::uint8_t KeyColours = 4;

std::int32_t Now() { return GameClock->GameTime; }
double TimeFactor() { return GameScreen ? GameScreen->FrameFactor : 0.0; }

}  // namespace

void CBall::Tick()
{
    CTicker::Tick();
    if (Game && Game->Silent) {
        RequestDraw();
        return;
    }
    if (GoalReached) {
        GoalCountDown();
        RequestDraw();
        return;
    }
    const double factor = TimeFactor();

    if (!RespawnPending) {
        Bounced = false;
        if (Dizzy) {
            // A fixed step per tick, whatever the frame's length.
            StarPhase1 = (StarPhase1 + StarStep1) % 256;
            StarPhase2 = (StarPhase2 + StarStep2) % 256;
            if (Now() > DizzyEnd)
                Dizzy = false;
        }
        if (!Falling) {
            ApplyInput();
        } else {
            FallProgress = Float32(FallProgress + factor);
            if (static_cast<std::int32_t>(std::trunc(FallProgress)) / FallFrameTime >= FallFrames) {
                RespawnAt = Now() + RespawnDelay;
                // Before the flag: a fall that empties the energy starts the explosion.
                Drain(Float32(FallEnergyCost));
                RespawnPending = true;
            }
        }
        Move();
    }

    if (Dying) {
        DyingProgress = Float32(DyingProgress + ExplosionSpeed * factor);
        if (DyingProgress >= ExplosionFrames) {
            Dying = false;
            RespawnPending = true;
            RespawnAt = -1;
            if (CBoard* board = OwnBoard())
                board->ShowGameOverMenu();
        }
    }

    if (RespawnPending && RespawnAt > 0 && Now() >= RespawnAt)
        Respawn();

    if (PushImmune && Now() >= ImmuneEnd)
        PushImmune = false;
    if (CrumbleImmune && Now() >= ImmuneEnd)
        CrumbleImmune = false;

    RequestDraw();
}

void CBall::Respawn()
{
    const CBoard* board = OwnBoard();
    const bool noGround = SafeCol == -1 || (board && static_cast<int>(board->GroundAt(SafeCol, SafeRow)) == 0);
    if (noGround) {
        // The ball is waiting, so the drain alone does not start the explosion. The flags stay:
        // the explosion runs hidden and ends in the game-over menu.
        Drain(Float32(Energy + 1));
        StartDying();
        return;
    }
    SetTilePos(SafeCol, SafeRow);
    Speed = 0;
    Falling = false;
    RespawnPending = false;
    RespawnAt = -1;
}

void CBall::AddScore(std::int32_t points)
{
    Score += points;
    ScoreRedraw = 2;
}

void CBall::AddKey(std::uint8_t colour)
{
    if (colour >= KeyColours || Keys[colour] >= MaxKeys)
        return;
    ++Keys[colour];
    ScoreRedraw = 2;
}

void CBall::UseKey(std::uint8_t colour)
{
    if (colour >= KeyColours || Keys[colour] <= 0)
        return;
    --Keys[colour];
    ScoreRedraw = 2;
}

bool CBall::HasKey(std::uint8_t colour) const { return colour < KeyColours && Keys[colour] > 0; }

void CBall::AddEnergy(float amount)
{
    if (GoalReached)
        return;
    Energy += amount;
    EnergyRedraw = 2;
    if (Energy > MaxEnergy)
        Energy = MaxEnergy;
}

void CBall::Drain(float amount)
{
    if (GoalReached)
        return;
    Energy -= amount;
    EnergyRedraw = 2;
    // A level file's negative drop rate would make the drain a gain without bound.
    if (Energy > MaxEnergy)
        Energy = MaxEnergy;
    if (Energy <= 0) {
        Energy = 0;
        if (!RespawnPending)
            StartDying();
    }
}

void CBall::DrainOverTime(float amount)
{
    if (HasMoved && !RespawnPending && !Falling)
        Drain(amount);
}

void CBall::SetSafeTile(std::int16_t col, std::int16_t row)
{
    if (!IsNormal())
        return;
    SafeCol = col;
    SafeRow = row;
}

void CBall::Fall()
{
    if (Falling)
        return;
    Falling = true;
    FallProgress = 0;
    GameScreen->PlaySound("ballfalling");
    PushImmune = true;
    CrumbleImmune = true;
    ImmuneEnd = Now() + ImmuneExtraTime + RespawnDelay;
}

void CBall::StartDying()
{
    if (Dying)
        return;
    Dying = true;
    DyingProgress = 0;
    GameScreen->PlaySound("magnetimpact");
}

void CBall::MakeDizzy(std::int32_t durationMs)
{
    Dizzy = true;
    DizzyEnd = Now() + durationMs;
}

void CBall::ReachGoal()
{
    GoalReached = true;
    GoalCountStart = Now() + GoalCountDelay;
    FinalScore = static_cast<std::int32_t>(std::trunc(Energy)) * EnergyBonusPoints + Score;
}

void CBall::GoalCountDown()
{
    if (!(Energy > 0 && Now() > GoalCountStart))
        return;
    EnergyRedraw = 2;
    const double e = CountDownPerTimeUnit * TimeFactor();
    if (e < Energy) {
        AddScore(static_cast<std::int32_t>(std::nearbyint(e * EnergyBonusPoints)));
        Energy -= e;
    } else {
        AddScore(static_cast<std::int32_t>(std::trunc(Energy)) * EnergyBonusPoints);
        Energy = 0;
    }
    GameScreen->PlaySound("energybonus");
    if (Energy == 0)
        FinishLevel();
}

void CBall::FinishLevel()
{
    // The rounded steps of the count-down need not add up: the score fixed at the goal stands.
    Score = 0;
    AddScore(FinalScore);
    if (!Game || Game->TestPlay)
        return;

    const std::int32_t level = Game->Level;
    CScoreHistory* player = Game->Player;
    const CScoreHandler* scores = Game->ScoreHandler;
    const std::int32_t best = scores ? scores->BestScore(level) : 0;
    const std::int32_t bestTotal = scores ? scores->BestTotal(level) : 0;
    // The running total wraps as the profile's own totals do.
    const std::int32_t earlier = player ? player->GetTotal(level - 1) : 0;
    const auto total = static_cast<std::int32_t>(static_cast<std::uint32_t>(earlier) + static_cast<std::uint32_t>(Score));

    if (Score > best) {
        GameScreen->PlaySoundLater("hiscore", HiscoreSoundDelay);
        if (total > bestTotal)
            GameScreen->PlaySoundLater("totalhiscore", LateTotalHiscoreDelay);
    } else if (total > bestTotal) {
        GameScreen->PlaySoundLater("totalhiscore", HiscoreSoundDelay);
    }

    // The pause is set up before the save, so that a player file that cannot be written is
    // reported and the level still moves on to its menu.
    NewTicker<CBetweenLevelPause>(BetweenLevelDelay);
    if (player) {
        player->RecordScore(Score, level);
        player->Save();
    }
}
