// The ball in the real frame loop: steered by scripted mouse motion along a corridor of our own.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Game.h"
#include "core/Screen.h"
#include "profile/ScoreHandler.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "support/TestWorld.h"

namespace {

using enum GroundCode;

// A corridor along row 5 inside a room of floor: the ball starts in column 3, picks up a red key
// in column 5, meets a red door in column 7, a speed tile in column 8 and a hole in column 11.
void WriteCorridor(const std::filesystem::path& file)
{
    CLevel level;
    for (int row = 3; row <= 7; ++row)
        for (int col = 2; col <= 14; ++col)
            level.Ground[CellIndex(col, row)] = StoredFromGround(Empty);
    level.Ground[CellIndex(7, 5)] = StoredFromGround(DoorRedVertical);
    level.Ground[CellIndex(8, 5)] = StoredFromGround(SpeedRight);
    level.Ground[CellIndex(11, 5)] = StoredFromGround(Void);
    level.Sprites[CellIndex(5, 5)] = SpriteCode::KeyRed;
    level.Objects[0] = {ObjectKind::BallStart, 0, 3, 5, 0, 0};
    level.SaveToFile(file);
}

}  // namespace

TEST(BallPlay, TheMouseRollsTheBallThroughADoorIntoAHoleAndBackOntoTheLastSafeCell)
{
    TestWorld w;
    WriteCorridor(w.Dir() / "Levels" / "level1.lvl");
    w.StartUpToMenu();
    ASSERT_EQ(Game->State, gsMenu);
    Game->Player = Game->ScoreHandler->AddPlayer("Tester");
    Game->SetLevel(1);
    Game->GoPlay();
    ASSERT_EQ(Game->State, gsPlay);
    w.Frames(30);  // through the pause of the state change
    CBoard* board = Game->Board;
    CBall* ball = board->Ball;
    ASSERT_EQ(ball->X, 3 * 32 + 4);
    ASSERT_EQ(ball->Y, 5 * 32 + 5);
    EXPECT_EQ(ball->Energy, 1000);  // no drain before the first move

    // The mouse keeps moving right.
    w.backend.PushMotion(8, 0);
    w.Frame(20);
    EXPECT_TRUE(ball->HasMoved);
    EXPECT_NEAR(ball->Direction, 2 * 3.14159265, 1e-6);

    double energyAtFall = 0;
    for (int i = 0; i < 400 && !ball->Falling; ++i) {
        w.backend.PushMotion(8, 0);
        w.Frame(20);

        energyAtFall = ball->Energy;
    }
    ASSERT_TRUE(ball->Falling);
    EXPECT_EQ(ball->Keys[0], 0);  // picked up, then used on the door
    EXPECT_EQ(board->GroundAt(7, 5), Empty);
    EXPECT_EQ(w.backend.mixer->CountPlays("keygrab"), 1);
    EXPECT_EQ(w.backend.mixer->CountPlays("dooropen"), 1);
    EXPECT_EQ(w.backend.mixer->CountPlays("ballfalling"), 1);
    EXPECT_EQ(ball->SafeCol, 10);
    EXPECT_EQ(ball->SafeRow, 5);

    for (int i = 0; i < 400 && !ball->IsNormal(); ++i)
        w.Frame(20);
    ASSERT_TRUE(ball->IsNormal());
    EXPECT_EQ(ball->X, 10 * 32 + 4);
    EXPECT_EQ(ball->Y, 5 * 32 + 5);
    EXPECT_EQ(ball->Speed, 0);
    // The fall costs 50; nothing drains while the ball falls or waits, and the time drain
    // starts again in the frame of the respawn.
    EXPECT_NEAR(ball->Energy, energyAtFall - 50 - GameScreen->FrameFactor * board->EnergyDropRate, 1e-6);
    EXPECT_TRUE(ball->PushImmune);
}
