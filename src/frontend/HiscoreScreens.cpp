/*
 * Draws the high-score screen, with one level's ten best scores and ten best totals, and the
 * current player's score sheet, 20 levels a page. Both screens read arrow keys with a repeat
 * delay, mouse steps and Esc once a frame. Esc closes the screen and returns before the mouse is
 * read. The high-score screen fetches both list pointers again whenever its level changes, so Draw
 * always shows what SetLevel fetched last.
 */
#include "frontend/HiscoreScreens.h"

#include <string>

#include "core/Game.h"
#include "core/Screen.h"
#include "platform/VirtualKeys.h"

using namespace platform;

namespace {

// Ranks, names and values of one top-ten list, 20 pixels apart from y; returns the y below it.
std::int32_t DrawTopList(const std::vector<CScoreListElement>& rows, std::int32_t y)
{
    // Ranks start at 1 at x 35, names at 70 and values right-aligned at 780; an empty list draws
    // nothing and returns y unchanged.
    std::int32_t rank = 1;
    for (const CScoreListElement& row : rows) {
        GameScreen->DrawText(std::to_string(rank++) + ".", 35, y);
        GameScreen->DrawText(row.Name, 70, y);
        GameScreen->DrawTextRight(std::to_string(row.Score), 780, y);
        y += 20;
    }
    return y;
}

}  // namespace

// Fetching level 1 here leaves both list pointers set before the first Draw.
CHiscoreForm::CHiscoreForm(CMenuMain& owner) : CTextForm(owner) { SetLevel(1); }

void CHiscoreForm::SetLevel(std::int32_t n)
{
    Level = n;
    TopScoreList = &Game->ScoreHandler->TopScores(10, n);
    TopTotalList = &Game->ScoreHandler->TopTotals(10, n);
}

void CHiscoreForm::LevelUp(std::int32_t step)
{
    if (Level + step <= MaxLevels)
        SetLevel(Level + step);
}

void CHiscoreForm::LevelDown(std::int32_t step)
{
    if (Level - step >= 1)
        SetLevel(Level - step);
}

void CHiscoreForm::Draw()
{
    GameScreen->DrawTextCentered("HISCORE . LEVEL " + std::to_string(Level), 400, 25);
    GameScreen->DrawText("LEVEL SCORE", 20, 65);
    // Ten rows from 90 end at 290, so "TOTAL SCORE" lands at 340 and its list at 365; shorter
    // lists move both up.
    std::int32_t y = DrawTopList(*TopScoreList, 90);
    GameScreen->DrawText("TOTAL SCORE", 20, y + 50);
    DrawTopList(*TopTotalList, y + 75);
}

void CHiscoreForm::HandleInput()
{
    // Up and Down move ten levels and Right and Left one, each with a repeat delay of 200.
    if (GameScreen->ConsumeKey(VK_UP)) {
        LevelUp(10);
        GameScreen->SetKeyRepeat(VK_UP, 200);
    }
    if (GameScreen->ConsumeKey(VK_RIGHT)) {
        LevelUp(1);
        GameScreen->SetKeyRepeat(VK_RIGHT, 200);
    }
    if (GameScreen->ConsumeKey(VK_DOWN)) {
        LevelDown(10);
        GameScreen->SetKeyRepeat(VK_DOWN, 200);
    }
    if (GameScreen->ConsumeKey(VK_LEFT)) {
        LevelDown(1);
        GameScreen->SetKeyRepeat(VK_LEFT, 200);
    }
    if (GameScreen->ConsumeKey(VK_ESCAPE)) {
        Close();
        return;
    }
    // Moving the mouse up raises the level, as the Up key does.
    const std::int32_t step = MouseStep();
    if (step > 0)
        LevelDown(1);
    else if (step < 0)
        LevelUp(1);
}

CScoreSheet::CScoreSheet(CMenuMain& owner) : CTextForm(owner) {}

void CScoreSheet::Draw()
{
    const CScoreHistory& player = *Game->Player;
    GameScreen->DrawTextCentered("SCORE SHEET   " + player.Name, 400, 25);
    GameScreen->DrawText("LEVEL", 15, 65);
    GameScreen->DrawTextRight("SCORE", 450, 65);
    GameScreen->DrawTextRight("HISCORE", 785, 65);
    for (std::int32_t i = 1; i <= LevelsPerPage; ++i) {
        // Page 2, row 1 is level 21 at y 90, and each further row sits 22 pixels lower.
        const std::int32_t n = LevelsPerPage * (Page - 1) + i;
        const std::int32_t y = 90 + 22 * (i - 1);
        const std::int32_t score = player.GetScore(n);
        const std::int32_t best = Game->ScoreHandler->BestScore(n);
        // The row is bright wherever the player's score equals the best, which includes rows where
        // both are 0.
        GameScreen->SetFontBright(score == best);
        GameScreen->DrawText(std::to_string(n) + ".", 15, y);
        GameScreen->DrawTextRight(std::to_string(score), 450, y);
        GameScreen->DrawTextRight(std::to_string(best), 785, y);
        GameScreen->SetFontBright(false);
    }
}

void CScoreSheet::HandleInput()
{
    if (GameScreen->ConsumeKey(VK_LEFT)) {
        if (Page > 1)
            --Page;
        GameScreen->SetKeyRepeat(VK_LEFT, 100);
    }
    if (GameScreen->ConsumeKey(VK_RIGHT)) {
        if (Page < PageCount)
            ++Page;
        GameScreen->SetKeyRepeat(VK_RIGHT, 100);
    }
    if (GameScreen->ConsumeKey(VK_ESCAPE)) {
        Close();
        return;
    }
    const std::int32_t step = MouseStep();
    if (step > 0 && Page < PageCount)
        ++Page;
    else if (step < 0 && Page > 1)
        --Page;
}
