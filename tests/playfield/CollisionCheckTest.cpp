#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "support/FloorBoardTest.h"
#include "support/TestWorld.h"

namespace {

using enum GroundCode;
using CellSet = std::set<std::pair<int, int>>;

// A started program with a play board of plain floor and a ball at rest.
class CollisionCheckTest : public FloorBoardTest {
protected:
    // Puts the ball's grid point (X + 12, Y + 12) at (gx, gy).
    void PlaceGridPoint(double gx, double gy)
    {
        ball->X = gx - 12;
        ball->Y = gy - 12;
        ball->Bounced = false;
    }

    // The cells whose FallingAPart a first check arms: the neighbours it visits.
    CellSet VisitedNeighbours()
    {
        board->Ground.fill(FallingAPart);
        board->TileState.fill(0);
        ball->FirstCheck = false;
        board->CheckCollisions(false);
        CellSet armed;
        for (int row = 0; row < LevelSize; ++row)
            for (int col = 0; col < LevelSize; ++col)
                if (board->TileState[CellIndex(col, row)] == 1)
                    armed.insert({col, row});
        return armed;
    }

    int Plays(const std::string& sound) { return world.backend.mixer->CountPlays(sound); }

};

}  // namespace

TEST_F(CollisionCheckTest, TheGridPointRoundsTiesToEvenAndNamesTheCentreCell)
{
    struct Case {
        double x, y;
        int col, row;
    };
    const Case cases[] = {
        {100.3, 200.7, 3, 6},
        {31.5 - 12, 100, 1, 3},   // 31.5 rounds to 32
        {32.5 - 12, 100, 1, 3},   // 32.5 rounds to 32
        {30.5 - 12, 100, 0, 3},   // 30.5 rounds to 30
        {-12, -12, 0, 0},
        {-31 - 12, 100, 0, 3},    // just left of the board: still column 0
        {2047 - 12, 2047 - 12, 63, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        ball->Reset();
        ball->X = c.x;
        ball->Y = c.y;
        board->CheckCollisions(false);
        EXPECT_EQ(ball->SafeCol, c.col);
        EXPECT_EQ(ball->SafeRow, c.row);
        EXPECT_FALSE(ball->FirstCheck);
    }
}

TEST_F(CollisionCheckTest, NeighboursOffTheBoardAreSkipped)
{
    struct Case {
        const char* where;
        double gx, gy;
        CellSet visited;
    };
    const Case cases[] = {
        {"inside", 112, 213, {{2, 5}, {3, 5}, {4, 5}, {2, 6}, {4, 6}, {2, 7}, {3, 7}, {4, 7}}},
        {"row 0", 112, 5, {{2, 0}, {4, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {"column 63", 2040, 213, {{62, 5}, {63, 5}, {62, 6}, {62, 7}, {63, 7}}},
        {"top-left corner", 5, 5, {{1, 0}, {0, 1}, {1, 1}}},
        {"bottom-right corner", 2040, 2040, {{62, 62}, {63, 62}, {62, 63}}},
        // Beyond the right edge in the middle of a long move: the centre is no cell of the grid,
        // but column 63 beside it is.
        {"column 64", 2052, 213, {{63, 5}, {63, 6}, {63, 7}}},
        {"column 66", 2120, 213, {}},
        {"column -1", -38, 213, {{0, 5}, {0, 6}, {0, 7}}},
        {"row 64", 112, 2060, {{2, 63}, {3, 63}, {4, 63}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        PlaceGridPoint(c.gx, c.gy);
        EXPECT_EQ(VisitedNeighbours(), c.visited);
    }
}

TEST_F(CollisionCheckTest, EachNeighbourGetsOffsetsFromItsOwnCentre)
{
    // The grid point in cell (3, 6), whose centre is (112, 208), and one strip in one neighbour.
    struct Case {
        const char* where;
        int ox, oy;
        int col, row;
        GroundCode code;
        int dx, dy;
    };
    const Case cases[] = {
        {"north", 0, -10, 3, 5, WallDown, 0, 5},
        {"south", 0, 10, 3, 7, WallUp, 0, -1},
        {"east", 10, 0, 4, 6, WallLeft, -2, 0},
        {"west", -10, 0, 2, 6, WallRight, 4, 0},
        {"north-east", 12, -12, 4, 5, WallLeft, -3, 3},
        {"south-east", 14, 14, 4, 7, WallLeft, -3, -3},
        {"south-west", -14, 14, 2, 7, WallRight, 2, -4},
        {"north-west", -14, -14, 2, 5, WallRight, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        board->Ground.fill(Empty);
        board->Ground[CellIndex(c.col, c.row)] = c.code;
        PlaceGridPoint(112 + c.ox, 208 + c.oy);
        const double x = ball->X, y = ball->Y;
        board->CheckCollisions(false);
        EXPECT_EQ(ball->X - x, c.dx);
        EXPECT_EQ(ball->Y - y, c.dy);
        EXPECT_TRUE(ball->Bounced);
    }
}

TEST_F(CollisionCheckTest, CorrectionsOfOneCheckAddUpFromTheSameOffsets)
{
    // A centre strip and a neighbour strip both reach the grid point; the first turns the ball.
    board->Ground[CellIndex(3, 6)] = WallUp;    // centre at oy -10: Y += 15, normal 270
    board->Ground[CellIndex(3, 5)] = WallDown;  // north at oy 22: Y += 5
    PlaceGridPoint(112, 198);
    ball->Direction = 4.0;
    ball->Speed = 5;
    const double y = ball->Y;
    board->CheckCollisions(false);
    EXPECT_EQ(ball->Y - y, 20);
    EXPECT_DOUBLE_EQ(ball->Speed, 5 * static_cast<double>(WallBounceSpeedFactor));
}

TEST_F(CollisionCheckTest, AHoleCountsOnlyOnTheFirstSubStep)
{
    board->Ground[CellIndex(3, 6)] = Void;
    PlaceGridPoint(112, 208);
    board->CheckCollisions(true);
    EXPECT_FALSE(ball->Falling);
    board->CheckCollisions(false);
    EXPECT_TRUE(ball->Falling);
}

TEST_F(CollisionCheckTest, ABallStartingOnFallingApartCrumblesItAtTheFirstCheckOnly)
{
    board->Ground[CellIndex(3, 6)] = FallingAPart;
    PlaceGridPoint(112, 208);
    board->CheckCollisions(false);
    EXPECT_EQ(board->TileState[CellIndex(3, 6)], 2);
    EXPECT_EQ(board->Crumbles.size(), 1u);

    // The cell the ball has just cracked waits for a visit from a neighbour.
    board->Ground[CellIndex(5, 6)] = FallAPart;
    PlaceGridPoint(5 * 32 + 16, 208);
    board->CheckCollisions(false);
    EXPECT_EQ(board->Ground[CellIndex(5, 6)], FallingAPart);
    board->CheckCollisions(false);
    EXPECT_EQ(board->TileState[CellIndex(5, 6)], 0);
    PlaceGridPoint(6 * 32 + 16, 208);  // next door: armed
    board->CheckCollisions(false);
    EXPECT_EQ(board->TileState[CellIndex(5, 6)], 1);
    PlaceGridPoint(5 * 32 + 16, 208);  // back on its middle: crumbles
    board->CheckCollisions(false);
    EXPECT_EQ(board->TileState[CellIndex(5, 6)], 2);
    EXPECT_EQ(board->Crumbles.size(), 2u);
}

TEST_F(CollisionCheckTest, ADoorOpensForAKeyOfItsOwnColourOnly)
{
    struct Case {
        GroundCode door;
        std::uint8_t colour;
    };
    const Case cases[] = {
        {DoorRedHorizontal, 0},  {DoorBlueHorizontal, 1},  {DoorGreenHorizontal, 2},  {DoorYellowHorizontal, 3},
        {DoorRedVertical, 0},    {DoorBlueVertical, 1},    {DoorGreenVertical, 2},    {DoorYellowVertical, 3},
    };
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.door));
        const int cell = CellIndex(8, 8);
        board->Ground[cell] = c.door;
        ball->Keys = {3, 3, 3, 3};
        ball->Keys[c.colour] = 0;
        EXPECT_FALSE(board->TryOpenDoor(8, 8));
        EXPECT_EQ(board->Ground[cell], c.door);
        EXPECT_EQ(ball->Keys[(c.colour + 1) % 4], 3);

        ball->Keys = {0, 0, 0, 0};
        ball->Keys[c.colour] = 2;
        EXPECT_TRUE(board->TryOpenDoor(8, 8));
        ++opened;
        EXPECT_EQ(board->Ground[cell], Empty);
        EXPECT_EQ(ball->Keys[c.colour], 1);
        EXPECT_EQ(Plays("dooropen"), opened);
        EXPECT_EQ(ball->ScoreRedraw, 2);
    }
    // Anything but a door stays shut.
    board->Ground[CellIndex(8, 8)] = WallAll;
    ball->Keys = {5, 5, 5, 5};
    EXPECT_FALSE(board->TryOpenDoor(8, 8));
    EXPECT_EQ(ball->Keys, (std::array<std::int16_t, 4>{5, 5, 5, 5}));
}

TEST_F(CollisionCheckTest, ADoorRuleOpensBeforeItBlocks)
{
    // A vertical door above the ball, its lower end at oy 20.
    board->Ground[CellIndex(3, 5)] = DoorBlueVertical;
    PlaceGridPoint(112, 208 - 12);
    double y = ball->Y;
    board->CheckCollisions(false);
    EXPECT_EQ(ball->Y - y, 6);
    EXPECT_TRUE(ball->Bounced);
    EXPECT_EQ(board->Ground[CellIndex(3, 5)], DoorBlueVertical);

    ball->AddKey(1);
    ball->AddKey(1);
    PlaceGridPoint(112, 208 - 12);
    y = ball->Y;
    board->CheckCollisions(false);
    EXPECT_EQ(ball->Y, y);
    EXPECT_FALSE(ball->Bounced);
    EXPECT_EQ(board->Ground[CellIndex(3, 5)], Empty);
    EXPECT_EQ(ball->Keys[1], 1);
    // A second door of the colour takes the second key.
    board->Ground[CellIndex(3, 5)] = DoorBlueHorizontal;
    board->Ground[CellIndex(3, 6)] = DoorBlueHorizontal;
    PlaceGridPoint(112, 208 + 10);
    board->CheckCollisions(false);
    EXPECT_EQ(board->Ground[CellIndex(3, 6)], Empty);
    EXPECT_EQ(board->Ground[CellIndex(3, 5)], DoorBlueHorizontal);  // a horizontal bar above: out of reach
    EXPECT_EQ(ball->Keys[1], 0);
}
