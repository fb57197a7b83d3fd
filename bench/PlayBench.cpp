// Costs of play: one frame on a crowded board, a level load, a profile save and a menu frame,
// each beside a plain copy of one 800 x 600 16-bit frame measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Game.h"
#include "app/MainForm.h"
#include "core/Screen.h"
#include "profile/ScoreHandler.h"
#include "profile/ScoreHistory.h"
#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/headless/HeadlessBackend.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "playfield/ScreenHud.h"

namespace {

constexpr int BallCol = 31, BallRow = 31;

// Every cell a tile of some kind, a quiet floor around the ball, and around it in view every
// kind of sprite and four magnets and repellers that reach the ball.
CLevel DenseLevel()
{
    CLevel level;
    for (int row = 0; row < LevelSize; ++row)
        for (int col = 0; col < LevelSize; ++col) {
            int code = 1 + (col * 5 + row * 3) % 27;
            if (code >= 10 && code <= 17)  // nothing that pushes, crumbles or cracks
                code = 18;
            if (std::abs(col - BallCol) <= 2 && std::abs(row - BallRow) <= 2)
                code = 1;
            level.Ground[CellIndex(col, row)] = StoredFromGround(static_cast<GroundCode>(code));
        }
    int slot = 0;
    for (int row = BallRow - 7; row <= BallRow + 7; row += 2)
        for (int col = BallCol - 9; col <= BallCol + 9; col += 2) {
            if (std::abs(col - BallCol) <= 2 && std::abs(row - BallRow) <= 2)
                continue;
            const int kind = (col + row) % 9;
            if (kind < 7) {
                level.Sprites[CellIndex(col, row)] = static_cast<SpriteCode>(1 + kind);
            } else if (slot < 400) {
                level.Objects[slot++] = {ObjectKind::Battery, 0, static_cast<std::int16_t>(col),
                                         static_cast<std::int16_t>(row), 100, 0};
            }
        }
    const int offsets[4][2] = {{-4, -4}, {4, -4}, {-4, 4}, {4, 4}};
    for (int i = 0; i < 4; ++i)
        level.Objects[slot++] = {i % 2 ? ObjectKind::Repeller : ObjectKind::Magnet, 0,
                                 static_cast<std::int16_t>(BallCol + offsets[i][0]),
                                 static_cast<std::int16_t>(BallRow + offsets[i][1]), 400, 2};
    level.Objects[slot++] = {ObjectKind::BallStart, 0, BallCol, BallRow, 0, 0};
    return level;
}

// The whole program on the headless backend, started once, playing the dense level.
struct World {
    World()
    {
        dir = std::filesystem::temp_directory_path() / ("quorvin-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Levels");
        std::filesystem::create_directories(dir / "Players");
        std::filesystem::current_path(dir);
        DenseLevel().SaveToFile(dir / "Levels" / "level1.lvl");

        platform::SetClock(&clock);
        platform::SetBackend(&backend);
        platform::Application& app = platform::GetApplication();
        app.Reset();
        app.title = "Quorvin";
        CreateMainForm();
        clock.Advance(100);
        app.Step();
        if (!Game)
            throw std::runtime_error("the program did not start");
        // Play is entered from the menu, never from the splash, which would end it.
        Game->GoMenu();
        Game->Player = Game->ScoreHandler->AddPlayer("Bench");
        Game->SetLevel(1);
        Game->GoPlay();
        if (Game->State != gsPlay || !Game->Board)
            throw std::runtime_error("the dense level did not load");
        GameScreen->FrameFactor = 0.9;
    }
    ~World()
    {
        ShutdownGameObjects();
        platform::GetApplication().Reset();
        platform::SetBackend(nullptr);
        platform::SetClock(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    platform::FakeClock clock;
    platform::HeadlessBackend backend;
    std::filesystem::path dir;
};

World& TheWorld()
{
    static World world;
    return world;
}

void BM_FrameCopy800x600(benchmark::State& state)
{
    const std::size_t bytes = 800 * 600 * 2;
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_FrameCopy800x600);

// Tick, draw and heads-up display of one play frame, the ball held in the middle of the crowd
// so that every frame sees the same board. The ball drains, so each frame repaints the energy
// bar; with wholeHud the display is painted whole every frame, as in the two frames after a reset.
void PlayFrame(benchmark::State& state, bool wholeHud)
{
    World& world = TheWorld();
    CBoard& board = *Game->Board;
    CBall& ball = *board.Ball;
    for (auto _ : state) {
        world.clock.Advance(20);
        ball.X = BallCol * 32 + 4;
        ball.Y = BallRow * 32 + 5;
        ball.Speed = 0;
        ball.Energy = 1000;  // it never runs down into the game-over menu
        ball.Push(true, 3, -2);
        Game->Tick();
        Game->Draw();
        if (wholeHud)
            GameScreen->HudFrames = 0;
        DrawHUD(*GameScreen);
        benchmark::ClobberMemory();
    }
    state.counters["children"] = static_cast<double>(board.Children.size());
    state.counters["paused"] = board.Paused ? 1 : 0;
}
void BM_PlayFrameDense(benchmark::State& state) { PlayFrame(state, false); }
BENCHMARK(BM_PlayFrameDense);
void BM_PlayFrameDenseWholeHud(benchmark::State& state) { PlayFrame(state, true); }
BENCHMARK(BM_PlayFrameDenseWholeHud);

// The board loads its level file: read, grid, sprites.
void BM_LevelLoad(benchmark::State& state)
{
    TheWorld();
    CBoard& board = *Game->Board;
    for (auto _ : state) {
        board.ResetForLevel();
        benchmark::DoNotOptimize(board.LoadLevel("level1.lvl"));
    }
    state.counters["children"] = static_cast<double>(board.Children.size());
}
BENCHMARK(BM_LevelLoad);

// A player file written whole, through a temporary file renamed over the old one.
void BM_ProfileSave(benchmark::State& state)
{
    TheWorld();
    CScoreHistory& player = *Game->Player;
    for (int level = 1; level <= MaxLevels; ++level)
        player.StoreScore(1000 + level, level);
    for (auto _ : state)
        player.Save();
}
BENCHMARK(BM_ProfileSave);

// One frame of the main menu: the clear, the tick of the menu and its moving logo, the draw.
// The game goes back to the dense level afterwards, as a player would.
void BM_MenuFrame(benchmark::State& state)
{
    World& world = TheWorld();
    Game->GoMenu();
    for (auto _ : state) {
        world.clock.Advance(20);
        GameScreen->Clear();
        Game->Tick();
        Game->Draw();
        benchmark::ClobberMemory();
    }
    Game->GoPlay();
}
BENCHMARK(BM_MenuFrame);

}  // namespace
