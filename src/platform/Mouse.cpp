#include "platform/Mouse.h"

namespace platform {

void Mouse::Update()
{
    if (!active_) {
        x_ = y_ = 0;
        pendingX_ = pendingY_ = 0;
        for (bool& b : buttons_)
            b = false;
        return;
    }
    x_ = pendingX_;
    y_ = pendingY_;
    pendingX_ = pendingY_ = 0;
    // A poll sees the button as it is now: a press and release between two polls is missed,
    // as a device read would miss it.
    for (int b = 0; b < 4; ++b)
        buttons_[b] = held_[b];
}

void Mouse::SetButton(int b, bool down)
{
    if (b < 0 || b >= 4)
        return;
    held_[b] = down;
}

void Mouse::SetActive(bool active)
{
    active_ = active;
    if (!active)
        pendingX_ = pendingY_ = 0;
}

}  // namespace platform
