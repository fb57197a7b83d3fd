#include "playfield/BetweenLevelPause.h"

#include "core/Game.h"
#include "core/GameClock.h"
#include "playfield/Board.h"

CBetweenLevelPause::CBetweenLevelPause(std::int32_t delayMs) { GameClock->AddTimedEvent(this, delayMs); }

void CBetweenLevelPause::OnTimer(CPayload* payload)
{
    CTicker::OnTimer(payload);
    // The level may have been left meanwhile; then there is no board to show the menu on.
    if (Game && Game->State == gsPlay && Game->Board)
        Game->Board->ShowBetweenLevelMenu();
    Kill();
}
