#include "platform/Mouse.h"

namespace platform {

void Mouse::Update()
{
    if (!active_) {
        x_ = y_ = 0;
        pendingX_ = pendingY_ = 0;
        for (int b = 0; b < 4; ++b)
            buttons_[b] = pressedSincePoll_[b] = false;
        return;
    }
    x_ = pendingX_;
    y_ = pendingY_;
    pendingX_ = pendingY_ = 0;
    // A poll sees the button as it is now, or down when it went down since the last poll: a
    // quick tap that falls between two polls counts as a press in this one.
    for (int b = 0; b < 4; ++b) {
        buttons_[b] = held_[b] || pressedSincePoll_[b];
        pressedSincePoll_[b] = false;
    }
}

void Mouse::SetButton(int b, bool down)
{
    if (b < 0 || b >= 4)
        return;
    held_[b] = down;
    if (down && active_)
        pressedSincePoll_[b] = true;
}

void Mouse::SetActive(bool active)
{
    active_ = active;
    pendingX_ = pendingY_ = 0;
}

}  // namespace platform
