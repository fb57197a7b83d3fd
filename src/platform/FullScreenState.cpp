#include "platform/FullScreenState.h"

namespace platform {

void FullScreenState::Enter()
{
    stage_ = Stage::Entering;
    away_ = false;
}

void FullScreenState::Leave()
{
    stage_ = Stage::Windowed;
    away_ = false;
}

void FullScreenState::Sized(int width, int height, int screenWidth, int screenHeight)
{
    if (!FullScreen())
        return;
    if (width == screenWidth && height == screenHeight)
        stage_ = Stage::Filling;
    else if (stage_ != Stage::Entering)
        stage_ = Stage::TakenOut;
    // While entering, the window passes through sizes in between on its way to the screen's.
}

bool FullScreenState::FocusLost(bool sizeMayBeStale)
{
    if (!FullScreen())
        return false;
    away_ = true;
    // Not on the way in: the focus may come and go while the compositor makes it full screen.
    return sizeMayBeStale && stage_ != Stage::Entering;
}

FullScreenState::Ask FullScreenState::FocusGained(bool counted, bool sizeMayBeStale)
{
    if (!FullScreen() || !away_)
        return Ask::Nothing;
    away_ = false;
    if (!counted)
        return Ask::FullScreen;
    // The focus also comes and goes while the window manager makes the window full screen, at
    // a size in between: only a window seen shrinking from the screen's size is out.
    if (stage_ == Stage::TakenOut || sizeMayBeStale)
        return Ask::LeaveAndFullScreen;
    return Ask::Nothing;
}

}  // namespace platform
