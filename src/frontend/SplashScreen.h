#pragma once
#include <cstdint>

#include "core/Ticker.h"

// The white screen, the title zooming in from the centre, then the menu.
class CSplashScreen : public CTicker {
public:
    CSplashScreen();
    void Tick() override;
    void Draw() override;
    void DrawNow();
    // Esc skips to the menu; reads no field, so it is safe after the splash ended itself.
    static void HandleInput();

    std::int32_t ZoomPercent = 0;
    std::int32_t Phase = 0;  // 0 white, 1 zooming, 2 showing, 3 done
    std::int32_t ZoomStartAt = 0;
    std::int32_t EndAt = 0;
};
