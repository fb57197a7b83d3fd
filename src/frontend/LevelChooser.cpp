/*
 * Lists levels in a window of 20 rows for the current player and lets one be highlighted and
 * started. Every key and mouse step keeps the highlight between 1 and TopLevel. The window follows
 * the highlight, and rows past TopLevel read "NOT AVAILABLE". Starting sets the game's level,
 * closes this screen and switches the game to play.
 */
#include "frontend/LevelChooser.h"

#include <algorithm>
#include <string>

#include "core/Game.h"
#include "core/Screen.h"
#include "profile/ScoreHandler.h"
#include "profile/ScoreHistory.h"
#include "platform/VirtualKeys.h"
#include "playfield/Board.h"

using namespace platform;

namespace {

constexpr std::int32_t LevelRowsShown = 20;
constexpr std::int32_t LevelPage = 10;

}  // namespace

// A new screen highlights the highest level the player may choose.
CLevelForm::CLevelForm(CMenuMain& owner) : CTextForm(owner), SelectedLevel(TopLevel()) {}

std::int32_t CLevelForm::TopLevel() const { return std::clamp(NextLevelOf(Game->Player->LevelsDone), 1, MaxLevels); }

// Past level 11 the highlight sits ten rows below the top: level 25 shows rows 15 to 34, and level
// 5 shows rows 1 to 20.
std::int32_t CLevelForm::FirstRow() const { return std::max(SelectedLevel - LevelPage, 1); }

void CLevelForm::Draw()
{
    const CScoreHistory& player = *Game->Player;
    GameScreen->DrawTextCentered("CHOOSE LEVEL   " + player.Name, 400, 25);
    GameScreen->DrawText("LEVEL", 15, 65);
    GameScreen->DrawTextRight("SCORE", 450, 65);
    GameScreen->DrawTextRight("HISCORE", 785, 65);
    const std::int32_t first = FirstRow();
    const std::int32_t top = TopLevel();
    for (std::int32_t n = first; n < first + LevelRowsShown && n <= MaxLevels; ++n) {
        const std::int32_t y = 90 + 22 * (n - first);
        GameScreen->SetFontBright(n == SelectedLevel);
        GameScreen->DrawText(std::to_string(n) + ".", 15, y);
        GameScreen->DrawTextRight(n > top ? "NOT AVAILABLE" : std::to_string(player.GetScore(n)), 450, y);
        GameScreen->DrawTextRight(std::to_string(Game->ScoreHandler->BestScore(n)), 785, y);
        GameScreen->SetFontBright(false);
    }
}

void CLevelForm::HandleInput()
{
    const std::int32_t top = TopLevel();
    if (GameScreen->ConsumeKey(VK_NEXT)) {
        // Page Down and Page Up move ten levels, cut at TopLevel and at 1, so level 18 with a top
        // of 22 goes to 22.
        SelectedLevel = std::min(SelectedLevel + LevelPage, top);
        GameScreen->SetKeyRepeat(VK_NEXT, 200);
    }
    if (GameScreen->ConsumeKey(VK_DOWN)) {
        if (SelectedLevel < top)
            ++SelectedLevel;
        GameScreen->SetKeyRepeat(VK_DOWN, 100);
    }
    if (GameScreen->ConsumeKey(VK_PRIOR)) {
        SelectedLevel = std::max(SelectedLevel - LevelPage, 1);
        GameScreen->SetKeyRepeat(VK_PRIOR, 200);
    }
    if (GameScreen->ConsumeKey(VK_UP)) {
        if (SelectedLevel > 1)
            --SelectedLevel;
        GameScreen->SetKeyRepeat(VK_UP, 100);
    }
    const std::int32_t step = MouseStep();
    if (step > 0 && SelectedLevel < top)
        ++SelectedLevel;
    else if (step < 0 && SelectedLevel > 1)
        --SelectedLevel;
    // A click short-circuits the test and leaves Space and Enter unread this frame; the return
    // keeps Esc from being read after the start.
    if (GameScreen->MouseClicked(0) || GameScreen->ConsumeKey(VK_SPACE) || GameScreen->ConsumeKey(VK_RETURN)) {
        Start();
        return;
    }
    if (GameScreen->ConsumeKey(VK_ESCAPE))
        Close();
}

void CLevelForm::Start()
{
    // Close releases this screen only at the handler's next tick, but nothing here reads it
    // after the close all the same.
    Game->SetLevel(SelectedLevel);
    Close();
    Game->GoPlay();
    // The board is looked up after GoPlay, and a restart is asked for only when one exists.
    if (Game->Board)
        Game->Board->RequestRestart();
}
