#include "core/Game.h"
#include "core/Screen.h"
#include "editor/TestPlay.h"
#include "frontend/GameMenus.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"

namespace {

template <class TMenu>
void OpenMenu(CBoard& board, bool pause)
{
    auto* menu = NewTicker<TMenu>();
    menu->BuildMenus();
    board.Menu = menu;
    board.AddChild(menu);
    GameScreen->SetHalfBright(true);
    if (pause)
        board.Paused = true;
}

}  // namespace

void CBoard::HandleInput()
{
    if (Menu) {
        // The menu's choice may end this board: nothing of it is touched after the call.
        Menu->HandleInput();
        return;
    }
    if (!GameScreen->ConsumeKey(platform::VK_ESCAPE))
        return;
    GameScreen->StopMagnetBuzz();
    if (Game->TestPlay) {
        ReturnToEditor();
        return;
    }
    // After the goal the between-levels menu comes by itself.
    if (!(Ball && Ball->GoalReached))
        ShowEscMenu();
}

void CBoard::ShowEscMenu() { OpenMenu<CMenuGameEsc>(*this, true); }

void CBoard::ShowGameOverMenu() { OpenMenu<CMenuGameOver>(*this, true); }

// The ball has stopped at the goal, so there is nothing to pause.
void CBoard::ShowBetweenLevelMenu() { OpenMenu<CMenuBetweenLevel>(*this, false); }

void CBoard::CloseMenu()
{
    if (Menu) {
        Menu->Kill();
        Menu = nullptr;
    }
    GameScreen->SetHalfBright(false);
    Paused = false;
}

void CBoard::CloseMenuAndRestart()
{
    CloseMenu();
    Game->GoPlay();
}

void CBoard::CloseMenuAndQuit()
{
    CloseMenu();
    if (Game->TestPlay)
        ReturnToEditor();
    else
        Game->GoMenu();
}

void CBoard::RequestRestart() { RestartRequested = true; }
