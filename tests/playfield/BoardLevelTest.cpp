/*
 * Checks how a CLevel becomes board state, both through ApplyToBoard on an in-memory level and
 * through LoadLevel on a file written to disk. Each stored ground byte is read as a code one
 * higher, wrapping at 256. Sprite bytes become child sprites placed at per-type offsets inside
 * their cell. Object slots add more sprites, the ball start and the energy drop rate. The board's
 * Children list is the main thing the tests inspect: the ball first, then the cell sprites row by
 * row, then the object sprites in slot order.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "playfield/BoardFixture.h"
#include "playfield/Magnet.h"
#include "playfield/Sprite.h"

namespace {

// Coordinates and arguments are narrowed to int16_t, the width the level's object records hold.
LevelObject Object(ObjectKind kind, int x, int y, int arg1 = 0, int arg2 = 0)
{
    LevelObject o;
    o.Kind = kind;
    o.X = static_cast<std::int16_t>(x);
    o.Y = static_cast<std::int16_t>(y);
    o.Arg1 = static_cast<std::int16_t>(arg1);
    o.Arg2 = static_cast<std::int16_t>(arg2);
    return o;
}

// Writes the raw code without checking it, so codes with no sprite behind them (8, 255) can be
// placed and shown to create nothing.
void SetSprite(CLevel& level, int col, int row, std::uint8_t code)
{
    level.Sprites[CellIndex(col, row)] = static_cast<SpriteCode>(code);
}

}  // namespace

using BoardLevelTest = BoardFixture;

// Byte b becomes code b + 1 modulo 256: 255 wraps to Void, 254 becomes 255, and 26 becomes 27,
// past the last named code, with no range check.
TEST_F(BoardLevelTest, StoredGroundBytesBecomeCodesOneHigherWrapping)
{
    struct Case {
        std::uint8_t stored;
        GroundCode code;
    };
    const Case cases[] = {
        {255, GroundCode::Void},
        {0, GroundCode::Empty},
        {13, GroundCode::FallAPart},
        {15, GroundCode::Crumbling1},
        {16, GroundCode::Crumbling2},
        {17, GroundCode::WallAll},
        {25, GroundCode::DoorYellowVertical},
        {26, static_cast<GroundCode>(27)},
        {254, static_cast<GroundCode>(255)},
    };
    CLevel level;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        level.Ground[CellIndex(static_cast<int>(i), 9)] = cases[i].stored;
    level.ApplyToBoard(*board);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(board->GroundAt(static_cast<std::int16_t>(i), 9), cases[i].code) << int(cases[i].stored);
    // Cells that are stored as crumbling are only drawn that way; they add no entry to Crumbles.
    EXPECT_TRUE(board->Crumbles.empty()) << "crumbling cells from a file stay as they are";
    EXPECT_TRUE(board->LevelLoaded);
}

// Every byte value in every place of the grid, and sprites in its first and last cells.
TEST_F(BoardLevelTest, EveryStoredByteInEveryCellAndSpritesInTheCornersArrive)
{
    CLevel level;
    for (int i = 0; i < LevelCells; ++i)
        level.Ground[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    // Code 1 is a diamond, 2 a mushroom, 6 a key of colour 3 and 7 the goal flag. The cells (0, 0)
    // and (63, 63) are the first and last cells of the grid.
    SetSprite(level, 0, 0, 1);
    SetSprite(level, 7, 0, 2);
    SetSprite(level, 8, 0, 6);
    SetSprite(level, 63, 63, 7);
    level.ApplyToBoard(*board);

    for (int i = 0; i < LevelCells; ++i)
        ASSERT_EQ(board->Ground[i], GroundFromStored(level.Ground[i])) << i;
    struct Expect {
        const std::type_info& type;
        double x, y;
    };
    // Each sprite sits at its cell's corner (col * 32, row * 32) plus an offset of its own type:
    // diamond (16, 16), mushroom (14, 16), key (15, 18), goal flag (19, 16).
    const Expect expected[] = {
        {typeid(CSpriteDiamond), 16, 16},
        {typeid(CSpriteMushroom), 7 * 32 + 14, 16},
        {typeid(CSpriteKey), 8 * 32 + 15, 18},
        {typeid(CSpriteGoalFlag), 63 * 32 + 19, 63 * 32 + 16},
    };
    // The extra child is the ball, which always stays at Children[0].
    ASSERT_EQ(board->Children.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // The reference dynamic_cast throws if a child is not a CSprite, and a throw fails the
        // test.
        const auto& sprite = dynamic_cast<const CSprite&>(*board->Children[i + 1]);
        EXPECT_EQ(typeid(sprite), expected[i].type) << i;
        EXPECT_EQ(sprite.X, expected[i].x) << i;
        EXPECT_EQ(sprite.Y, expected[i].y) << i;
    }
    EXPECT_EQ(dynamic_cast<CSpriteKey&>(*board->Children[3]).Colour, 3);
}

// Cells are read row by row and left to right. The diamond at column 2 therefore comes before the
// flag at column 5 in row 1, even though the flag was set first. Codes 8 and 255 add nothing.
TEST_F(BoardLevelTest, ChildrenAreTheBallThenCellSpritesRowByRowThenObjectsInSlotOrder)
{
    CLevel level;
    SetSprite(level, 5, 1, 7);  // goal flag
    SetSprite(level, 2, 1, 1);  // diamond, left of it in the same row
    SetSprite(level, 3, 2, 5);  // green key
    SetSprite(level, 1, 3, 2);  // mushroom
    SetSprite(level, 4, 4, 8);  // no such sprite
    SetSprite(level, 6, 4, 255);
    level.Objects[0] = Object(ObjectKind::Battery, 6, 6, 300);
    level.Objects[1] = Object(ObjectKind::Magnet, 7, 7, 100, 15);
    // Object kinds 6 and 200 are unknown, so their slots are skipped without leaving a gap in
    // Children.
    level.Objects[2] = Object(static_cast<ObjectKind>(6), 1, 1, 1, 1);
    level.Objects[3] = Object(ObjectKind::Repeller, 8, 9, 50, 7);
    level.Objects[4] = Object(static_cast<ObjectKind>(200), 1, 1, 1, 1);
    level.ApplyToBoard(*board);

    struct Expect {
        const std::type_info& type;
        double x, y;
    };
    // A battery sits at its cell's centre (+16, +16); a magnet or repeller sits at (+15, +15).
    const Expect expected[] = {
        {typeid(CSpriteDiamond), 2 * 32 + 16, 1 * 32 + 16},      {typeid(CSpriteGoalFlag), 5 * 32 + 19, 1 * 32 + 16},
        {typeid(CSpriteKey), 3 * 32 + 15, 2 * 32 + 18},          {typeid(CSpriteMushroom), 1 * 32 + 14, 3 * 32 + 16},
        {typeid(CSpriteBattery), 6 * 32 + 16, 6 * 32 + 16},      {typeid(CSpriteRoundMagnet), 7 * 32 + 15, 7 * 32 + 15},
        {typeid(CSpriteRoundRepeller), 8 * 32 + 15, 9 * 32 + 15},
    };
    ASSERT_EQ(board->Children.size(), std::size(expected) + 1);
    EXPECT_EQ(board->Children[0], board->Ball);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        auto* sprite = dynamic_cast<CSprite*>(board->Children[i + 1]);
        ASSERT_NE(sprite, nullptr) << i;
        EXPECT_EQ(typeid(*sprite), expected[i].type) << i;
        EXPECT_EQ(sprite->X, expected[i].x) << i;
        EXPECT_EQ(sprite->Y, expected[i].y) << i;
    }
    // Code 5 gives a key of colour 2, and code 6 (in the previous test) gives colour 3.
    EXPECT_EQ(dynamic_cast<CSpriteKey&>(*board->Children[3]).Colour, 2);
    EXPECT_EQ(dynamic_cast<CSpriteBattery&>(*board->Children[5]).Energy, 300);
    const auto& magnet = dynamic_cast<CSpriteRoundMagnet&>(*board->Children[6]);
    // Arg1 is the range in pixels, and Arg2 is the power in tenths: 15 gives 1.5 and 7 gives 0.7.
    EXPECT_EQ(magnet.Range, 100.0f);
    EXPECT_EQ(magnet.Power, 1.5f);
    const auto& repeller = dynamic_cast<CSpriteRoundRepeller&>(*board->Children[7]);
    EXPECT_EQ(repeller.Range, 50.0f);
    EXPECT_EQ(repeller.Power, static_cast<float>(0.7));
}

// With no start object the ball goes to cell (0, 0) plus (4, 5). With two starts, the one in the
// later slot wins. Coordinates off the grid are clamped to 0..63: -5 becomes 0, 300 becomes 63, 64
// becomes 63 and -1 becomes 0.
TEST_F(BoardLevelTest, LaterBallStartCountsAndOneOffTheGridIsPulledOntoIt)
{
    struct Case {
        std::vector<LevelObject> starts;
        double x, y;
    };
    const Case cases[] = {
        {{}, 4, 5},
        {{Object(ObjectKind::BallStart, 3, 4), Object(ObjectKind::BallStart, 10, 20)}, 10 * 32 + 4, 20 * 32 + 5},
        {{Object(ObjectKind::BallStart, -5, 300)}, 4, 63 * 32 + 5},
        {{Object(ObjectKind::BallStart, 64, -1)}, 63 * 32 + 4, 5},
    };
    for (const Case& c : cases) {
        CLevel level;
        for (std::size_t i = 0; i < c.starts.size(); ++i)
            level.Objects[i * 3] = c.starts[i];
        // The board is reset before each case so that one case's ball position cannot carry into
        // the next.
        board->ResetForLevel();
        level.ApplyToBoard(*board);
        EXPECT_EQ(board->Ball->X, c.x);
        EXPECT_EQ(board->Ball->Y, c.y);
    }
}

TEST_F(BoardLevelTest, EditingViewLeavesTheBallWhereItIs)
{
    game->Silent = true;
    game->State = gsEditor;
    CLevel level;
    level.Objects[0] = Object(ObjectKind::BallStart, 10, 10);
    board->Ball->X = 77;
    level.ApplyToBoard(*board);
    EXPECT_EQ(board->Ball->X, 77);
}

// The rate is drop / 45, so 90 gives 2.0 and -45 gives -1.0. Slot 8 overrides the 999 in slot 7,
// so the last EnergyDrop object counts.
TEST_F(BoardLevelTest, EnergyDropSetsTheRateAndItsAbsenceKeepsTheLastOne)
{
    struct Case {
        int drop;
        float rate;
    };
    const Case cases[] = {{45, 1.0f}, {0, 0.0f}, {90, 2.0f}, {10, static_cast<float>(10 / 45.0)}, {-45, -1.0f}};
    for (const Case& c : cases) {
        CLevel level;
        level.Objects[7] = Object(ObjectKind::EnergyDrop, 999, 0);
        level.Objects[8] = Object(ObjectKind::EnergyDrop, c.drop, 0);
        level.ApplyToBoard(*board);
        EXPECT_EQ(board->EnergyDropRate, c.rate) << c.drop;
    }
    board->SetEnergyDropRate(3.0f);
    // A level without any EnergyDrop object leaves the rate as it was.
    CLevel().ApplyToBoard(*board);
    EXPECT_EQ(board->EnergyDropRate, 3.0f);
}

// The second load must keep the same CBall object and replace the first load's diamond rather than
// add to it, leaving two children. Stored ground 0 reads as Empty.
TEST_F(BoardLevelTest, LoadingTwiceKeepsOneBallAndReplacesTheSprites)
{
    CLevel level;
    SetSprite(level, 1, 1, 1);
    level.Ground.fill(0);
    WriteLevel(level, "level1.lvl");
    CBall* ball = board->Ball;
    ASSERT_TRUE(board->LoadLevel("level1.lvl"));
    board->ResetForLevel();
    // ResetForLevel clears LevelLoaded, which the second LoadLevel then sets again.
    EXPECT_FALSE(board->LevelLoaded);
    ASSERT_TRUE(board->LoadLevel("level1.lvl"));
    EXPECT_EQ(board->Ball, ball);
    ASSERT_EQ(board->Children.size(), 2u);
    EXPECT_EQ(board->Children[0], ball);
    EXPECT_EQ(board->GroundAt(5, 5), GroundCode::Empty);
}

// A failed load must leave the grid, the children and the flag exactly as they were.
TEST_F(BoardLevelTest, MissingFileReportsFalseAndChangesNothing)
{
    board->AddDiamond(2, 2);
    board->Ground[100] = GroundCode::WallUp;
    const auto children = board->Children;
    EXPECT_FALSE(board->LoadLevel("level42.lvl"));
    EXPECT_EQ(board->Children, children);
    EXPECT_EQ(board->Ground[100], GroundCode::WallUp);
    EXPECT_FALSE(board->LevelLoaded);
}

// Zero bytes are Empty ground and sprite code 0, which adds nothing. No ball start is read, so the
// ball takes the corner position (4, 5).
TEST_F(BoardLevelTest, FileOfZeroBytesIsAllFloorWithTheBallInTheCorner)
{
    {
        std::ofstream out("Levels/level1.lvl", std::ios::binary);
        const std::string zeros(LevelFileSize, '\0');
        out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    board->ResetForLevel();
    ASSERT_TRUE(board->LoadLevel("level1.lvl"));
    EXPECT_EQ(std::count(board->Ground.begin(), board->Ground.end(), GroundCode::Empty), LevelCells);
    EXPECT_EQ(board->Children.size(), 1u);
    EXPECT_EQ(board->Ball->X, 4);
    EXPECT_EQ(board->Ball->Y, 5);
}
