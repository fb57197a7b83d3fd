// The editor frame clears only what its tiles leave open: every frame must come out exactly as
// after a full clear, whatever the previous frame left on the back surface.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "editor/LevelEditor.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "support/TestWorld.h"

namespace {

class EditorClearTest : public testing::Test {
protected:
    void SetUp() override { world.StartUp(); }

    platform::Surface& Back() { return *GameScreen->BackSurface(); }

    // Every ground code (void among them) and sprites over the tiles; the editor's view at
    // (left, top).
    static CLevel MixedLevel()
    {
        CLevel level;
        for (int row = 0; row < LevelSize; ++row)
            for (int col = 0; col < LevelSize; ++col) {
                const int code = (col * 7 + row * 3) % 29;
                level.Ground[CellIndex(col, row)] = StoredFromGround(static_cast<GroundCode>(code % 28));
                if ((col + 2 * row) % 7 == 0)
                    level.Sprites[CellIndex(col, row)] = static_cast<SpriteCode>(1 + (col + row) % 7);
            }
        level.Objects[0] = {ObjectKind::BallStart, 0, 5, 6, 0, 0};
        level.Objects[1] = {ObjectKind::Magnet, 0, 8, 9, 60, 3};
        return level;
    }

    void ShowInEditor(const CLevel& level, int left, int top, bool loaded)
    {
        platform::Randomize(4242u);
        Game->GoEditor();
        CBoard& board = *Game->Board;
        LevelEditor->Level = level;
        level.ApplyToBoard(board);
        board.ViewWidth = 593;
        board.ViewHeight = 573;
        board.BoardWidth = BoardSize;
        board.BoardHeight = BoardSize;
        board.ViewLeft = left;
        board.ViewTop = top;
        board.ViewRight = left + 593;
        board.ViewBottom = top + 573;
        board.Init();
        board.LevelLoaded = loaded;
    }

    // Two frames over a leftover pattern, the clear of each made by `clear`.
    template <class Clear>
    std::vector<platform::Pixel> TwoFrames(Clear clear)
    {
        for (int frame = 0; frame < 2; ++frame) {
            platform::Surface& back = Back();
            for (int y = 0; y < back.Height(); ++y)
                for (int x = 0; x < back.Width(); ++x)
                    back.Row(y)[x] = static_cast<platform::Pixel>((x * 40503u) ^ (y * 9973u) ^ (frame ? 0x1234 : 0x5A5A));
            world.clock.Advance(20);
            GameScreen->FrameFactor = 0.9;
            clear();
            Game->Tick();
            Game->Draw();
        }
        const platform::Surface& back = Back();
        std::vector<platform::Pixel> pixels;
        for (int y = 0; y < back.Height(); ++y)
            pixels.insert(pixels.end(), back.Row(y), back.Row(y) + back.Width());
        return pixels;
    }

    TestWorld world;
};

TEST_F(EditorClearTest, SameFrameAsAFullClear)
{
    struct Case {
        int left, top;
        bool loaded = true;
    };
    // Views before the board, on and beside cell edges, at the far corner (cells off the grid),
    // and a board whose level is not loaded (no tiles drawn: everything cleared).
    const Case cases[] = {{-8, -8},  {0, 0},       {7, 13},       {31, 1},   {33, 45},
                          {700, 650}, {1455, 1475}, {1600, 1600}, {100, 200, false}};
    const CLevel level = MixedLevel();
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.left) + "," + std::to_string(c.top);
        ShowInEditor(level, c.left, c.top, c.loaded);
        const auto full = TwoFrames([] { GameScreen->Clear(); });
        ShowInEditor(level, c.left, c.top, c.loaded);
        const auto around = TwoFrames([] { Game->Board->ClearAroundTiles(); });
        ASSERT_EQ(full.size(), around.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < full.size(); ++i)
            differing += full[i] != around[i];
        EXPECT_EQ(differing, 0u) << "view " << where;
    }
}

}  // namespace
