// A long gap between two frames through the real frame loop: the game moves on by no more than
// a 100 ms frame, so a fast ball meets the wall in its way and the missed time is not drained.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/Game.h"
#include "app/MainForm.h"
#include "core/Screen.h"
#include "profile/ScoreHandler.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "support/TestWorld.h"

namespace {

constexpr int Row = 5, WallCol = 14;
constexpr double WallLeft = WallCol * 32;

// Floor over rows 3 to 7 from column 1 to 24, the ball at (2, 5), a wall across the floor at
// column 14 and floor on beyond it, so that a ball past the wall would lie there to be seen.
void WriteRunway(const std::filesystem::path& file)
{
    CLevel level;
    for (int row = Row - 2; row <= Row + 2; ++row) {
        for (int col = 1; col <= 24; ++col)
            level.Ground[CellIndex(col, row)] = StoredFromGround(GroundCode::Empty);
        level.Ground[CellIndex(WallCol, row)] = StoredFromGround(GroundCode::WallAll);
    }
    level.Objects[0] = {ObjectKind::BallStart, 0, 2, Row, 0, 0};
    level.SaveToFile(file);
}

}  // namespace

TEST(LongFrame, FastBallAfterSixSecondsAwayStopsAtTheWallAndLosesOneShortFrameOfEnergy)
{
    TestWorld w;
    WriteRunway(w.Dir() / "Levels" / "level1.lvl");
    w.StartUpToMenu();
    ASSERT_EQ(Game->State, gsMenu);
    w.Frames(30);
    Game->Player = Game->ScoreHandler->AddPlayer("Tester");
    ASSERT_NE(Game->Player, nullptr);
    Game->SetLevel(1);
    Game->GoPlay();
    for (int i = 0; i < 40 && !(Game->Board && Game->Board->Ball && GameScreen->FrameFactor > 0); ++i)
        w.Frame(20);
    ASSERT_NE(Game->Board, nullptr);
    CBall& ball = *Game->Board->Ball;
    const float drainRate = Game->Board->EnergyDropRate;
    ASSERT_GT(drainRate, 0.0f);
    auto centreX = [&] { return ball.X + 11; };

    // Full speed to the right, until the ball is about 100 px short of the wall.
    for (int i = 0; i < 200 && centreX() < WallLeft - 100; ++i) {
        w.backend.PushMotion(80, 0);
        w.Frame(20);
    }
    ASSERT_LT(centreX(), WallLeft - 60);
    ASSERT_GT(ball.Speed, 0.9 * MaxSpeed);

    // The window loses the focus for 6 s; the first frame back measures the whole gap.
    w.backend.Push({platform::Event::Type::FocusLost});
    w.Frame(6000);
    w.backend.Push({platform::Event::Type::FocusGained});
    const double energyBefore = ball.Energy;
    const double xBefore = centreX();
    w.backend.PushMotion(80, 0);
    w.Frame(20);
    EXPECT_DOUBLE_EQ(GameScreen->FrameFactor, MaxFrameFactor);
    EXPECT_LE(centreX() - xBefore, MaxFrameFactor * MaxSpeed + 1e-9);
    EXPECT_LT(centreX(), WallLeft) << "the ball jumped the wall";
    const double drained = energyBefore - ball.Energy;
    EXPECT_GT(drained, 0.0);
    EXPECT_LE(drained, MaxFrameFactor * drainRate + 1e-4);

    // Pressed on into the wall, the ball is turned by it and never gets past.
    double nearest = 0;
    for (int i = 0; i < 100; ++i) {
        w.backend.PushMotion(80, 0);
        w.Frame(20);
        ASSERT_LT(centreX(), WallLeft) << "frame " << i << ": the ball passed the wall";
        nearest = std::max(nearest, centreX());
    }
    EXPECT_GT(nearest, WallLeft - 24) << "the ball never reached the wall";
}
