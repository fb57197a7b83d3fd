// The board in the game: levels loaded through the game's state changes and shown by the real
// frame loop.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/Game.h"
#include "app/MainForm.h"
#include "core/Screen.h"
#include "profile/ScoreHandler.h"
#include "platform/Picture.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "support/TestWorld.h"

namespace {

using platform::Pixel;

// A room of floor with a block of wall in it; the ball starts in cell (startCol, 4).
void WriteRoom(const std::filesystem::path& file, int startCol, int drop)
{
    CLevel level;
    for (int row = 3; row <= 8; ++row)
        for (int col = 2; col <= 12; ++col)
            level.Ground[CellIndex(col, row)] = StoredFromGround(GroundCode::Empty);
    level.Ground[CellIndex(6, 6)] = StoredFromGround(GroundCode::WallAll);
    level.Objects[0] = {ObjectKind::BallStart, 0, static_cast<std::int16_t>(startCol), 4, 0, 0};
    level.Objects[1] = {ObjectKind::EnergyDrop, 0, static_cast<std::int16_t>(drop), 0, 0, 0};
    level.SaveToFile(file);
}

// A pixel of a picture's pattern as the display shows it over black.
Pixel PicturePixel(const char* name, int pattern, int x, int y)
{
    const platform::Picture& p = MainForm->zoImageList.Find(name);
    const platform::Rect r = p.PatternRect(pattern);
    const Pixel pixel = p.Pixels().GetPixel(r.left + x, r.top + y);
    return p.Transparent() && pixel == p.ColourKey() ? 0 : pixel;
}

class BoardPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteRoom(w.Dir() / "Levels" / "level1.lvl", 3, 90);
        w.StartUpToMenu();
        ASSERT_EQ(Game->State, gsMenu);
        w.Frames(30);  // through the pause
        Game->Player = Game->ScoreHandler->AddPlayer("Tester");
    }

    TestWorld w;
};

}  // namespace

TEST_F(BoardPlay, GoPlayLoadsTheLevelFileAndTheFrameShowsIt)
{
    Game->SetLevel(1);
    Game->GoPlay();
    ASSERT_EQ(Game->State, gsPlay);
    ASSERT_NE(Game->Board, nullptr);
    CBoard& board = *Game->Board;
    EXPECT_EQ(Game->LevelFile, "level1.lvl");
    EXPECT_TRUE(board.LevelLoaded);
    EXPECT_EQ(board.GroundAt(6, 6), GroundCode::WallAll);
    EXPECT_EQ(board.GroundAt(2, 3), GroundCode::Empty);
    EXPECT_EQ(board.EnergyDropRate, 2.0f);
    EXPECT_EQ(board.Ball->X, 3 * 32 + 4);
    EXPECT_FALSE(GameScreen->MenuMusicOn);

    w.Frames(30);  // the pause after the change, then play frames
    const platform::Surface& screen = w.Screen();
    EXPECT_EQ(board.ViewLeft, 0);
    EXPECT_EQ(board.ViewTop, 0);
    EXPECT_EQ(screen.GetPixel(6 * 32 + 16, 6 * 32 + 16), PicturePixel("blockset1", 17, 16, 16)) << "the wall";
    EXPECT_EQ(screen.GetPixel(11 * 32 + 5, 8 * 32 + 20), PicturePixel("blockset1", 0, 5, 20)) << "the floor";
    EXPECT_EQ(screen.GetPixel(15, 13), PicturePixel("back_stars", 0, 15, 13)) << "stars through the hole";
    EXPECT_EQ(screen.GetPixel(620, 300), PicturePixel("rightborder", 0, 20, 300));
    EXPECT_EQ(screen.GetPixel(300, 580), PicturePixel("energy", 0, 291, 6));
}

TEST_F(BoardPlay, NextLevelLoadsIntoTheSameBoardAndAMissingOneGoesToTheMenu)
{
    WriteRoom(w.Dir() / "Levels" / "level2.lvl", 9, 45);
    Game->SetLevel(1);
    Game->GoPlay();
    w.Frames(30);
    CBoard* board = Game->Board;

    board->CloseMenu();
    Game->LoadLevel(true);
    EXPECT_EQ(Game->Level, 2);
    EXPECT_EQ(Game->LevelFile, "level2.lvl");
    ASSERT_EQ(Game->Board, board);
    EXPECT_EQ(board->Ball->X, 9 * 32 + 4);
    EXPECT_EQ(board->EnergyDropRate, 1.0f);
    w.Frames(3);

    Game->LoadLevel(true);
    EXPECT_EQ(Game->Level, 3);
    EXPECT_EQ(Game->State, gsMenu);
    EXPECT_EQ(Game->Board, nullptr);
    EXPECT_NE(Game->Menu, nullptr);
    w.Frames(30);
    EXPECT_EQ(Game->State, gsMenu);
}

TEST_F(BoardPlay, ALevelWithoutAFileNeverStartsPlay)
{
    Game->SetLevel(5);
    Game->GoPlay();
    EXPECT_EQ(Game->State, gsMenu);
    EXPECT_EQ(Game->Board, nullptr);
    EXPECT_TRUE(GameScreen->MenuMusicOn) << "the menu keeps its music";
    w.Frames(5);
    EXPECT_EQ(Game->State, gsMenu);
}

TEST_F(BoardPlay, ARestartRequestReplacesTheBoardAtItsFirstTick)
{
    Game->SetLevel(1);
    Game->GoPlay();
    CBoard* first = Game->Board;
    first->RequestRestart();
    first->Ball->X = 200;
    // Through the pause after the change, up to the first frame that ticks the board.
    const int before = w.backend.presentCount;
    for (int i = 0; i < 40 && w.backend.presentCount == before; ++i)
        w.Frame(20);
    ASSERT_NE(Game->Board, first);
    EXPECT_EQ(Game->State, gsPlay);
    EXPECT_EQ(Game->Board->Ball->X, 3 * 32 + 4) << "the same level again, on a fresh board";
    EXPECT_FALSE(Game->Board->RestartRequested);

    // A restart stays in play, so no pause follows: the next frame is drawn.
    const int presents = w.backend.presentCount;
    w.Frame(20);
    EXPECT_EQ(w.backend.presentCount, presents + 1);
}

TEST_F(BoardPlay, PlayWithoutABoardGoesBackToTheMenu)
{
    // What a board that failed to be made leaves behind: the play state and no board.
    Game->SetLevel(1);
    Game->GoPlay();
    Game->Board->Kill();
    Game->Board = nullptr;
    for (int i = 0; i < 40 && Game->State == gsPlay; ++i)
        w.Frame(20);
    EXPECT_EQ(Game->State, gsMenu);
    EXPECT_NE(Game->Menu, nullptr);
}

TEST_F(BoardPlay, ANegativeEnergyDropNeverLiftsTheEnergyAboveAThousand)
{
    WriteRoom(w.Dir() / "Levels" / "level1.lvl", 3, -4500);
    Game->SetLevel(1);
    Game->GoPlay();
    w.Frames(30);
    CBall& ball = *Game->Board->Ball;
    ball.HasMoved = true;  // the time drain starts with the first move
    ball.Energy = 600;
    w.Frames(300);
    EXPECT_EQ(ball.Energy, 1000);
}
