#include <cmath>
#include <string>

#include "core/Game.h"
#include "core/Screen.h"
#include "frontend/ScoreHandler.h"
#include "frontend/ScoreHistory.h"
#include "platform/Picture.h"
#include "platform/Surface.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"

namespace {

// The ball whose values the display shows; none between boards.
const CBall* ShownBall()
{
    if (!Game || !Game->Board)
        return nullptr;
    return Game->Board->Ball;
}

void Black(CScreen& screen, int left, int top, int right, int bottom)
{
    if (platform::Surface* back = screen.BackSurface())
        back->FillRect({left, top, right, bottom}, 0);
}

void DrawWhole(CScreen& screen, const char* name, int x, int y)
{
    platform::Picture* picture = screen.FindPicture(name);
    if (platform::Surface* back = screen.BackSurface())
        picture->Draw(*back, x, y, 0);
}

}  // namespace

void CScreen::DrawHUD()
{
    // Each of the two flip buffers gets the whole display once; after that only the panels
    // whose values change are repainted by their owners.
    if (HudFrames >= 2)
        return;
    ++HudFrames;
    DrawWhole(*this, "rightborder", 600, 0);
    DrawWhole(*this, "lowerborder", 1, 500);
    DrawWhole(*this, "smalllogo", 665, 8);
    DrawWhole(*this, "energyoutline", 4, 540);
    DrawText("LEVEL", 646, 75);
    DrawLevel();
    DrawText("SCORE", 646, 117);
    DrawScore();
    DrawText("KEYS", 646, 180);
    DrawKeys();
    DrawText("HISCORE", 646, 322);
    DrawHiscores();
    const CBall* ball = ShownBall();
    DrawEnergy(ball ? ball->Energy : 0.0);
}

void CScreen::DrawLevel()
{
    Black(*this, 646, 96, 790, 117);
    DrawTextRight(std::to_string(Game ? Game->Level : 0), 790, 96);
}

void CScreen::DrawScore()
{
    Black(*this, 646, 138, 790, 177);
    const CBall* ball = ShownBall();
    const std::int32_t score = ball ? ball->Score : 0;
    DrawTextRight(std::to_string(score), 790, 138);
    if (!Game || Game->TestPlay)
        return;
    // The total so far plus this level's points; a level played without a current player has
    // no earlier levels to add.
    // The sum wraps like the player file's totals, which it may hold of any size.
    std::int32_t total = score;
    if (Game->Level != 1 && Game->Player)
        total = static_cast<std::int32_t>(static_cast<std::uint32_t>(Game->Player->GetTotal(Game->Level - 1)) +
                                          static_cast<std::uint32_t>(score));
    DrawTextRight(std::to_string(total), 790, 159);
}

void CScreen::DrawKeys()
{
    Black(*this, 646, 200, 746, 302);
    const CBall* ball = ShownBall();
    if (!ball)
        return;
    for (std::uint8_t c = 0; c < 4; ++c)
        for (std::int32_t j = 1; j <= ball->Keys[c]; ++j)
            DrawScoreKey(c, 646 + (j - 1) * 20, 200 + c * 26);
}

void CScreen::DrawHiscores()
{
    Black(*this, 646, 343, 790, 382);
    if (!Game || !Game->ScoreHandler)
        return;
    DrawTextRight(std::to_string(Game->ScoreHandler->BestScore(Game->Level)), 790, 343);
    DrawTextRight(std::to_string(Game->ScoreHandler->BestTotal(Game->Level)), 790, 364);
}

void CScreen::DrawEnergy(double energy)
{
    // The ball keeps its energy within 0..1000; held there, the width always fits an int.
    if (!(energy >= 0))
        energy = 0;
    if (energy > 1000)
        energy = 1000;
    const auto w = static_cast<int>(std::nearbyint(energy / 1000 * 620)) + 1;
    Black(*this, 9, 574, 629, 595);
    platform::Picture* bar = FindPicture("energy");
    if (platform::Surface* back = BackSurface())
        bar->DrawPart(*back, 9, 574, {0, 0, w, 21}, 0);
}
