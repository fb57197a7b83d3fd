/*
 * Opens the backend display at full-screen or control size and keeps two surfaces of that size.
 * Initialize restarts a display that is already open, runs onResize only when the size changed,
 * and then runs onInitialize. Finalize runs onFinalize before closing.
 */
#include "platform/Display.h"

#include "platform/Backend.h"

namespace platform {

void Display::Initialize()
{
    if (initialized_)
        Finalize();
    const int w = fullScreen ? ScreenWidth : controlWidth;
    const int h = fullScreen ? ScreenHeight : controlHeight;
    GetBackend().waitVBlank = waitVBlank;
    GetBackend().OpenDisplay(fullScreen, w, h);
    isFullScreen_ = fullScreen;
    // Compared before Resize changes the sizes.
    const bool resized = w != back_.Width() || h != back_.Height();
    back_.Resize(w, h);
    front_.Resize(w, h);
    initialized_ = true;
    if (resized && onResize)
        onResize();
    if (onInitialize)
        onInitialize();
}

void Display::Finalize()
{
    if (!initialized_)
        return;
    if (onFinalize)
        onFinalize();
    initialized_ = false;
    GetBackend().CloseDisplay();
}

void Display::Flip()
{
    if (!initialized_)
        return;
    if (isFullScreen_) {
        // The swap comes first, so front holds the newest frame.
        back_.Swap(front_);
        GetBackend().Present(front_);
    } else {
        GetBackend().Present(back_);
    }
}

}  // namespace platform
