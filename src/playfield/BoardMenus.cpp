#include "core/Game.h"
#include "core/Screen.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/BoardHost.h"

IBoardHost* BoardHost = nullptr;

namespace {

void OpenMenu(CBoard& board, TBoardMenu which, bool pause)
{
    BoardHost->OpenMenu(board, which);
    GameScreen->SetHalfBright(true);
    if (pause)
        board.Paused = true;
}

}  // namespace

void CBoard::HandleInput()
{
    if (Menu) {
        // The menu's choice may end this board: nothing of it is touched after the call.
        BoardHost->MenuInput(*Menu);
        return;
    }
    if (!GameScreen->ConsumeKey(platform::VK_ESCAPE))
        return;
    GameScreen->StopMagnetBuzz();
    if (Game->TestPlay) {
        BoardHost->ReturnToEditor();
        return;
    }
    // After the goal the between-levels menu comes by itself.
    if (!(Ball && Ball->GoalReached))
        ShowEscMenu();
}

void CBoard::ShowEscMenu() { OpenMenu(*this, bmEsc, true); }

void CBoard::ShowGameOverMenu() { OpenMenu(*this, bmGameOver, true); }

// The ball has stopped at the goal, so there is nothing to pause.
void CBoard::ShowBetweenLevelMenu() { OpenMenu(*this, bmBetweenLevel, false); }

void CBoard::CloseMenu()
{
    if (Menu) {
        BoardHost->KillMenu(*Menu);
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
        BoardHost->ReturnToEditor();
    else
        Game->GoMenu();
}

void CBoard::RequestRestart() { RestartRequested = true; }
