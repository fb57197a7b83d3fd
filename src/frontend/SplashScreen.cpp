/*
 * Runs the splash as phases timed on the game clock. Construction starts the menu music, leaves
 * the white screen up for 3000 ms and sets the end at 10850 ms. Tick then moves Phase from 0 to 1
 * (zoom), 2 (hold) and 3, which hands over to the menu. Drawing passes ZoomPercent to the screen.
 */
#include "frontend/SplashScreen.h"

#include "core/Game.h"
#include "core/GameClock.h"
#include "core/Screen.h"
#include "platform/VirtualKeys.h"

CSplashScreen::CSplashScreen()
{
    ZoomStartAt = GameClock->GameTime + 3000;
    GameScreen->StartMenuMusic();
    EndAt = GameClock->GameTime + 10850;
}

void CSplashScreen::Tick()
{
    CTicker::Tick();
    const std::int32_t now = GameClock->GameTime;
    if (ZoomStartAt != 0 && ZoomStartAt < now) {
        // Zeroed so this deadline fires once.
        ZoomStartAt = 0;
        Phase = 1;
    }
    switch (Phase) {
    case 1:
        // A fixed step per frame, so a slow machine still shows the whole zoom.
        if (ZoomPercent < 100) {
            // From 0, fifty ticks reach 100.
            ZoomPercent += 2;
            if (ZoomPercent >= 100) {
                ZoomPercent = 100;
                Phase = 2;
            }
        }
        break;
    case 2:
        if (EndAt != 0 && EndAt < now) {
            EndAt = 0;
            Phase = 3;
        }
        break;
    case 3:
        Game->GoMenu();
        return;
    default:
        break;
    }
    RequestDraw();
}

void CSplashScreen::Draw()
{
    CTicker::Draw();
    DrawNow();
}

void CSplashScreen::DrawNow() { GameScreen->DrawSplash(ZoomPercent); }

void CSplashScreen::HandleInput()
{
    if (Game->State == gsSplash && GameScreen->ConsumeKey(platform::VK_ESCAPE))
        Game->GoMenu();
}
