// Every kind of frame the game draws, pinned pixel for pixel: boards with every tile and sprite
// kind at views on and beside the cell edges, the ball in each of its looks, the menus over the
// dimmed board, the front-end menus and text screens, the splash at several zoom steps and the
// editor's view. Each frame is drawn through the real program with its own pictures and compared
// with the checksum of its pixels as the drawing code first drew them, so that any change made
// to draw faster must leave every frame exactly as it was.
//
// The frames are driven by hand (a fixed time factor, the random generator seeded per scene),
// so that nothing but the drawing can change what they show. With QUORVIN_PRINT_FRAME_SUMS set,
// the test prints its table of checksums for the code as it stands.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "editor/LevelEditor.h"
#include "frontend/Credits.h"
#include "frontend/HiscoreScreens.h"
#include "frontend/LevelChooser.h"
#include "frontend/Menu.h"
#include "frontend/MenuMain.h"
#include "frontend/PlayerScreens.h"
#include "profile/ScoreHandler.h"
#include "profile/ScoreHistory.h"
#include "frontend/SplashScreen.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "playfield/ScreenHud.h"
#include "support/TestWorld.h"

namespace {

// FNV-1a over the size and every pixel.
std::uint64_t Checksum(const platform::Surface& s)
{
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    add(static_cast<std::uint32_t>(s.Width()), 4);
    add(static_cast<std::uint32_t>(s.Height()), 4);
    for (int y = 0; y < s.Height(); ++y) {
        const platform::Pixel* row = s.Row(y);
        for (int x = 0; x < s.Width(); ++x)
            add(row[x], 2);
    }
    return h;
}

// Whatever the previous frames left where a play frame draws nothing: a pattern no picture has,
// so that a pixel the drawing forgets shows up.
void FillWithLeftovers(platform::Surface& s)
{
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.Row(y)[x] = static_cast<platform::Pixel>((x * 40503u) ^ (y * 9973u) ^ 0x5A5A);
}

// The checksums of the frames as first drawn.
const std::map<std::string, std::uint64_t>& Expected()
{
    static const std::map<std::string, std::uint64_t> table = {
        {"play 0,0", 0x763514b2dc0f53e9ull},
        {"play 0,0 later", 0xba5993fab8381054ull},
        {"play 7,11", 0x0a298e2593eec046ull},
        {"play 7,11 later", 0xd0e85aa2b24d670bull},
        {"play 8,12", 0x8cb746be69526373ull},
        {"play 8,12 later", 0x8cf486047029d9acull},
        {"play 9,13", 0x571c451a100111f2ull},
        {"play 9,13 later", 0xb5f133fe56c31935ull},
        {"play 31,31", 0xdbfe238f90f0af91ull},
        {"play 31,31 later", 0xb19e270a2f358696ull},
        {"play 32,32", 0x805536eda67026ecull},
        {"play 32,32 later", 0xe41cd2c945a7305bull},
        {"play 33,1", 0xf9f1e114bfdd3a25ull},
        {"play 33,1 later", 0xd4fbe2d0d2d4a964ull},
        {"play 100,205", 0xc640f91a5cab968dull},
        {"play 100,205 later", 0xd57a65eba25c8eacull},
        {"play 777,999", 0x7eb3908e119a46ddull},
        {"play 777,999 later", 0xee1e5e25693a1017ull},
        {"play 1447,1547", 0x8289136cd5e2713eull},
        {"play 1447,1547 later", 0x3c6a031f4139d574ull},
        {"play 1448,1548", 0xa6d16e67b5c1bb46ull},
        {"play 1448,1548 later", 0xf53766866c72784aull},
        {"play 1440,0", 0x90e4cfb4a54933bcull},
        {"play 1440,0 later", 0x43de6a1ac4bee4fbull},
        {"play 0,1540", 0xa653264d370dd641ull},
        {"play 0,1540 later", 0x80e6c6be0d9a9846ull},
        {"ball falling", 0x4ed4e2340a37be75ull},
        {"ball exploding", 0x3e9e9aac3b3bb8edull},
        {"ball dizzy 0", 0x93f501ba241651dfull},
        {"ball dizzy 1", 0xb04cd34bb881a5a6ull},
        {"ball dizzy 2", 0x1e6712b21b37db36ull},
        {"ball dizzy 3", 0x83314535b495cbb7ull},
        {"ball dizzy 4", 0x0193c4424c7263a5ull},
        {"menu esc", 0x3de6f8e10def075eull},
        {"menu esc later", 0x5fca1b96e3da85d2ull},
        {"menu game over", 0x05309f5db0681f2dull},
        {"menu game over later", 0xd5f2d3d1bef9eaecull},
        {"menu between levels", 0x64512123a3ab9479ull},
        {"menu between levels later", 0xee918eb8867fdd79ull},
        {"start menu 1", 0xe5a564594a2d4b7cull},
        {"start menu 17", 0x8ec41ce8f8bd198dull},
        {"start menu 60", 0x799b9750e3813b1dull},
        {"main menu", 0xab843a47e3387d48ull},
        {"main menu third item", 0x0d82b60be8674992ull},
        {"screen credits", 0xfadb67c5b3a0b79cull},
        {"screen hiscores", 0x6c20d4af914075f1ull},
        {"screen score sheet", 0x3419df5a25e812ccull},
        {"screen choose player", 0x4fe5d18c54bf050bull},
        {"screen new player", 0xac9b2e69f95fa065ull},
        {"screen choose level", 0xd4052f4f850f7f2dull},
        {"splash 0", 0x64429e9f771fdba2ull},
        {"splash 1", 0x3f03f2aaa2e410ddull},
        {"splash 2", 0x0bebf624db65ff44ull},
        {"splash 7", 0xfc73b70aa563e3f4ull},
        {"splash 33", 0xe34e1c7a8479331eull},
        {"splash 50", 0xa35836f501ff64a4ull},
        {"splash 51", 0x3b4860d8e8a6c1ccull},
        {"splash 66", 0xb27b8ec44b423c11ull},
        {"splash 98", 0x576f1a48687542f3ull},
        {"splash 99", 0x294d6ecb77359ee2ull},
        {"splash 100", 0x141c2e70ee9d899dull},
        {"editor -8,-8", 0x6f4ae8105259b4adull},
        {"editor 0,0", 0x76365cfe3d67e65bull},
        {"editor 7,13", 0x8d7a6091eded92a6ull},
        {"editor 31,1", 0x1d99eb754bc9f536ull},
        {"editor 700,650", 0x038301cdc0dfae12ull},
        {"editor 1455,1475", 0x3ce652d1cf1f99bfull},
    };
    return table;
}

class DrawnFramesTest : public testing::Test {
protected:
    void SetUp() override { world.StartUp(); }

