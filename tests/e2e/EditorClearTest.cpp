// The editor frame clears only what its tiles leave open, and copies its tiles from the ones drawn
// at an earlier frame while nothing they are drawn from changes: every frame must come out exactly
// as after a full clear and a draw of every tile, whatever the previous frame left on the back
// surface.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "app/MainForm.h"
#include "platform/Display.h"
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
        world.ShowInEditor(level, left, top);
        Game->Board->LevelLoaded = loaded;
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

    static std::vector<platform::Pixel> Pixels(const platform::Surface& back)
    {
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

// Ground only, so that a frame is its clear and its tiles: frame after frame, with a change
// before each, the editor's frame must equal a full clear and every tile drawn anew.
TEST_F(EditorClearTest, KeptTilesFollowEveryChange)
{
    CLevel level;
    for (int row = 0; row < LevelSize; ++row)
        for (int col = 0; col < LevelSize; ++col)
            level.Ground[CellIndex(col, row)] = StoredFromGround(static_cast<GroundCode>((col * 5 + row * 11) % 28));
    ShowInEditor(level, 40, 70, true);
    CBoard& board = *Game->Board;
    platform::Display& display = MainForm->zoDxDraw;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    auto ground = [&](int col, int row, GroundCode code) { board.Ground[CellIndex(col, row)] = code; };
    const Step steps[] = {
        {"first frame", [] {}},
        {"nothing changed", [] {}},
        {"a tile painted in view", [&] { ground(3, 4, static_cast<GroundCode>(5)); }},
        {"a tile painted void", [&] { ground(4, 4, GroundCode::Void); }},
        {"a tile painted out of view", [&] { ground(60, 60, static_cast<GroundCode>(7)); }},
        {"scrolled right by 8", [&] { board.ViewLeft += 8; }},
        {"scrolled to a cell edge", [&] { board.ViewLeft = 64; board.ViewTop = 96; }},
        {"scrolled before the board", [&] { board.ViewLeft = -8; board.ViewTop = -8; }},
        {"scrolled to the far corner", [&] { board.ViewLeft = 1600; board.ViewTop = 1600; }},
        {"fewer tiles across", [&] { board.TilesAcross = 10; }},
        {"the display made larger", [&] {
             display.fullScreen = true;
             display.controlWidth = platform::Display::ScreenWidth;
             display.controlHeight = platform::Display::ScreenHeight;
             display.Initialize();
         }},
        {"back to the editor's display", [&] {
             display.fullScreen = false;
             display.controlWidth = 576;
             display.controlHeight = TMainForm::ClientHeight;
             display.Initialize();
         }},
        {"another opaque tile picture", [] { GameScreen->SelectTilePicture("mediumlogo"); }},
        {"a transparent tile picture", [] { GameScreen->SelectTilePicture("explosion"); }},
        {"tiles smaller than a cell", [] { GameScreen->SelectTilePicture("scorekeys"); }},
        {"the tiles back", [] { GameScreen->SelectTilePicture("blockset1"); }},
        {"the level no longer loaded", [&] { board.LevelLoaded = false; }},
        {"and loaded again", [&] { board.LevelLoaded = true; }},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].change();
        platform::Surface& back = Back();
        for (int y = 0; y < back.Height(); ++y)
            for (int x = 0; x < back.Width(); ++x)
                back.Row(y)[x] = static_cast<platform::Pixel>((x * 40503u) ^ (y * 9973u) ^ (i * 0x1111u));
        world.clock.Advance(20);
        board.ClearAroundTiles();
        Game->Tick();
        Game->Draw();
        const auto frame = Pixels(back);
        GameScreen->Clear();
        if (board.LevelLoaded)
            board.DrawTiles();
        const auto expected = Pixels(back);
        std::size_t differing = 0;
        for (std::size_t p = 0; p < frame.size(); ++p)
            differing += frame[p] != expected[p];
        EXPECT_EQ(differing, 0u) << "after: " << steps[i].what;
    }
}

}  // namespace
