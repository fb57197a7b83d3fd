#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "frontend/GameMenus.h"
#include "profile/ScoreHandler.h"
#include "profile/ScoreHistory.h"
#include "platform/GameError.h"
#include "playfield/Ball.h"
#include "playfield/BetweenLevelPause.h"
#include "playfield/Board.h"
#include "support/FloorBoardTest.h"
#include "support/TestWorld.h"

namespace {

using enum GroundCode;
using SoundsLater = std::vector<std::pair<std::string, std::int32_t>>;

// A started program with a play board of plain floor, a ball at rest in the middle of it and a
// time factor of 1. Time is game time moved on by hand.
class BallLifeTest : public FloorBoardTest {
protected:
    void SetUp() override
    {
        FloorBoardTest::SetUp();
        ball->X = 1000;
        ball->Y = 1000;
    }

    // One tick of the ball, ms of game time after the last.
    void Tick(int ms = 22)
    {
        GameClock->GameTime += ms;
        ball->Tick();
    }
    int TicksUntil(bool (*done)(const CBall&), int limit = 1000)
    {
        for (int n = 1; n <= limit; ++n) {
            Tick();
            if (done(*ball))
                return n;
        }
        return -1;
    }
    // Runs the clock's timed events up to game time + ms.
    void RunClock(int ms)
    {
        world.clock.Advance(ms);
        GameClock->Advance();
    }

    // The delayed sounds waiting on the game, with their delays from now.
    SoundsLater PendingSounds() const
    {
        SoundsLater found;
        for (CTicker* child : Game->Children)
            if (auto* later = dynamic_cast<CSoundLater*>(child))
                found.emplace_back(later->SoundName, later->DueAt - GameClock->GameTime);
        return found;
    }

    int Plays(const std::string& sound) { return world.backend.mixer->CountPlays(sound); }

};

}  // namespace

TEST_F(BallLifeTest, EnergyIsCappedAtAThousandAndFrozenAtTheGoal)
{
    ball->Energy = 900;
    ball->AddEnergy(300);
    EXPECT_EQ(ball->Energy, 1000);
    EXPECT_EQ(ball->EnergyRedraw, 2);
    ball->Drain(-50);  // a negative drop rate of a level file
    EXPECT_EQ(ball->Energy, 1000);
    // The time drain runs only once the ball has moved.
    ball->Direction = 0;
    ball->Speed = 1;
    Tick();
    ASSERT_TRUE(ball->HasMoved);
    ball->Energy = 990;
    ball->DrainOverTime(-30);
    EXPECT_EQ(ball->Energy, 1000);
    ball->Energy = 500;
    ball->GoalReached = true;
    ball->EnergyRedraw = 0;
    ball->AddEnergy(300);
    ball->Drain(300);
    EXPECT_EQ(ball->Energy, 500);
    EXPECT_EQ(ball->EnergyRedraw, 0);
}

TEST_F(BallLifeTest, RunningOutOfEnergyStartsOneExplosion)
{
    ball->Energy = 1.5;
    ball->Drain(2);
    EXPECT_EQ(ball->Energy, 0);
    EXPECT_TRUE(ball->Dying);
    EXPECT_EQ(ball->DyingProgress, 0);
    ball->DyingProgress = 5;
    ball->Drain(2);
    EXPECT_EQ(ball->DyingProgress, 5);
    EXPECT_EQ(Plays("magnetimpact"), 1);
    // A ball waiting for its respawn only empties.
    ball->Reset();
    ball->Dying = false;
    ball->RespawnPending = true;
    ball->Drain(2000);
    EXPECT_EQ(ball->Energy, 0);
    EXPECT_FALSE(ball->Dying);
}

