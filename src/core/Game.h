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

// The root of the ticker tree and the game's state machine.
class CGame : public CMasterTicker {
public:
    CGame();
    ~CGame() override;

    void Tick() override;
    void SetMenuLoopTimer(bool on);
    void GoSplash();
    void GoMenu();
    void GoPlay();
    void GoEditor();
    void SetLevel(std::int32_t level) { Level = level; }
    void SetLevelFile(const std::string& name) { LevelFile = name; }
    void LoadLevel(bool advance);
    bool TakeFirstMenu();

    bool FirstMenu = true;
    std::int32_t MenuLoopAt = 0;
    CBoard* Board = nullptr;
    CMenuHandler* Menu = nullptr;
    CSplashScreen* Splash = nullptr;
    std::unique_ptr<CScoreHandler> ScoreHandler;
    CScoreHistory* Player = nullptr;  // owned by ScoreHandler
    TGameState State = gsSplash;
    bool Silent = false;
    bool TestPlay = false;
    std::string LevelFile;
    std::int32_t Level = 0;

private:
    void KillRoots(bool splashToo);
};

extern CGame* Game;
