#include "core/Game.h"

#include "core/GameClock.h"
#include "core/Screen.h"
#include "frontend/ScoreHandler.h"
#include "frontend/SplashScreen.h"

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
    GameScreen->EnterMenuScreen();
}

void CGame::GoPlay()
{
    Silent = false;
    State = gsPlay;
    KillRoots(false);
}

void CGame::GoEditor()
{
    State = gsEditor;
    Silent = true;
    KillRoots(false);
}

void CGame::LoadLevel(bool advance)
{
    if (advance)
        ++Level;
    SetLevelFile("level" + std::to_string(Level) + ".lvl");
}
