#pragma once
#include <string>

#include "platform/FullScreenState.h"

struct SDL_Window;

namespace platform {

// The program's one window: its caption, border, icon, size and place, and whether it fills the
// screen. A window is one fixed size, which tiling window managers take as a window to float;
// full screen lifts the limits, so that the compositor gives it the whole screen.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow() { Destroy(); }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Throws EGameError.
    void Create(const std::string& caption, int clientWidth, int clientHeight);
    void Destroy();
    SDL_Window* Get() const { return window_; }

    void SetCaption(const std::string& caption);
    void SetBordered(bool bordered);
    void SetClientSize(int width, int height);

    // Throws EGameError when the screen cannot be taken.
    void EnterFullScreen();
    // Back in the window, with its border, size and place as they were.
    void LeaveFullScreen();
    bool FullScreen() const { return state_.FullScreen(); }

    // What the window's events tell.
    void Sized(int width, int height);
    void FocusLost();
    // Asks for full screen again where the window manager took the window out of it.
    void FocusGained();

    // The window's size in its own units (those of pointer positions); 0 x 0 without a window.
    void Size(int& width, int& height) const;

private:
    // Holds the window at its client size.
    void KeepClientSize();
    // Lets the window take any size.
    void FreeSize();

    SDL_Window* window_ = nullptr;
    int clientWidth_ = 0, clientHeight_ = 0;
    bool bordered_ = true;
    bool placeAsked_ = false;  // a place was asked for the window
    int left_ = 0, top_ = 0;
    FullScreenState state_;
};

}  // namespace platform