    platform::Surface& Back() { return *GameScreen->BackSurface(); }

    // The frame loop's body for the state, with a fixed frame length.
    void Frame()
    {
        world.clock.Advance(20);
        GameScreen->FrameFactor = 0.9;
        switch (Game->State) {
        case gsSplash:
            GameScreen->Fill(255, 255, 255);
            break;
        case gsMenu:
        case gsEditor:
            GameScreen->Clear();
            break;
        case gsPlay:
            break;
        }
        const TGameState state = Game->State;
        Game->Tick();
        Game->Draw();
        if (state == gsPlay)
            DrawHUD(*GameScreen);
    }

    void Check(const std::string& name)
    {
        const std::uint64_t sum = Checksum(Back());
        if (std::getenv("QUORVIN_PRINT_FRAME_SUMS"))
            std::printf("        {\"%s\", 0x%016llxull},\n", name.c_str(), static_cast<unsigned long long>(sum));
        const auto it = Expected().find(name);
        if (it == Expected().end())
            ADD_FAILURE() << "no checksum kept for the frame " << name;
        else
            EXPECT_EQ(sum, it->second) << "the frame " << name << " is drawn differently";
    }

    // A fresh board in play, every cell a tile of some kind or void, a patch of plain floor under
    // the ball, and every kind of sprite around it, none close enough to touch or pull the ball.
    CBoard& PlayBoard(int viewLeft, int viewTop)
    {
        platform::Randomize(1234567u + static_cast<std::uint32_t>(viewLeft * 7 + viewTop));
        if (Game->Board)
            Game->Board->Kill();
        Game->State = gsPlay;
        Game->Silent = false;
        Game->Level = 7;
        CBoard* board = NewTicker<CBoard>();
        Game->AddChild(board);
        Game->Board = board;
        board->Init();
        CBall& ball = *board->Ball;
        // The camera holds the ball's corner at (300, 250) away from the board's edges.
        ball.X = viewLeft + 300;
        ball.Y = viewTop + 250;
        const int ballCol = (viewLeft + 312) / 32, ballRow = (viewTop + 262) / 32;
        for (int row = 0; row < LevelSize; ++row)
            for (int col = 0; col < LevelSize; ++col) {
                int code = (col * 5 + row * 3 + (col / 7) * (row / 5)) % 28;
                if (std::abs(col - ballCol) <= 2 && std::abs(row - ballRow) <= 2)
                    code = static_cast<int>(GroundCode::Empty);
                board->Ground[CellIndex(col, row)] = static_cast<GroundCode>(code);
            }
        int kind = 0;
        for (int row = 1; row < LevelSize; row += 2)
            for (int col = (row / 2) % 2; col < LevelSize; col += 2) {
                if (std::abs(col - ballCol) <= 3 && std::abs(row - ballRow) <= 3)
                    continue;
                const auto c = static_cast<std::int16_t>(col), r = static_cast<std::int16_t>(row);
                switch (kind++ % 10) {
                case 0: board->AddDiamond(c, r); break;
                case 1: board->AddMushroom(c, r); break;
                case 2: board->AddKey(c, r, 0); break;
                case 3: board->AddKey(c, r, 1); break;
                case 4: board->AddKey(c, r, 2); break;
                case 5: board->AddKey(c, r, 3); break;
                case 6: board->AddGoalFlag(c, r); break;
                case 7: board->AddBattery(c, r, 100); break;
                case 8: board->AddMagnet(c, r, 10, 2); break;
                default: board->AddRepeller(c, r, 10, 2); break;
                }
            }
        ball.Score = 12345;
        ball.Energy = 777;
        ball.Keys = {1, 2, 3, 5};
        GameScreen->HudFrames = 0;
        FillWithLeftovers(Back());
        return *board;
    }

