// Costs of play: frames on a crowded board and among 300 sprites, level loads, a profile save,
// a menu, editor and splash frame. Each reports, as "copies", its time per iteration over the
// time of a plain copy of one 800 x 600 16-bit frame measured in the same run, so that the
// figures of a busy machine can still be compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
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
#include "editor/LevelEditor.h"
#include "frontend/SplashScreen.h"
#include "profile/ScoreHandler.h"
#include "profile/ScoreHistory.h"
#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/FrameScaler.h"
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

// Plain floor, the ball in the middle, and every cell that the view shows around it (but those
// next to the ball) holding a sprite, some two: 300 sprites in view.
CLevel CrowdLevel()
{
    CLevel level;
    level.Ground.fill(StoredFromGround(GroundCode::Empty));
    int count = 0, slot = 0;
    for (int row = BallRow - 8; row <= BallRow + 7; ++row)
        for (int col = BallCol - 10; col <= BallCol + 9; ++col) {
            if (std::abs(col - BallCol) <= 2 && std::abs(row - BallRow) <= 2)
                continue;
            level.Sprites[CellIndex(col, row)] = static_cast<SpriteCode>(1 + count % 6);
            ++count;
            if (count % 59 == 0)
                level.Objects[slot++] = {ObjectKind::Battery, 0, static_cast<std::int16_t>(col),
                                         static_cast<std::int16_t>(row), 100, 0};
        }
    level.Objects[slot++] = {ObjectKind::BallStart, 0, BallCol, BallRow, 0, 0};
    return level;
}

// A level of `sprites` pick-ups spread over the whole grid.
CLevel SpriteFieldLevel(int sprites)
{
    CLevel level;
    level.Ground.fill(StoredFromGround(GroundCode::Empty));
    for (int i = 0; i < sprites && i < LevelCells; ++i) {
        const int cell = static_cast<int>((static_cast<long long>(i) * LevelCells) / sprites);
        level.Sprites[cell] = static_cast<SpriteCode>(1 + i % 7);
    }
    level.Objects[0] = {ObjectKind::BallStart, 0, 0, 0, 0, 0};
    return level;
}

constexpr int DenseLevelNumber = 1, CrowdLevelNumber = 2, Field3500LevelNumber = 3, Field1750LevelNumber = 4;

// Shipped levels are copied in after the bench's own: shipped level n is played as number
// ShippedLevelBase + n.
constexpr int ShippedLevelBase = 100;
constexpr int ShippedLevels[] = {1, 13, 14, 15};

// The processor seconds of one plain copy of an 800 x 600 16-bit frame on this machine now: the
// median of many short runs, taken once per run of the benchmarks.
double FrameCopySeconds()
{
    static const double seconds = [] {
        auto cpuNow = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
        };
        const std::size_t bytes = 800 * 600 * 2;
        std::vector<unsigned char> from(bytes, 1), to(bytes);
        std::vector<double> runs;
        for (int r = 0; r < 101; ++r) {
            const double start = cpuNow();
            for (int i = 0; i < 50; ++i) {
                std::memcpy(to.data(), from.data(), bytes);
                benchmark::DoNotOptimize(to.data());
                benchmark::ClobberMemory();
            }
            runs.push_back((cpuNow() - start) / 50);
        }
        std::nth_element(runs.begin(), runs.begin() + 50, runs.end());
        return runs[50];
    }();
    return seconds;
}

