#include "app/GameShell.h"

#include "core/Screen.h"
#include "editor/LevelEditor.h"
#include "editor/TestPlay.h"
#include "frontend/GameMenus.h"
#include "frontend/MenuMain.h"
#include "frontend/MovingMenuLogo.h"
#include "frontend/SplashScreen.h"
#include "playfield/Board.h"
#include "playfield/BoardHost.h"
#include "playfield/ScreenHud.h"
#include "profile/ScoreHandler.h"

// The board's way to the front end's in-game menus and to the editor.
class CShellBoardHost final : public IBoardHost {
public:
    void OpenMenu(CBoard& board, TBoardMenu which) override
    {
        switch (which) {
        case bmEsc:
            Open<CMenuGameEsc>(board);
            break;
        case bmGameOver:
            Open<CMenuGameOver>(board);
            break;
        case bmBetweenLevel:
            Open<CMenuBetweenLevel>(board);
            break;
        }
    }

    void MenuInput(CMenuHandler& menu) override { menu.HandleInput(); }

    void KillMenu(CMenuHandler& menu) override { menu.Kill(); }

    bool EditorBallStart(std::int32_t& col, std::int32_t& row) override
    {
        if (!LevelEditor)
            return false;
        LevelEditor->GetBallStart(col, row);
        return true;
    }

    void ReturnToEditor() override { ::ReturnToEditor(); }

private:
    template <class TMenu>
    static void Open(CBoard& board)
    {
        auto* menu = NewTicker<TMenu>();
        menu->BuildMenus();
        board.Menu = menu;
        board.AddChild(menu);
    }
};

CGameShell::CGameShell() : Scores(std::make_unique<CScoreHandler>()), Host(std::make_unique<CShellBoardHost>())
{
    ScoreHandler = Scores.get();
    BoardHost = Host.get();
}

CGameShell::~CGameShell()
{
    if (BoardHost == Host.get())
        BoardHost = nullptr;
}

void CGameShell::KillRoots(bool splashToo)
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

void CGameShell::GoSplash()
{
    State = gsSplash;
    KillRoots(true);
    Splash = NewTicker<CSplashScreen>();
    AddChild(Splash);
}

void CGameShell::GoMenu()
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

void CGameShell::GoPlay()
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

void CGameShell::GoEditor()
{
    State = gsEditor;
    Silent = true;
    KillRoots(false);
    auto* board = NewTicker<CBoard>();
    Board = board;
    AddChild(board);
}

void CGameShell::LoadLevel(bool advance)
{
    if (advance)
        ++Level;
    SetLevelFile("level" + std::to_string(Level) + ".lvl");
    if (!Board)
        return;
    Board->ResetForLevel();
    bool loaded = false;
    try {
        loaded = Board->LoadLevel(LevelFile);
    } catch (...) {
        // A file that is there but cannot be read goes back to the menu as a missing one does,
        // before its error reaches the box: no play starts on the board it left empty.
        GoMenu();
        throw;
    }
    if (loaded) {
        DrawLevel(*GameScreen);
        DrawHiscores(*GameScreen);
    } else {
        GoMenu();
    }
}

bool CGameShell::GetBoardView(TBoardView& view) const
{
    if (!Board)
        return false;
    view = {Board->ViewLeft, Board->ViewTop, Board->ViewWidth, Board->ViewHeight};
    return true;
}