    TestWorld world;
};

// The play field at views on the cell edges and one pixel either side of them, where the last
// column and row change width, up to the board's far corner.
TEST_F(DrawnFramesTest, PlayFramesAtViewsOnAndBesideCellEdges)
{
    const int views[][2] = {{0, 0},     {7, 11},    {8, 12},     {9, 13},     {31, 31},
                            {32, 32},   {33, 1},    {100, 205},  {777, 999},  {1447, 1547},
                            {1448, 1548}, {1440, 0}, {0, 1540}};
    for (const auto& v : views) {
        CBoard& board = PlayBoard(v[0], v[1]);
        Frame();
        ASSERT_EQ(board.ViewLeft, v[0]);
        ASSERT_EQ(board.ViewTop, v[1]);
        Check("play " + std::to_string(v[0]) + "," + std::to_string(v[1]));
        // Later frames: the sprites move on and the display repaints only what changes.
        for (int i = 0; i < 3; ++i)
            Frame();
        Check("play " + std::to_string(v[0]) + "," + std::to_string(v[1]) + " later");
    }
}

// The ball's other looks: falling under the tiles, exploding, dizzy with its stars.
TEST_F(DrawnFramesTest, BallFallingExplodingAndDizzy)
{
    {
        CBoard& board = PlayBoard(8, 12);
        board.Ball->Falling = true;
        board.Ball->FallProgress = 20;
        Frame();
        Check("ball falling");
    }
    {
        CBoard& board = PlayBoard(9, 13);
        board.Ball->Dying = true;
        board.Ball->DyingProgress = 6;
        Frame();
        Check("ball exploding");
    }
    {
        CBoard& board = PlayBoard(40, 50);
        board.Ball->Dizzy = true;
        board.Ball->DizzyEnd = GameClock->GameTime + 100000;
        board.Ball->StarPhase1 = 37;
        board.Ball->StarPhase2 = 201;
        for (int i = 0; i < 5; ++i) {
            Frame();
            Check("ball dizzy " + std::to_string(i));
        }
    }
}

// The in-game menus over the half-bright overlay.
TEST_F(DrawnFramesTest, InGameMenusOverTheDimmedBoard)
{
    const std::vector<std::pair<std::string, std::function<void(CBoard&)>>> menus = {
        {"esc", [](CBoard& b) { b.ShowEscMenu(); }},
        {"game over", [](CBoard& b) { b.ShowGameOverMenu(); }},
        {"between levels", [](CBoard& b) { b.ShowBetweenLevelMenu(); }},
    };
    for (const auto& [name, open] : menus) {
        CBoard& board = PlayBoard(64, 96);
        Frame();
        open(board);
        Frame();
        Check("menu " + name);
        Frame();
        Check("menu " + name + " later");
        board.CloseMenu();
    }
}

// The front end: the start and main menus with the moving logo, and each text screen.
TEST_F(DrawnFramesTest, FrontEndMenusAndTextScreens)
{
    platform::Randomize(424242u);
    Game->ScoreHandler->AddPlayer("ANNA");
    Game->Player = Game->ScoreHandler->AddPlayer("BERT");
    Game->Player->StoreScore(4321, 1);
    Game->Player->StoreScore(876, 2);
    Game->GoMenu();
    for (int i = 1; i <= 60; ++i) {
        Frame();
        if (i == 1 || i == 17 || i == 60)
            Check("start menu " + std::to_string(i));
    }
    Game->GoMenu();
    Frame();
    Check("main menu");
    Game->Menu->SelectNext();
    Game->Menu->SelectNext();
    Frame();
    Check("main menu third item");

    auto& owner = static_cast<CMenuMain&>(*Game->Menu);
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<CTextForm>()>>> forms = {
        {"credits", [&] { return std::make_unique<CCreditForm>(owner); }},
        {"hiscores", [&] { return std::make_unique<CHiscoreForm>(owner); }},
        {"score sheet", [&] { return std::make_unique<CScoreSheet>(owner); }},
        {"choose player", [&] { return std::make_unique<CPlayerForm>(owner); }},
        {"new player", [&] {
             auto form = std::make_unique<CNewPlayerForm>(owner);
             form->PlayerName = "CARLA7";
             return form;
         }},
        {"choose level", [&] { return std::make_unique<CLevelForm>(owner); }},
    };
    for (const auto& [name, make] : forms) {
        owner.SetTextForm(make());
        Frame();
        Frame();
        Check("screen " + name);
    }
    owner.SetTextForm(nullptr);
}

// The splash: white, the picture zooming in from the centre at odd and even steps, then whole.
TEST_F(DrawnFramesTest, SplashAtZoomSteps)
{
    ASSERT_TRUE(Game->Splash);
    CSplashScreen& splash = *Game->Splash;
    splash.ZoomStartAt = 0;
    splash.EndAt = 0;
    splash.Phase = 0;
    for (int percent : {0, 1, 2, 7, 33, 50, 51, 66, 98, 99, 100}) {
        splash.ZoomPercent = percent;
        Frame();
        Check("splash " + std::to_string(percent));
    }
}

// The editor's view of a level: tiles whole at every edge, sprites cut at 593 x 573, black void.
TEST_F(DrawnFramesTest, EditorViews)
{
    platform::Randomize(777u);
    CLevel level;
    for (int row = 0; row < LevelSize; ++row)
        for (int col = 0; col < LevelSize; ++col) {
            const int code = (col * 3 + row * 5) % 28;
            level.Ground[CellIndex(col, row)] = StoredFromGround(static_cast<GroundCode>(code));
            if ((col + row) % 5 == 0)
                level.Sprites[CellIndex(col, row)] = static_cast<SpriteCode>(1 + (col * 3 + row) % 7);
        }
    int slot = 0;
    for (int i = 0; i < 30; ++i)
        level.Objects[slot++] = {i % 3 == 0 ? ObjectKind::Magnet : i % 3 == 1 ? ObjectKind::Repeller : ObjectKind::Battery,
                                 0, static_cast<std::int16_t>((i * 7) % 64), static_cast<std::int16_t>((i * 11) % 64),
                                 60, 3};
    level.Objects[slot++] = {ObjectKind::BallStart, 0, 3, 4, 0, 0};
    const int views[][2] = {{-8, -8}, {0, 0}, {7, 13}, {31, 1}, {700, 650}, {1455, 1475}};
    for (const auto& v : views) {
        // The editor draws the ball on its own level's start cell.
        world.ShowInEditor(level, v[0], v[1]);
        Frame();
        Frame();
        Check("editor " + std::to_string(v[0]) + "," + std::to_string(v[1]));
    }
}

}  // namespace