TEST_F(BallLifeTest, ADyingBallRollsOnAndItsExplosionEndsBehindTheEscMenuToo)
{
    // Not waiting for a respawn, the exploding ball keeps rolling on its speed.
    ball->Direction = 0;
    ball->Speed = 5;
    ball->StartDying();
    Tick();
    EXPECT_GT(ball->X, 1000);
    EXPECT_FLOAT_EQ(ball->DyingProgress, 0.8f);

    // The Esc menu stops the ball, not the explosion, and the game-over menu still comes.
    board->ShowEscMenu();
    ASSERT_NE(dynamic_cast<CMenuGameEsc*>(board->Menu), nullptr);
    const double x = ball->X;
    EXPECT_EQ(TicksUntil([](const CBall& b) { return !b.Dying; }), 21);
    EXPECT_EQ(ball->X, x);
    EXPECT_TRUE(ball->RespawnPending);
    EXPECT_EQ(ball->RespawnAt, -1);
    EXPECT_NE(dynamic_cast<CMenuGameOver*>(board->Menu), nullptr);
}

TEST_F(BallLifeTest, TheTimeDrainWaitsForTheFirstMoveAndStopsWhileFallingOrWaiting)
{
    struct Case {
        const char* what;
        bool moved, falling, waiting;
        double energy;
    };
    const Case cases[] = {
        {"not yet rolled", false, false, false, 1000},
        {"rolling", true, false, false, 997.5},
        {"falling", true, true, false, 1000},
        {"waiting", true, true, true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ball->Reset();
        ball->HasMoved = c.moved;
        ball->Falling = c.falling;
        ball->RespawnPending = c.waiting;
        ball->DrainOverTime(2.5f);
        EXPECT_EQ(ball->Energy, c.energy);
    }
}

TEST_F(BallLifeTest, AFallRespawnsOnTheSafeCellWithFiftyLess)
{
    ball->Energy = 400;
    ball->SetSafeTile(5, 6);
    ball->Direction = 1.25;
    const std::int32_t start = GameClock->GameTime;
    ball->Fall();
    EXPECT_EQ(Plays("ballfalling"), 1);
    EXPECT_TRUE(ball->PushImmune && ball->CrumbleImmune);
    EXPECT_EQ(ball->ImmuneEnd, start + 3500);

    // 45 time units of fall: then hidden and waiting.
    EXPECT_EQ(TicksUntil([](const CBall& b) { return b.RespawnPending; }), 45);
    const std::int32_t fallEnd = GameClock->GameTime;
    EXPECT_EQ(ball->RespawnAt, fallEnd + 1500);
    EXPECT_EQ(ball->Energy, 350);
    EXPECT_TRUE(ball->Falling);
    EXPECT_FALSE(ball->Dying);

    // The waiting ball neither drifts nor drains.
    const double x = ball->X;
    GameClock->GameTime = fallEnd + 1499;
    ball->Tick();
    EXPECT_TRUE(ball->RespawnPending);
    EXPECT_EQ(ball->X, x);

    GameClock->GameTime = fallEnd + 1500;
    ball->Tick();
    EXPECT_TRUE(ball->IsNormal());
    EXPECT_EQ(ball->X, 5 * 32 + 4);
    EXPECT_EQ(ball->Y, 6 * 32 + 5);
    EXPECT_EQ(ball->Speed, 0);
    EXPECT_EQ(ball->Direction, 1.25);
    EXPECT_EQ(ball->Energy, 350);
    EXPECT_EQ(ball->RespawnAt, -1);

    // Immune to pushes and crumbling until 3.5 s after the fall began.
    EXPECT_TRUE(ball->PushImmune && ball->CrumbleImmune);
    GameClock->GameTime = start + 3499;
    ball->Tick();
    EXPECT_TRUE(ball->PushImmune && ball->CrumbleImmune);
    GameClock->GameTime = start + 3500;
    ball->Tick();
    EXPECT_FALSE(ball->PushImmune || ball->CrumbleImmune);
}

TEST_F(BallLifeTest, AFallWithoutEnoughEnergyOrGroundEndsInTheGameOverMenu)
{
    struct Case {
        const char* what;
        double energy;
        bool safeCell, safeCellCrumbled;
        bool diesWhenFallEnds;
        int explosionTicks;  // an explosion begun early in a tick already runs in it
    };
    const Case cases[] = {
        {"energy 40", 40, true, false, true, 21},
        {"no safe cell yet", 400, false, false, false, 22},
        {"the safe cell has crumbled", 400, true, true, false, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->CloseMenu();
        ball->Reset();
        ball->Dying = false;
        ball->X = ball->Y = 1000;
        ball->Energy = c.energy;
        board->Ground[CellIndex(5, 6)] = c.safeCellCrumbled ? Void : Empty;
        if (c.safeCell)
            ball->SetSafeTile(5, 6);
        ball->Fall();
        EXPECT_EQ(TicksUntil([](const CBall& b) { return b.RespawnPending; }), 45);
        EXPECT_EQ(ball->Dying, c.diesWhenFallEnds);
        if (!c.diesWhenFallEnds) {
            EXPECT_EQ(ball->Energy, 350);
            GameClock->GameTime = ball->RespawnAt - 22;
            EXPECT_EQ(TicksUntil([](const CBall& b) { return b.Dying; }), 1);
        }
        EXPECT_EQ(ball->Energy, 0);
        EXPECT_TRUE(ball->RespawnPending);  // hidden all along
        // 17 frames at 0.8 a time unit: 22 ticks, about 0.47 s.
        EXPECT_EQ(TicksUntil([](const CBall& b) { return !b.Dying; }), c.explosionTicks);
        EXPECT_TRUE(ball->RespawnPending);
        EXPECT_EQ(ball->RespawnAt, -1);
        EXPECT_NE(board->Menu, nullptr);
        EXPECT_TRUE(board->Paused);
        // No respawn comes after it.
        Tick(3000);
        EXPECT_TRUE(ball->RespawnPending);
        EXPECT_NE(ball->X, 5 * 32 + 4);
    }
}

TEST_F(BallLifeTest, ALongFrameCannotSkipTheEndOfTheFall)
{
    ball->Fall();
    ball->FallProgress = 40;
    GameScreen->FrameFactor = 13.5;
    Tick(300);
    EXPECT_FLOAT_EQ(ball->FallProgress, 53.5f);
    EXPECT_TRUE(ball->RespawnPending);
}

TEST_F(BallLifeTest, TheFallGoesOnWhileTheBoardIsPaused)
{
    ball->Fall();
    board->Paused = true;
    const double x = ball->X;
    EXPECT_EQ(TicksUntil([](const CBall& b) { return b.RespawnPending; }), 45);
    EXPECT_EQ(ball->X, x);  // but does not drift
}

TEST_F(BallLifeTest, MushroomsMakeTheBallDizzyAndTurnTheStars)
{
    GameClock->GameTime = 10000;
    ball->MakeDizzy(5000);
    EXPECT_EQ(ball->DizzyEnd, 15000);
    GameClock->GameTime = 12000;
    ball->MakeDizzy(5000);
    EXPECT_EQ(ball->DizzyEnd, 17000);

    GameScreen->FrameFactor = 3;  // the stars step per tick, not per time unit
    for (int n = 0; n < 52; ++n)
        Tick(1);
    EXPECT_EQ(ball->StarPhase1, 260 % 256);
    EXPECT_EQ(ball->StarPhase2, 312 % 256);

    GameClock->GameTime = 17000;
    ball->Tick();
    EXPECT_TRUE(ball->Dizzy);  // not later than the end
    Tick(1);
    EXPECT_FALSE(ball->Dizzy);
}

TEST_F(BallLifeTest, KeysStopAtFivePerColour)
{
    for (int n = 0; n < 5; ++n)
        ball->AddKey(2);
    EXPECT_EQ(ball->Keys[2], 5);
    ball->ScoreRedraw = 0;
    ball->AddKey(2);
    EXPECT_EQ(ball->Keys[2], 5);
    EXPECT_EQ(ball->ScoreRedraw, 0);
    EXPECT_TRUE(ball->HasKey(2));
    EXPECT_FALSE(ball->HasKey(1));
    ball->UseKey(1);
    EXPECT_EQ(ball->Keys[1], 0);
    EXPECT_EQ(ball->ScoreRedraw, 0);
    // A colour byte beyond the four colours names no key.
    ball->AddKey(4);
    ball->UseKey(200);
    EXPECT_FALSE(ball->HasKey(4));
    EXPECT_EQ(ball->Keys, (std::array<std::int16_t, 4>{0, 0, 5, 0}));
}

TEST_F(BallLifeTest, TheCountDownTurnsEnergyIntoTheFinalScore)
{
    struct Case {
        double factor;
        int ticks;
        std::int32_t beforeLast;  // the score before the last step, which adds what is left
    };
    const Case cases[] = {
        {1, 44, 1200 + 43 * 10},          // 1630 + 7 = 1637
        {1.05, 42, 1200 + 41 * 10},       // 10.5 rounds to 10: 1610 + 7 falls short of 1637
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        ball->Reset();
        Game->TestPlay = true;  // nothing recorded here
        ball->Energy = 437.8;
        ball->Score = 1200;
        GameScreen->FrameFactor = c.factor;
        ball->ReachGoal();
        EXPECT_EQ(ball->FinalScore, 1637);
        EXPECT_EQ(ball->GoalCountStart, GameClock->GameTime + 1500);

        const int bonus = Plays("energybonus");
        GameClock->GameTime += 1500;
        ball->Tick();
        EXPECT_EQ(ball->Energy, 437.8);  // not later than the start yet
        int ticks = 0;
        std::int32_t beforeLast = ball->Score;
        while (ball->Energy > 0 && ticks < 100) {
            beforeLast = ball->Score;
            Tick(1);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(Plays("energybonus") - bonus, c.ticks);
        EXPECT_EQ(beforeLast, c.beforeLast);
        EXPECT_EQ(ball->Score, 1637);
        EXPECT_EQ(ball->ScoreRedraw, 2);
        Tick(1);
        EXPECT_EQ(ball->Score, 1637);
    }
}

TEST_F(BallLifeTest, HiscoreSoundsFollowTheBestsTakenBeforeRecording)
{
    struct Case {
        const char* what;
        std::int32_t level;
        std::int32_t rivalScore, rivalTotal;  // the best of level L so far
        std::int32_t earlierTotal;            // the player's total up to level L - 1
        std::int32_t score;
        SoundsLater sounds;
    };
    const Case cases[] = {
        {"both records", 1, 1500, 1500, 0, 1637, {{"hiscore", 150}, {"totalhiscore", 1900}}},
        {"equal is no record", 1, 1500, 1500, 0, 1500, {}},
        {"only the total", 5, 2000, 5000, 4000, 1500, {{"totalhiscore", 150}}},
        {"only the score", 5, 1000, 9000, 4000, 1500, {{"hiscore", 150}}},
    };
    CScoreHistory* rival = Game->ScoreHandler->AddPlayer("Rival");
    CScoreHistory* player = Game->ScoreHandler->AddPlayer("Player");
    Game->Player = player;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rival->Entries = {};
        rival->Entries[c.level - 1] = {c.rivalScore, c.rivalTotal};
        player->Entries = {};
        if (c.level > 1)
            player->Entries[c.level - 2] = {100, c.earlierTotal};
        for (CTicker* child : std::vector<CTicker*>(Game->Children))
            if (dynamic_cast<CSoundLater*>(child))
                child->Kill();
        Game->Level = c.level;
        ball->Reset();
        ball->Energy = 1;
        ball->Score = c.score - 1;
        ball->ReachGoal();
        GameClock->GameTime += 1501;
        ball->Tick();
        ASSERT_EQ(ball->Energy, 0);
        EXPECT_EQ(PendingSounds(), c.sounds);
    }
}

TEST_F(BallLifeTest, TheFinishedLevelIsRecordedSavedAndFollowedByTheMenu)
{
    CScoreHistory* player = Game->ScoreHandler->AddPlayer("Ann");
    Game->Player = player;
    Game->Level = 3;
    ball->Energy = 5;
    ball->Score = 700;
    ball->ReachGoal();
    GameClock->GameTime += 1501;
    ball->Tick();
    ASSERT_EQ(ball->Energy, 0);
    EXPECT_EQ(player->GetScore(3), 705);
    CScoreHistory onDisk("Ann");
    EXPECT_EQ(onDisk.GetScore(3), 705);
    EXPECT_EQ(onDisk.LevelsDone, 3);

    // The between-levels menu 2500 ms after the count-down, without pausing the board.
    RunClock(2499);
    EXPECT_EQ(board->Menu, nullptr);
    RunClock(1);
    EXPECT_NE(board->Menu, nullptr);
    EXPECT_FALSE(board->Paused);
    // The goal state takes part in nothing any more.
    ball->AccX = 50;
    const double x = ball->X;
    Tick();
    EXPECT_EQ(ball->X, x);
    EXPECT_EQ(ball->Score, 705);
}

TEST_F(BallLifeTest, TestPlayShowsTheScoreButRecordsNothing)
{
    CScoreHistory* player = Game->ScoreHandler->AddPlayer("Ann");
    Game->Player = player;
    Game->Level = 1;
    Game->TestPlay = true;
    ball->Energy = 5;
    ball->Score = 700;
    ball->ReachGoal();
    GameClock->GameTime += 1501;
    ball->Tick();
    EXPECT_EQ(ball->Score, 705);
    EXPECT_TRUE(PendingSounds().empty());
    EXPECT_EQ(player->GetScore(1), 0);
    EXPECT_EQ(CScoreHistory("Ann").GetScore(1), 0);
    RunClock(5000);
    EXPECT_EQ(board->Menu, nullptr);
}

TEST_F(BallLifeTest, APauseWhoseLevelWasLeftOpensNothing)
{
    NewTicker<CBetweenLevelPause>(100);
    Game->State = gsMenu;
    RunClock(100);
    EXPECT_EQ(board->Menu, nullptr);
    EXPECT_TRUE(GameClock->TimedEvents.Items.empty());
}

TEST_F(BallLifeTest, TheEditorStateOnlyAsksForADraw)
{
    Game->Silent = true;
    ball->Falling = true;
    ball->Speed = 3;
    const double x = ball->X;
    Tick();
    EXPECT_EQ(ball->FallProgress, 0);
    EXPECT_EQ(ball->X, x);
    EXPECT_TRUE(ball->DrawQueued);
}

TEST_F(BallLifeTest, AChangedPanelIsRepaintedInTheNextTwoFrames)
{
    ball->ScoreRedraw = 0;
    ball->AddScore(10);
    ball->Drain(1);
    for (int frame = 2; frame >= 0; --frame) {
        EXPECT_EQ(ball->ScoreRedraw, frame);
        EXPECT_EQ(ball->EnergyRedraw, frame);
        ball->Draw();
    }
    EXPECT_EQ(ball->ScoreRedraw, 0);
    EXPECT_EQ(ball->EnergyRedraw, 0);
}

TEST_F(BallLifeTest, APlayerFileThatCannotBeWrittenIsReportedAndTheMenuStillComes)
{
    // A name with a folder in it names no file in the players' folder: saving it must fail.
    CScoreHistory unsaveable("no/such");
    Game->Player = &unsaveable;
    Game->Level = 2;
    ball->Energy = 5;
    ball->ReachGoal();
    GameClock->GameTime += 1501;
    EXPECT_THROW(ball->Tick(), EGameError);
    EXPECT_EQ(unsaveable.GetScore(2), 5);
    RunClock(2500);
    EXPECT_NE(board->Menu, nullptr);
    Game->Player = nullptr;
}
