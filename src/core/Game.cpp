/*
 * Ticks the ticker tree, then starts the menu loop once game time passes MenuLoopAt; a MenuLoopAt
 * of zero means no loop is due.
 */
#include "core/Game.h"

#include "core/GameClock.h"
#include "core/Screen.h"

CGame* Game = nullptr;

CGame::CGame() = default;

CGame::~CGame() = default;

void CGame::Tick()
{
    CMasterTicker::Tick();
    if (MenuLoopAt != 0 && MenuLoopAt < GameClock->GameTime) {
        GameScreen->StartMenuLoop();
        MenuLoopAt = 0;
    }
}

void CGame::SetMenuLoopTimer(bool on) { MenuLoopAt = on ? GameClock->GameTime + MenuLoopDelay : 0; }

// Reads and clears FirstMenu, so it answers true once per setting.
bool CGame::TakeFirstMenu()
{
    bool first = FirstMenu;
    FirstMenu = false;
    return first;
}