// The benchmark's time per iteration in frame copies.
void ReportCopies(benchmark::State& state)
{
    state.counters["copies"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * FrameCopySeconds(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
        CrowdLevel().SaveToFile(dir / "Levels" / "level2.lvl");
        SpriteFieldLevel(3500).SaveToFile(dir / "Levels" / "level3.lvl");
        SpriteFieldLevel(1750).SaveToFile(dir / "Levels" / "level4.lvl");
        for (int n : ShippedLevels)
            std::filesystem::copy_file(std::filesystem::path(QUORVIN_SOURCE_DIR) / "Levels" /
                                           ("level" + std::to_string(n) + ".lvl"),
                                       dir / "Levels" / ("level" + std::to_string(ShippedLevelBase + n) + ".lvl"));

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

// Play on a fresh board of the level, entered from the menu as a player would.
void Play(int level)
{
    Game->GoMenu();
    Game->SetLevel(level);
    Game->GoPlay();
    if (Game->State != gsPlay || !Game->Board)
        throw std::runtime_error("the level did not load");
    // What the change of state left behind goes now, as at the next tick.
    Game->ReleaseKilled();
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
    ReportCopies(state);
}
BENCHMARK(BM_FrameCopy800x600);

// Tick, draw and heads-up display of one play frame, the ball held in the middle of the crowd
// so that every frame sees the same board. The ball drains, so each frame repaints the energy
// bar; with wholeHud the display is painted whole every frame, as in the two frames after a reset.
void PlayFrame(benchmark::State& state, int level, bool wholeHud)
{
    World& world = TheWorld();
    Play(level);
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
    ReportCopies(state);
}
void BM_PlayFrameDense(benchmark::State& state) { PlayFrame(state, DenseLevelNumber, false); }
BENCHMARK(BM_PlayFrameDense);
void BM_PlayFrameDenseWholeHud(benchmark::State& state) { PlayFrame(state, DenseLevelNumber, true); }
BENCHMARK(BM_PlayFrameDenseWholeHud);
void BM_PlayFrame300Sprites(benchmark::State& state) { PlayFrame(state, CrowdLevelNumber, false); }
BENCHMARK(BM_PlayFrame300Sprites);

// A play frame of a shipped level (the argument is its number), the ball held still on its
// start so that every frame sees the same board.
void BM_PlayFrameShipped(benchmark::State& state)
{
    World& world = TheWorld();
    Play(ShippedLevelBase + static_cast<int>(state.range(0)));
    CBoard& board = *Game->Board;
    CBall& ball = *board.Ball;
    const double startX = ball.X, startY = ball.Y;
    for (auto _ : state) {
        world.clock.Advance(20);
        ball.X = startX;
        ball.Y = startY;
        ball.Speed = 0;
        ball.Energy = 1000;
        Game->Tick();
        Game->Draw();
        DrawHUD(*GameScreen);
        benchmark::ClobberMemory();
    }
    state.counters["children"] = static_cast<double>(board.Children.size());
    state.counters["paused"] = board.Paused ? 1 : 0;
    ReportCopies(state);
}
BENCHMARK(BM_PlayFrameShipped)->Arg(1)->Arg(13)->Arg(14)->Arg(15);

// The board loads its level file again (read, grid, sprites), the sprites of the load before
// ending with it; their storage is released after each load, as the game's next tick does.
void LevelLoad(benchmark::State& state, int level)
{
    TheWorld();
    Play(level);
    CBoard& board = *Game->Board;
    const std::string file = "level" + std::to_string(level) + ".lvl";
    for (auto _ : state) {
        board.ResetForLevel();
        benchmark::DoNotOptimize(board.LoadLevel(file));
        Game->ReleaseKilled();
    }
    state.counters["children"] = static_cast<double>(board.Children.size());
    ReportCopies(state);
}
void BM_LevelLoad(benchmark::State& state) { LevelLoad(state, DenseLevelNumber); }
BENCHMARK(BM_LevelLoad);
void BM_LevelLoad1750Sprites(benchmark::State& state) { LevelLoad(state, Field1750LevelNumber); }
BENCHMARK(BM_LevelLoad1750Sprites);
void BM_LevelLoad3500Sprites(benchmark::State& state) { LevelLoad(state, Field3500LevelNumber); }
BENCHMARK(BM_LevelLoad3500Sprites);

// A player file written whole, through a temporary file renamed over the old one.
void BM_ProfileSave(benchmark::State& state)
{
    TheWorld();
    CScoreHistory& player = *Game->Player;
    for (int level = 1; level <= MaxLevels; ++level)
        player.StoreScore(1000 + level, level);
    for (auto _ : state)
        player.Save();
    ReportCopies(state);
}
BENCHMARK(BM_ProfileSave);

// One frame of the main menu: the clear, the tick of the menu and its moving logo, the draw.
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
    ReportCopies(state);
}
BENCHMARK(BM_MenuFrame);

// The game's part of an editor frame on the dense level: the clear (around the tiles, as the frame
// loop does), the tick, the board drawn, the editor's step. The editor draws into its display
// control of 576 x 573 beside the panel; wholeScreen draws into the 800 x 600 surface of full
// screen instead, as this benchmark did at first.
void EditorFrame(benchmark::State& state, bool wholeScreen)
{
    World& world = TheWorld();
    platform::Display& display = MainForm->zoDxDraw;
    display.fullScreen = wholeScreen;
    display.controlWidth = 576;
    display.controlHeight = TMainForm::ClientHeight;
    display.Initialize();
    Game->GoEditor();
    CBoard& board = *Game->Board;
    LevelEditor->Level.LoadFromFile(world.dir / "Levels" / "level1.lvl");
    LevelEditor->Level.ApplyToBoard(board);
    board.ViewWidth = 593;
    board.ViewHeight = 573;
    board.BoardWidth = BoardSize;
    board.BoardHeight = BoardSize;
    board.ViewLeft = BallCol * 32 - 296;
    board.ViewTop = BallRow * 32 - 286;
    board.ViewRight = board.ViewLeft + board.ViewWidth;
    board.ViewBottom = board.ViewTop + board.ViewHeight;
    board.Init();
    for (auto _ : state) {
        world.clock.Advance(20);
        board.ClearAroundTiles();
        Game->Tick();
        Game->Draw();
        MainForm->EditorFrameStep();
        benchmark::ClobberMemory();
    }
    state.counters["width"] = GameScreen->BackSurface()->Width();
    ReportCopies(state);
    display.fullScreen = true;
    display.controlWidth = platform::Display::ScreenWidth;
    display.controlHeight = platform::Display::ScreenHeight;
    display.Initialize();
}
void BM_EditorFrame(benchmark::State& state) { EditorFrame(state, false); }
BENCHMARK(BM_EditorFrame);
void BM_EditorFrameWholeScreen(benchmark::State& state) { EditorFrame(state, true); }
BENCHMARK(BM_EditorFrameWholeScreen);

// A splash frame (the white fill, the tick, the picture drawn) in a given phase and zoom.
void RunSplashFrames(benchmark::State& state, int phase, int zoomPercent)
{
    World& world = TheWorld();
    Game->GoSplash();
    CSplashScreen& splash = *Game->Splash;
    splash.ZoomStartAt = 0;
    splash.EndAt = 0;
    splash.Phase = phase;
    splash.ZoomPercent = zoomPercent;
    for (auto _ : state) {
        world.clock.Advance(20);
        GameScreen->Fill(255, 255, 255);
        Game->Tick();
        Game->Draw();
        benchmark::ClobberMemory();
    }
    ReportCopies(state);
}

// The picture whole.
void BM_SplashFrame(benchmark::State& state) { RunSplashFrames(state, 2, 100); }
BENCHMARK(BM_SplashFrame);

// The picture while it zooms, stretched to 98 percent.
void BM_SplashZoomFrame(benchmark::State& state) { RunSplashFrames(state, 0, 98); }
BENCHMARK(BM_SplashZoomFrame);

// The frame's way to a screen without a graphics driver (platform/FrameScaler), where every row
// changes each frame (the worst case: a board that scrolls whole): two frames in turn, compared
// with the last, converted, scaled evenly and smoothly to the screen's size.
void BM_ScreenWholeChange(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    platform::Surface frames[2] = {platform::Surface(800, 600), platform::Surface(800, 600)};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            frames[0].SetPixel(x, y, static_cast<platform::Pixel>(x * 37 + y * 101));
            frames[1].SetPixel(x, y, static_cast<platform::Pixel>(x * 37 + y * 101 + 1));
        }
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(w) * h);
    const platform::FrameFit fit = platform::FitFrame(w, h, 800, 600);
    platform::FrameScaler scaler;
    int turn = 0;
    for (auto _ : state) {
        scaler.Take(frames[turn ^= 1]);
        benchmark::DoNotOptimize(scaler.Draw(fit, screen.data(), w, false));
        benchmark::ClobberMemory();
    }
    ReportCopies(state);
}
BENCHMARK(BM_ScreenWholeChange)->Args({1024, 768})->Args({1920, 1080});

}  // namespace
