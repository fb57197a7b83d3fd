#include "core/Game.h"

#include "core/GameClock.h"
#include "core/Screen.h"
#include "frontend/MenuMain.h"
#include "frontend/MovingMenuLogo.h"
#include "frontend/ScoreHandler.h"
#include "frontend/SplashScreen.h"
#include "playfield/Board.h"

CGame* Game = nullptr;

CGame::CGame() : ScoreHandler(std::make_unique<CScoreHandler>()) {}

CGame::~CGame() = default;

void CGame::Tick()
{
    CMasterTicker::Tick();
    if (MenuLoopAt != 0 && MenuLoopAt < GameClock->GameTime) {
        GameScreen->PlaySound("menuloop");
        MenuLoopAt = 0;
    }
}

void CGame::SetMenuLoopTimer(bool on) { MenuLoopAt = on ? GameClock->GameTime + MenuLoopDelay : 0; }

bool CGame::TakeFirstMenu()
{
    bool first = FirstMenu;
    FirstMenu = false;
    return first;
}

void CGame::KillRoots(bool splashToo)
{
    if (splashToo && Splash) {
        Splash->Kill();
        Splash = nullptr;
    }
    if (Menu) {
        Menu->Kill();
        Menu = nullptr;
    }
    if (Board) {
        Board->Kill();
        Board = nullptr;
    }
}

void CGame::GoSplash()
{
    State = gsSplash;
    KillRoots(true);
    Splash = NewTicker<CSplashScreen>();
    AddChild(Splash);
}

void CGame::GoMenu()
{
    State = gsMenu;
    KillRoots(true);
    // The menus are built before the handler joins the tree, the logo after it.
    auto* menu = NewTicker<CMenuMain>();
    menu->BuildMenus();
    Menu = menu;
    auto* logo = NewTicker<CMovingMenuLogo>();
    AddChild(Menu);
    Menu->AddChild(logo);
    GameScreen->EnterMenuScreen();
}

void CGame::GoPlay()
{
    Silent = false;
    State = gsPlay;
    KillRoots(false);
    auto* board = NewTicker<CBoard>();
    Board = board;
    AddChild(board);
    board->Init();
    if (TestPlay) {
        board->ResetForLevel();
        board->LoadLevel(LevelFile);
    } else {
        LoadLevel(false);
    }
    // A level that failed to load has already gone back to the menu, which keeps its screen.
    if (State == gsPlay)
        GameScreen->ResetPlayScreen();
}

void CGame::GoEditor()
{
    State = gsEditor;
    Silent = true;
    KillRoots(false);
    auto* board = NewTicker<CBoard>();
    Board = board;
    AddChild(board);
}

void CGame::LoadLevel(bool advance)
{
    if (advance)
        ++Level;
    SetLevelFile("level" + std::to_string(Level) + ".lvl");
    if (!Board)
        return;
    Board->ResetForLevel();
    if (Board->LoadLevel(LevelFile)) {
        GameScreen->DrawLevel();
        GameScreen->DrawHiscores();
    } else {
        GoMenu();
    }
}
