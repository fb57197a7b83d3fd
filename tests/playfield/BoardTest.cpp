/*
 * Tests CBoard's camera, drawing and per-tick rules with a fixture whose pictures draw tagged
 * pixels. Tag(picture, pattern) and Star(x, y) each name one exact pixel value, so any drawn pixel
 * can be checked against what should be there. The helpers rebuild the expected tile view from the
 * grid and camera, count mismatches, and find the bounding box of a picture's pixels on the back
 * buffer. The tests move the ball or set the view fields, call the drawing step under test, and
 * then read the back buffer.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/LevelEditor.h"
#include "playfield/BoardFixture.h"
#include "playfield/Magnet.h"
#include "playfield/Sprite.h"

using boardfixture::Star;
using boardfixture::Tag;
using platform::Pixel;

namespace {

// A grid where every cell tells its own tile apart from its neighbours', with holes, a code past
// the tile picture's last pattern (drawn as nothing) and its very last pattern.
void FillMixedGround(CBoard& board)
{
    // The code is 1 + (col + 2 * row) % 27, which runs from 1 to 27, so a cell differs from its
    // left and right neighbours by 1 and from the cells above and below by 2. The later rules
    // override the earlier ones: 0 makes holes, 28 picks the picture's last pattern (27), and 200
    // picks a pattern that does not exist. For example, cell (0, 0) meets all three rules and ends
    // up as 200.
    for (int row = 0; row < LevelSize; ++row)
        for (int col = 0; col < LevelSize; ++col) {
            int code = 1 + (col + 2 * row) % 27;
            if ((col * 7 + row) % 11 == 0)
                code = 0;
            if ((col + row) % 13 == 0)
                code = 28;
            if ((col * 3 + row) % 17 == 0)
                code = 200;
            board.Ground[CellIndex(col, row)] = static_cast<GroundCode>(code);
        }
}

// What the view must show of the tiles alone: the board pixel under every screen pixel of the
// view, nothing outside the grid, nothing right of or below the view.
Pixel ExpectedTilePixel(const CBoard& board, int sx, int sy)
{
    // The back buffer is filled with 0 beforehand, so any pixel right of or below the view must
    // stay 0.
    if (sx >= board.ViewWidth || sy >= board.ViewHeight)
        return 0;
    // The view may start at a negative board position, which is why the checks against the grid
    // follow.
    const int bx = board.ViewLeft + sx, by = board.ViewTop + sy;
    if (bx < 0 || by < 0 || bx >= BoardSize || by >= BoardSize)
        return 0;
    // Cells are 32 pixels square.
    const int code = static_cast<int>(board.Ground[CellIndex(bx / 32, by / 32)]);
    // Code 0 is a hole and codes past 28 have no pattern; both show nothing. Any other code draws
    // pattern code - 1.
    if (code == 0 || code - 1 >= 28)
        return 0;
    return Tag("blockset1", code - 1);
}

int CountWrongPixels(const platform::Surface& s, const CBoard& board, std::string* first)
{
    int wrong = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.GetPixel(x, y) != ExpectedTilePixel(board, x, y)) {
                // Every mismatch is counted, but only the position of the first one is recorded.
                if (wrong++ == 0)
                    *first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
    return wrong;
}

platform::Rect PixelsOf(const platform::Surface& s, const std::string& picture, int patterns)
{
    // The check relies on a picture's pattern tags forming one ascending range from pattern 0 to
    // pattern patterns - 1.
    const Pixel lo = Tag(picture, 0), hi = Tag(picture, patterns - 1);
    // The box starts inverted so that the first matching pixel sets all four sides. If no pixel
    // matches, the box stays empty and an empty Rect is returned.
    platform::Rect r{s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const Pixel p = s.GetPixel(x, y);
            if (p >= lo && p <= hi) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
        }
    return r.Empty() ? platform::Rect{} : r;
}

}  // namespace

using BoardTest = BoardFixture;

TEST_F(BoardTest, NewBoardIsEmptyOutOfViewAndUnloaded)
{
    EXPECT_EQ(board->DrawLayer, DrawLayerBoard);
    // -1000 marks a camera that has not been placed yet. A width of 2048 is 64 cells of 32 pixels.
    EXPECT_EQ(board->ViewLeft, -1000);
    EXPECT_EQ(board->ViewBottom, -1000);
    EXPECT_EQ(board->EnergyDropRate, 1.0f);
    EXPECT_EQ(board->BackWidth, 80);
    EXPECT_EQ(board->BackHeight, 80);
    EXPECT_EQ(board->TilesAcross, 18);
    EXPECT_EQ(board->TilesDown, 15);
    EXPECT_EQ(board->BoardWidth, 2048);
    EXPECT_FALSE(board->LevelLoaded);
    EXPECT_EQ(std::count(board->Ground.begin(), board->Ground.end(), GroundCode::Void), LevelCells);
    ASSERT_NE(board->Ball, nullptr);
    EXPECT_EQ(board->Children, std::vector<CTicker*>{board->Ball});
}

TEST_F(BoardTest, CameraFollowsTheBallAndStopsAtTheEdges)
{
    struct Case {
        double pos;
        std::int32_t left, top;
    };
    // The ball position is rounded half to even, and the view is then the rounded position minus
    // (300, 250), clamped to 0..1448 across and 0..1548 down. For example, 301.5 rounds to 302,
    // giving left 2 and top 52. 300.5 rounds to 300, giving left 0. 250.5 rounds to 250, giving
    // top 0.
    const Case cases[] = {
        {0, 0, 0},          {299.9, 0, 50},       {300, 0, 50},      {300.5, 0, 50},
        {301.5, 2, 52},     {1748, 1448, 1498},  {1748.2, 1448, 1498}, {1798, 1448, 1548},
        {1798.5, 1448, 1548}, {2024, 1448, 1548}, {250.5, 0, 0},     {251.5, 0, 2},
    };
    for (const Case& c : cases) {
        board->Ball->X = c.pos;
        board->Ball->Y = c.pos;
        board->DrawBackground();
        EXPECT_EQ(board->ViewLeft, c.left) << c.pos;
        EXPECT_EQ(board->ViewTop, c.top) << c.pos;
        EXPECT_EQ(board->ViewRight, c.left + 600) << c.pos;
        EXPECT_EQ(board->ViewBottom, c.top + 500) << c.pos;
    }
}

TEST_F(BoardTest, StarsScrollAtHalfSpeedAndRepeatEvery160Pixels)
{
    struct Case {
        double x, y;
        int sx, sy;
    };
    // The star offset is half the view position, modulo the 80-pixel star tile. For example, view
    // (1448, 1548) gives 724 % 80 = 4 and 774 % 80 = 54, and view 159 gives 79.
    const Case cases[] = {
        {1748, 1798, 4, 54},  // view (1448, 1548)
        {459, 250, 79, 0},    // view (159, 0)
        {460, 410, 0, 0},    // view (160, 160)
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Back().Fill(0);
        board->Ball->X = c.x;
        board->Ball->Y = c.y;
        board->DrawBackground();
        EXPECT_EQ(Back().GetPixel(0, 0), Star(c.sx, c.sy)) << c.x;
        // The buffer is filled with 0 first, so a nonzero pixel at x 600 or y 500 would mean stars
        // were copied outside the 600 by 500 view.
        EXPECT_EQ(Back().GetPixel(599, 499), Star((c.sx + 599) % 80, (c.sy + 499) % 80)) << c.x;
        EXPECT_EQ(Back().GetPixel(600, 0), 0) << "the copy stays in the view";
        EXPECT_EQ(Back().GetPixel(0, 500), 0);
    }
}

TEST_F(BoardTest, TilesFillTheViewExactlyAtEveryCameraOffset)
{
    FillMixedGround(*board);
    // Offsets either side of the thresholds where one more column or row is taken, and the far
    // edges, where the column and row past the grid are skipped.
    const std::pair<int, int> views[] = {
        {0, 0}, {7, 11}, {8, 12}, {9, 13}, {31, 31}, {32, 32}, {100, 321}, {1448, 1548}, {1447, 1547}, {1440, 1536},
    };
    for (auto [left, top] : views) {
        Back().Fill(0);
        board->ViewLeft = left;
        board->ViewTop = top;
        board->DrawTiles();
        std::string first;
        // The whole buffer is compared, so stray tiles outside the view count as wrong too.
        EXPECT_EQ(CountWrongPixels(Back(), *board, &first), 0)
            << "view (" << left << ", " << top << "), first wrong pixel " << first;
    }
}

TEST_F(BoardTest, EditorViewDrawsWholeCellsFromTheGridCorner)
{
    game->State = gsEditor;
    // These sizes are not multiples of 32, so they show how partial cells are handled.
    board->ViewWidth = 593;
    board->ViewHeight = 573;
    board->Init();
    board->LevelLoaded = true;
    board->Ground.fill(GroundCode::Empty);
    // A view at -8 puts the grid's corner at screen (8, 8).
    board->ViewLeft = -8;
    board->ViewTop = -8;
    Back().Fill(0);
    board->Draw();

    const Pixel floor = Tag("blockset1", 0);
    EXPECT_EQ(Back().GetPixel(7, 100), 0) << "nothing left of column 0";
    EXPECT_EQ(Back().GetPixel(100, 7), 0) << "nothing above row 0";
    EXPECT_EQ(Back().GetPixel(8, 8), floor);
    // Columns 0..18 and rows 0..17, the last ones a full 32 pixels.
    EXPECT_EQ(Back().GetPixel(8 + 19 * 32 - 1, 8), floor);
    EXPECT_EQ(Back().GetPixel(8 + 19 * 32, 8), 0);
    EXPECT_EQ(Back().GetPixel(8, 8 + 18 * 32 - 1), floor);
    EXPECT_EQ(Back().GetPixel(8, 8 + 18 * 32), 0);

    // Without a level the editor shows nothing of the grid.
    board->LevelLoaded = false;
    Back().Fill(0);
    board->Draw();
    EXPECT_EQ(Back().GetPixel(8, 8), 0);
}

TEST_F(BoardTest, PlayDrawShowsStarsThroughHolesAndTilesElsewhere)
{
    // Ball (0, 0) keeps the view at the grid's corner. Cell (0, 0) stays Void and cell (1, 0) is a
    // wall.
    board->Ground[CellIndex(1, 0)] = GroundCode::WallAll;
    board->Ball->X = 0;
    board->Ball->Y = 0;
    board->Draw();
    EXPECT_EQ(Back().GetPixel(5, 5), Star(5, 5)) << "cell (0, 0) is a hole";
    EXPECT_EQ(Back().GetPixel(40, 5), Tag("blockset1", static_cast<int>(GroundCode::WallAll) - 1));
}

TEST_F(BoardTest, OnlyAFallingBallIsDrawnByTheBoardAndUnderTheTiles)
{
    // The ball sits across a hole and a tile to its right.
    board->Ground[CellIndex(11, 10)] = GroundCode::Empty;
    // The camera lands at (30, 75), so the ball's corner is on screen at (300, 250). The ball lies
    // over the hole in cell 10 and the floor tile that starts at board x 352.
    board->Ball->X = 330;
    board->Ball->Y = 325;
    auto fallingBox = [&] {
        Back().Fill(0);
        board->Draw();
        return PixelsOf(Back(), "fallingball", 5);
    };

    EXPECT_TRUE(fallingBox().Empty()) << "a rolling ball draws itself";

    board->Ball->Falling = true;
    const platform::Rect box = fallingBox();
    // The camera holds the ball's corner at (300, 250); the tile from board x 352 covers it.
    EXPECT_EQ(box.left, 300);
    EXPECT_EQ(box.top, 250);
    // Board x 352 minus view 30 gives screen x 322, where the floor tile starts covering the ball.
    EXPECT_EQ(box.right, 352 - 30);
    EXPECT_EQ(Back().GetPixel(323, 260), Tag("blockset1", 0));

    board->Ball->RespawnPending = true;
    EXPECT_TRUE(fallingBox().Empty()) << "a ball waiting to respawn is hidden";
}

TEST_F(BoardTest, BallAndExplosionLandWhereTheCameraPutsThem)
{
    struct Case {
        double x, y;
        int sx, sy;
    };
    // At (1800, 1900) the view is clamped to (1448, 1548). That leaves the ball at screen (352,
    // 352) instead of the usual (300, 250).
    const Case cases[] = {
        {100.5, 100.4, 100, 100},  // ties to even
        {1000, 1000, 300, 250},
        {1800, 1900, 352, 352},  // past the last camera zone the ball leaves the middle
    };
    for (const Case& c : cases) {
        board->Ball->X = c.x;
        board->Ball->Y = c.y;
        // DrawBackground places the camera, and DrawBall reads that placement.
        board->DrawBackground();
        Back().Fill(0);
        board->DrawBall();
        const platform::Rect ball = PixelsOf(Back(), "ballnormal", 20);
        EXPECT_EQ(ball.left, c.sx) << c.x;
        EXPECT_EQ(ball.top, c.sy) << c.x;

        Back().Fill(0);
        board->DrawExplosion(3);
        const platform::Rect boom = PixelsOf(Back(), "explosion", 17);
        EXPECT_EQ(boom.left, c.sx - 5) << c.x;
        EXPECT_EQ(boom.top, c.sy - 5) << c.x;
        // The explosion is drawn 5 pixels up and left of the ball and spans 32 pixels across.
        EXPECT_EQ(boom.right, c.sx + 27) << c.x;
    }
}

TEST_F(BoardTest, ClearKeepsTheBallWhereItIsAndEndsEverythingElse)
{
    board->Ball->X = 500;
    board->AddDiamond(3, 3);
    board->AddMagnet(4, 4, 100, 1);
    board->Ground[7] = GroundCode::WallAll;
    board->TileState[7] = 2;
    board->SetEnergyDropRate(2.5f);
    // The ball must keep its position, and the energy drop rate must survive, while the sprites,
    // ground and tile states are reset.
    board->Clear();
    EXPECT_EQ(board->Children, std::vector<CTicker*>{board->Ball});
    EXPECT_EQ(board->Ball->X, 500);
    EXPECT_EQ(board->Ground[7], GroundCode::Void);
    EXPECT_EQ(board->TileState[7], 0);
    EXPECT_EQ(board->EnergyDropRate, 2.5f);
}

TEST_F(BoardTest, TimeDrainRunsOnlyInUnpausedPlay)
{
    board->Ground.fill(GroundCode::Empty);
    board->Ball->HasMoved = true;
    board->SetEnergyDropRate(2.0f);
    // In unpaused play, one tick drains rate × FrameFactor, here 2.0 × 1.5 = 3.0. Play needs
    // HasMoved set before any drain starts.
    screen->FrameFactor = 1.5;
    struct Case {
        TGameState state;
        bool paused;
        double drained;
    };
    const Case cases[] = {{gsPlay, false, 3.0}, {gsPlay, true, 0}, {gsEditor, false, 0}};
    for (const Case& c : cases) {
        game->State = c.state;
        board->Paused = c.paused;
        board->Ball->Energy = 1000;
        board->Tick();
        EXPECT_DOUBLE_EQ(board->Ball->Energy, 1000 - c.drained) << int(c.state) << c.paused;
        EXPECT_TRUE(board->DrawQueued) << "the board asks to be drawn in every state";
        // The queued frame is drawn before the next case.
        game->Draw();
    }
}

TEST_F(BoardTest, EditorShowsTheBallOnTheLevelsStartCellOrNowhere)
{
    CLevelEditor editor;
    CLevelEditor* const saved = LevelEditor;
    // The global LevelEditor points at a local editor and is put back at the end.
    LevelEditor = &editor;
    game->State = gsEditor;
    game->Silent = true;
    board->ViewLeft = -8;
    board->ViewTop = 16;

    Back().Fill(0);
    board->DrawBall();
    // Until a start cell is set, nothing of the ball appears in view.
    EXPECT_TRUE(PixelsOf(Back(), "ballnormal", 20).Empty()) << "no start cell: nothing in view";

    editor.SetBallStart(3, 2);
    Back().Fill(0);
    board->DrawBall();
    const platform::Rect ball = PixelsOf(Back(), "ballnormal", 20);
    // The ball is drawn at its start cell plus (4, 5), minus the view. Across that is 3 * 32 + 8 +
    // 4 = 108, and down it is 2 * 32 - 16 + 5 = 53.
    EXPECT_EQ(ball.left, 3 * 32 + 8 + 4);
    EXPECT_EQ(ball.top, 2 * 32 - 16 + 5);
    LevelEditor = saved;
}
