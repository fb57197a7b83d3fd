#pragma once

namespace platform {

// The mouse as the game polls it once a frame: relative motion since the previous poll and the
// state of buttons 0 to 3 (left, right, middle, fourth). The backend feeds it from its events.
class Mouse {
public:
    void Update();  // takes the motion gathered since the last update
    int X() const { return x_; }
    int Y() const { return y_; }
    bool Button(int b) const { return b >= 0 && b < 4 && buttons_[b]; }

    // Fed by the backend's events. The system goes on reporting motion while another window has
    // the focus; none of it is the player's steering.
    void AddMotion(int dx, int dy)
    {
        if (!active_)
            return;
        pendingX_ += dx;
        pendingY_ += dy;
    }
    void SetButton(int b, bool down);
    // While the application is inactive nothing is read; the motion gathered before a change of
    // focus is dropped either way.
    void SetActive(bool active);

private:
    int x_ = 0, y_ = 0;
    int pendingX_ = 0, pendingY_ = 0;
    bool buttons_[4] = {};
    bool held_[4] = {};     // physical state
    bool pressedSincePoll_[4] = {};
    bool active_ = true;
};

}  // namespace platform
