#pragma once
#include <memory>

#include "core/Game.h"

class CScoreHandler;
class CShellBoardHost;

// The game as the program runs it: its changes of state build the splash, the menus and the
// board, it owns the players and their scores, and it hands the board what the board needs of
// the front end and the editor (BoardHost) for as long as it lives.
class CGameShell : public CGame {
public:
    CGameShell();
    ~CGameShell() override;

    void GoSplash() override;
    void GoMenu() override;
    void GoPlay() override;
    void GoEditor() override;
    void LoadLevel(bool advance) override;
    bool GetBoardView(TBoardView& view) const override;

private:
    void KillRoots(bool splashToo);

    std::unique_ptr<CScoreHandler> Scores;
    std::unique_ptr<CShellBoardHost> Host;
};
