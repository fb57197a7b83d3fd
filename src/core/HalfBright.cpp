/*
 * Switches the dimming overlay. Turning it on adds one CHalfBrightControl to the game, which asks
 * to be drawn every tick; turning it off messages the group, and each member kills itself.
 */
#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"

void CScreen::SetHalfBright(bool on)
{
    if (on) {
        // A second request while the overlay is on, or one before a game exists, adds nothing.
        if (HalfBrightOn || !Game)
            return;
        Game->AddChild(NewTicker<CHalfBrightControl>());
        HalfBrightOn = true;
        return;
    }
    if (GameClock)
        GameClock->SendToGroup(HalfBrightGroup, 0);
    HalfBrightOn = false;
    // The overlay dimmed the heads-up display too; it is painted anew into both buffers.
    HudFrames = 0;
}

CHalfBrightControl::CHalfBrightControl()
{
    DrawLayer = DrawLayerHalfBright;
    GameClock->JoinGroup(HalfBrightGroup, this);
}

void CHalfBrightControl::Tick()
{
    CTicker::Tick();
    RequestDraw();
}

void CHalfBrightControl::Draw()
{
    CTicker::Draw();
    GameScreen->DrawHalfBright();
}

void CHalfBrightControl::OnGroupMessage(std::int32_t groupId, std::int32_t argument)
{
    (void)argument;
    if (groupId == HalfBrightGroup)
        Kill();
}
