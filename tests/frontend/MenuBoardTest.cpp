/*
 * Tests the play board's Esc key and its in-game menus: the Esc menu, the game-over menu and the
 * between-levels menu. The fixture puts a board with a ball into the play state, and Frame feeds
 * keys to the board's HandleInput. An opened menu becomes the board's last child and takes the
 * keys, dims the screen and, except between levels, pauses the board; closing it undoes this. The
 * last table test starts real boards through GoPlay, with level files on disk, and checks what
 * each menu item leads to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/GameMenus.h"
#include "frontend/MenuMain.h"
#include "frontend/MenuTestFixture.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"

using namespace platform;

namespace {

// The board's Esc key and its in-game menus, on a board of its own with a ball.
class MenuBoardTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // A new board tiles its background with the stars.
        pictures.Add(std::make_unique<Picture>("back_stars", Surface(80, 80), 0, 0, false, 0));
        game->State = gsPlay;
        board->Init();
    }

    void Frame(std::initializer_list<int> keys = {})
    {
        InputFrame([&] { board->HandleInput(); }, keys);
    }
    std::vector<std::string> MenuItems() const { return board->Menu->CurrentMenu->Items; }
    bool IsChild(CTicker* t) const
    {
        // A menu is among the board's children while open and is removed once it closes.
        return std::find(board->Children.begin(), board->Children.end(), t) != board->Children.end();
    }
};

TEST_F(MenuBoardTest, EscOpensTheEscMenuOverTheDimmedField)
{
    // The buzz is switched on, so the test can see that Esc stops it: the count drops to 0 and one
    // stop of the sound is recorded.
    screen->MagnetBuzz(true);
    Frame({VK_ESCAPE});
    EXPECT_EQ(screen->MagnetBuzzCount, 0);
    EXPECT_EQ(Mixer().CountStops("magnetbuzz"), 1);
    ASSERT_NE(dynamic_cast<CMenuGameEsc*>(board->Menu), nullptr);
    EXPECT_EQ(MenuItems(), (std::vector<std::string>{"CONTINUE", "RESTART", "QUIT"}));
    EXPECT_EQ(board->Menu->CurrentMenu->Selected, 0);
    EXPECT_EQ(board->Children.back(), board->Menu);
    // Esc inside this menu neither closes it nor quits, as the next frames show.
    EXPECT_FALSE(board->Menu->EscapeQuits);
    EXPECT_TRUE(screen->HalfBrightOn);
    EXPECT_TRUE(board->Paused);

    // From now on keys go to the menu, where Esc does nothing.
    CMenuHandler* menu = board->Menu;
    Frame({VK_ESCAPE});
    Frame({VK_DOWN});
    EXPECT_EQ(board->Menu, menu);
    EXPECT_EQ(menu->CurrentMenu->Selected, 1);
    EXPECT_FALSE(game->QuitRequested);
}

TEST_F(MenuBoardTest, ContinueClosesTheMenuAndPlayGoesOn)
{
    Frame({VK_ESCAPE});
    CMenuHandler* menu = board->Menu;
    // Return on the first item, CONTINUE, closes the menu and releases the pause.
    Frame({VK_RETURN});
    EXPECT_EQ(board->Menu, nullptr);
    EXPECT_FALSE(menu->Alive);
    EXPECT_FALSE(IsChild(menu));
    EXPECT_FALSE(screen->HalfBrightOn);
    EXPECT_FALSE(board->Paused);
    EXPECT_EQ(game->State, gsPlay);
    EXPECT_EQ(game->Board, board);
    // The Esc after it opens a new one.
    Frame({VK_ESCAPE});
    EXPECT_NE(board->Menu, nullptr);
}

TEST_F(MenuBoardTest, EachOpenerBuildsItsMenu)
{
    struct Case {
        const char* what;
        std::function<void(CBoard&)> open;
        std::vector<std::string> items;
        bool paused;
    };
    const Case cases[] = {
        {"Esc", [](CBoard& b) { b.ShowEscMenu(); }, {"CONTINUE", "RESTART", "QUIT"}, true},
        {"game over", [](CBoard& b) { b.ShowGameOverMenu(); }, {"RESTART", "QUIT"}, true},
        {"between levels", [](CBoard& b) { b.ShowBetweenLevelMenu(); }, {"NEXT LEVEL", "REPLAY", "QUIT"}, false},
    };
    for (const Case& c : cases) {
        c.open(*board);
        ASSERT_NE(board->Menu, nullptr) << c.what;
        EXPECT_EQ(MenuItems(), c.items) << c.what;
        EXPECT_EQ(board->Menu->CurrentMenu->MenuId, 0) << c.what;
        EXPECT_EQ(board->Menu->DrawLayer, DrawLayerMenu) << c.what;
        EXPECT_EQ(board->Paused, c.paused) << c.what;
        EXPECT_TRUE(screen->HalfBrightOn) << c.what;
        // Closing between cases makes each opener start with no menu and no pause.
        board->CloseMenu();
        EXPECT_FALSE(board->Paused);
    }
}

TEST_F(MenuBoardTest, GameOverOverTheEscMenuTakesTheInput)
{
    board->ShowEscMenu();
    CMenuHandler* esc = board->Menu;
    // The game-over menu opens on top and the Esc menu stays a child, but only the newest menu
    // gets the Down key.
    board->ShowGameOverMenu();
    CMenuHandler* over = board->Menu;
    EXPECT_NE(over, esc);
    EXPECT_TRUE(IsChild(esc));
    EXPECT_TRUE(IsChild(over));
    Frame({VK_DOWN});
    EXPECT_EQ(over->CurrentMenu->Selected, 1);
    EXPECT_EQ(esc->CurrentMenu->Selected, 0);
}

TEST_F(MenuBoardTest, EscAfterTheGoalOnlyStopsTheBuzz)
{
    // After the goal, Esc only silences the buzz and opens no menu.
    board->Ball->GoalReached = true;
    screen->MagnetBuzz(true);
    Frame({VK_ESCAPE});
    EXPECT_EQ(board->Menu, nullptr);
    EXPECT_EQ(screen->MagnetBuzzCount, 0);
    EXPECT_FALSE(screen->HalfBrightOn);
    EXPECT_FALSE(board->Paused);
}

TEST_F(MenuBoardTest, OtherKeysAreNotTheBoards)
{
    // Without an open menu, none of these keys pauses the board or opens a menu.
    Frame({VK_RETURN, VK_SPACE, VK_UP, VK_DOWN, VK_A});
    EXPECT_EQ(board->Menu, nullptr);
    EXPECT_FALSE(board->Paused);
}

TEST_F(MenuBoardTest, EveryItemOfTheInGameMenusDoesItsPart)
{
    // SameBoard means that play goes on with the same board; NewBoard means that the board was
    // replaced by a freshly loaded one; MenuState means a return to the main menu with no board.
    enum Outcome { SameBoard, NewBoard, MenuState };
    struct Case {
        std::function<void(CBoard&)> open;
        std::string item;
        bool nextLevelExists;
        Outcome outcome;
        std::int32_t level;
    };
    const Case cases[] = {
        {[](CBoard& b) { b.ShowEscMenu(); }, "CONTINUE", true, SameBoard, 1},
        {[](CBoard& b) { b.ShowEscMenu(); }, "RESTART", true, NewBoard, 1},
        {[](CBoard& b) { b.ShowEscMenu(); }, "QUIT", true, MenuState, 1},
        {[](CBoard& b) { b.ShowGameOverMenu(); }, "RESTART", true, NewBoard, 1},
        {[](CBoard& b) { b.ShowGameOverMenu(); }, "QUIT", true, MenuState, 1},
        {[](CBoard& b) { b.ShowBetweenLevelMenu(); }, "NEXT LEVEL", true, SameBoard, 2},
        {[](CBoard& b) { b.ShowBetweenLevelMenu(); }, "NEXT LEVEL", false, MenuState, 2},
        {[](CBoard& b) { b.ShowBetweenLevelMenu(); }, "REPLAY", true, NewBoard, 1},
        {[](CBoard& b) { b.ShowBetweenLevelMenu(); }, "QUIT", true, MenuState, 1},
    };
    game->FirstMenu = false;
    std::filesystem::create_directory("Levels");
    CLevel level;
    // An all-empty level 1 is written once. Level 2 is written or removed per case, so NEXT LEVEL
    // either goes on, on the same board, or falls back to the main menu with the level still set
    // to 2.
    level.Ground.fill(StoredFromGround(GroundCode::Empty));
    level.SaveToFile("Levels/level1.lvl");
    for (const Case& c : cases) {
        const std::string& what = c.item;
        if (c.nextLevelExists)
            level.SaveToFile("Levels/level2.lvl");
        else
            std::filesystem::remove("Levels/level2.lvl");
        // Each case starts fresh at level 1 through GoPlay, and the fixture's board pointer is
        // rebound to that board.
        game->SetLevel(1);
        game->GoPlay();
        ASSERT_EQ(game->State, gsPlay) << what;
        board = game->Board;
        c.open(*board);
        CMenuHandler* menu = board->Menu;
        // Down is pressed until the wanted item is selected, at most three times.
        for (int i = 0; i < 3 && menu->CurrentMenu->Items[menu->CurrentMenu->Selected] != c.item; ++i)
            Frame({VK_DOWN});
        Frame({VK_RETURN});
        EXPECT_FALSE(menu->Alive) << what;
        EXPECT_FALSE(screen->HalfBrightOn) << what;
        EXPECT_EQ(game->Level, c.level) << what;
        switch (c.outcome) {
        case SameBoard:
            EXPECT_EQ(game->State, gsPlay) << what;
            EXPECT_EQ(game->Board, board) << what;
            EXPECT_EQ(board->Menu, nullptr) << what;
            EXPECT_FALSE(board->Paused) << what;
            break;
        case NewBoard:
            EXPECT_EQ(game->State, gsPlay) << what;
            // The old board is dead and a new board holds the loaded level.
            EXPECT_FALSE(board->Alive) << what;
            ASSERT_NE(game->Board, nullptr) << what;
            EXPECT_TRUE(game->Board->LevelLoaded) << what;
            break;
        case MenuState:
            EXPECT_EQ(game->State, gsMenu) << what;
            EXPECT_EQ(game->Board, nullptr) << what;
            ASSERT_NE(game->Menu, nullptr) << what;
            EXPECT_EQ(game->Menu->CurrentMenu, static_cast<CMenuMain*>(game->Menu)->MainMenu) << what;
            break;
        }
    }
}

TEST_F(MenuBoardTest, RequestRestartWaitsForTheNextTick)
{
    // Only a flag is set: the board stays current and alive until the next tick acts on it.
    board->RequestRestart();
    EXPECT_TRUE(board->RestartRequested);
    EXPECT_EQ(game->Board, board);
    EXPECT_TRUE(board->Alive);
}

}  // namespace
