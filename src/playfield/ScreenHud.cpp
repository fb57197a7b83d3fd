#include "playfield/ScreenHud.h"

#include <cmath>
#include <string>

#include "core/Game.h"
#include "core/Screen.h"
#include "profile/ScoreHandler.h"
#include "profile/ScoreHistory.h"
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

void DrawHUD(CScreen& screen)
{
    // Each of the two flip buffers gets the whole display once; after that only the panels
    // whose values change are repainted by their owners.
    if (screen.HudFrames >= 2)
        return;
    ++screen.HudFrames;
    DrawWhole(screen, "rightborder", 600, 0);
    DrawWhole(screen, "lowerborder", 1, 500);
    DrawWhole(screen, "smalllogo", 665, 8);
    DrawWhole(screen, "energyoutline", 4, 540);
    screen.DrawText("LEVEL", 646, 75);
    DrawLevel(screen);
    screen.DrawText("SCORE", 646, 117);
    DrawScore(screen);
    screen.DrawText("KEYS", 646, 180);
    DrawKeys(screen);
    screen.DrawText("HISCORE", 646, 322);
    DrawHiscores(screen);
    const CBall* ball = ShownBall();
    DrawEnergy(screen, ball ? ball->Energy : 0.0);
}

void DrawLevel(CScreen& screen)
{
    Black(screen, 646, 96, 790, 117);
    screen.DrawTextRight(std::to_string(Game ? Game->Level : 0), 790, 96);
}

void DrawScore(CScreen& screen)
{
    Black(screen, 646, 138, 790, 177);
    const CBall* ball = ShownBall();
    const std::int32_t score = ball ? ball->Score : 0;
    screen.DrawTextRight(std::to_string(score), 790, 138);
    if (!Game || Game->TestPlay)
        return;
    // The total so far plus this level's points; a level played without a current player has
    // no earlier levels to add.
    // The sum wraps like the player file's totals, which it may hold of any size.
    std::int32_t total = score;
    if (Game->Level != 1 && Game->Player)
        total = static_cast<std::int32_t>(static_cast<std::uint32_t>(Game->Player->GetTotal(Game->Level - 1)) +
                                          static_cast<std::uint32_t>(score));
    screen.DrawTextRight(std::to_string(total), 790, 159);
}

void DrawKeys(CScreen& screen)
{
    Black(screen, 646, 200, 746, 302);
    const CBall* ball = ShownBall();
    if (!ball)
        return;
    for (std::uint8_t c = 0; c < 4; ++c)
        for (std::int32_t j = 1; j <= ball->Keys[c]; ++j)
            screen.DrawScoreKey(c, 646 + (j - 1) * 20, 200 + c * 26);
}

void DrawHiscores(CScreen& screen)
{
    Black(screen, 646, 343, 790, 382);
    if (!Game || !Game->ScoreHandler)
        return;
    screen.DrawTextRight(std::to_string(Game->ScoreHandler->BestScore(Game->Level)), 790, 343);
    screen.DrawTextRight(std::to_string(Game->ScoreHandler->BestTotal(Game->Level)), 790, 364);
}

void DrawEnergy(CScreen& screen, double energy)
{
    // The ball keeps its energy within 0..1000; held there, the width always fits an int.
    if (!(energy >= 0))
        energy = 0;
    if (energy > 1000)
        energy = 1000;
    const auto w = static_cast<int>(std::nearbyint(energy / 1000 * 620)) + 1;
    Black(screen, 9, 574, 629, 595);
    platform::Picture* bar = screen.FindPicture("energy");
    if (platform::Surface* back = screen.BackSurface())
        bar->DrawPart(*back, 9, 574, {0, 0, w, 21}, 0);
}
