#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/Ticker.h"

class CBoard;
class CMenuHandler;
class CSplashScreen;
class CScoreHandler;
class CScoreHistory;

enum TGameState : std::uint8_t { gsSplash = 0, gsMenu = 1, gsPlay = 2, gsEditor = 3 };

constexpr std::int32_t MenuLoopDelay = 13530;

// The part of the board on show that sprites are drawn into, in board pixels.
struct TBoardView {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// The root of the ticker tree and the game's state machine: its state and requests. The
// changes of state build the splash, the menus and the board, which lie above this layer, so
// the program shell (src/app) derives the game that makes them.
class CGame : public CMasterTicker {
public:
    CGame();
    ~CGame() override;

    void Tick() override;
    void SetMenuLoopTimer(bool on);
    virtual void GoSplash() = 0;
    virtual void GoMenu() = 0;
    virtual void GoPlay() = 0;
    virtual void GoEditor() = 0;
    void SetLevel(std::int32_t level) { Level = level; }
    void SetLevelFile(const std::string& name) { LevelFile = name; }
    virtual void LoadLevel(bool advance) = 0;
    // The view of the current board; false without a board.
    virtual bool GetBoardView(TBoardView& view) const = 0;
    bool TakeFirstMenu();

    bool FirstMenu = true;
    std::int32_t MenuLoopAt = 0;
    CBoard* Board = nullptr;
    CMenuHandler* Menu = nullptr;
    CSplashScreen* Splash = nullptr;
    CScoreHandler* ScoreHandler = nullptr;  // owned by the program shell's game
    CScoreHistory* Player = nullptr;  // owned by ScoreHandler
    TGameState State = gsSplash;
    bool Silent = false;
    bool TestPlay = false;
    std::string LevelFile;
    std::int32_t Level = 0;
};

extern CGame* Game;
