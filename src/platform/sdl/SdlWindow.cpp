#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

#include "platform/EmbeddedAssets.h"
#include "platform/GameError.h"
#include "platform/Panel.h"
#include "platform/Picture.h"
#include "platform/sdl/SdlVersion.h"

namespace platform {

namespace {

// The window's icon: the ball's first picture, doubled, on a clear square, so that the window
// shows the game's own picture in the task bar wherever no desktop entry gives one.
void SetWindowIcon(SDL_Window* window)
{
    constexpr int Scale = 2;
    for (const EmbeddedFile& file : EmbeddedFiles()) {
        if (file.name != "pictures/ballnormal.bmp")
            continue;
        const Surface ball = DecodeBmp(file.bytes, file.name);
        constexpr int PatternWidth = 24, PatternHeight = 23;
        const int side = Scale * std::max(PatternWidth, PatternHeight);
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!icon)
            return;
        SDL_FillRect(icon, nullptr, 0);  // clear
        const int left = (side - Scale * PatternWidth) / 2, top = (side - Scale * PatternHeight) / 2;
        for (int y = 0; y < Scale * PatternHeight; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + (top + y) * icon->pitch);
            for (int x = 0; x < Scale * PatternWidth; ++x) {
                const Pixel p = ball.GetPixel(x / Scale, y / Scale);
                if (p != 0)  // black is the ball picture's colour key
                    row[left + x] = 0xff000000u | Uint32(Red565(p)) << 16 | Uint32(Green565(p)) << 8 | Blue565(p);
            }
        }
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
        return;
    }
}

}  // namespace

void SdlWindow::Create(const std::string& caption, int w, int h)
{
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (!window_)
        throw EGameError(std::string("The window could not be created: ") + SDL_GetError());
    SetWindowIcon(window_);
    clientWidth_ = w;
    clientHeight_ = h;
    state_.Leave();
    KeepClientSize();
    SetWindowPositionHooks({[this](int& left, int& top) { SDL_GetWindowPosition(window_, &left, &top); },
                            [this](int left, int top) {
                                left_ = left;
                                top_ = top;
                                placeAsked_ = true;
                                if (!FullScreen())
                                    SDL_SetWindowPosition(window_, left, top);
                            }});
}

void SdlWindow::Destroy()
{
    SetWindowPositionHooks({});
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void SdlWindow::SetCaption(const std::string& caption)
{
    if (window_)
        SDL_SetWindowTitle(window_, caption.c_str());
}

void SdlWindow::SetBordered(bool bordered)
{
    bordered_ = bordered;
    // Where it waits, the border is put on as the window is shown windowed.
    if (window_ && !Sdl().borderWaitsForWindowed)
        SDL_SetWindowBordered(window_, bordered_ ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::SetClientSize(int width, int height)
{
    clientWidth_ = width;
    clientHeight_ = height;
    if (!window_ || FullScreen())
        return;
    KeepClientSize();
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlWindow::KeepClientSize()
{
    if (Sdl().fixedSizeHeldInFullScreen)
        SDL_SetWindowResizable(window_, SDL_FALSE);
    // The limits go wide first, as SDL refuses a minimum above the maximum.
    SDL_SetWindowMinimumSize(window_, 1, 1);
    SDL_SetWindowMaximumSize(window_, clientWidth_, clientHeight_);
    SDL_SetWindowMinimumSize(window_, clientWidth_, clientHeight_);
}

void SdlWindow::FreeSize()
{
    // A Wayland compositor holds a full-screen window to its limits: the editor's fixed size
    // would show its test play as a small picture in a corner of a black screen.
    // SDL 2 takes no 0 for "no limit" and keeps the old one: a limit no screen reaches.
    constexpr int NoLimit = 16384;
    SDL_SetWindowMinimumSize(window_, 1, 1);
    SDL_SetWindowMaximumSize(window_, NoLimit, NoLimit);
    if (Sdl().fixedSizeHeldInFullScreen)
        SDL_SetWindowResizable(window_, SDL_TRUE);
}

void SdlWindow::EnterFullScreen()
{
    if (!window_)
        throw EGameError("The display has no window");
    FreeSize();
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        KeepClientSize();
        throw EGameError(std::string("The screen could not be taken: ") + SDL_GetError());
    }
    state_.Enter();
}

void SdlWindow::LeaveFullScreen()
{
    if (!window_)
        return;
    const bool was = FullScreen();
    SDL_SetWindowFullscreen(window_, 0);
    state_.Leave();
    if (!was) {
        SDL_SetWindowBordered(window_, bordered_ ? SDL_TRUE : SDL_FALSE);
        return;
    }
    // A full-screen window takes no border, size or place: they are put back once it has left.
    KeepClientSize();
    SDL_SetWindowSize(window_, clientWidth_, clientHeight_);
    SDL_SetWindowBordered(window_, bordered_ ? SDL_TRUE : SDL_FALSE);
    if (placeAsked_)
        SDL_SetWindowPosition(window_, left_, top_);
}

void SdlWindow::Sized(int width, int height)
{
    SDL_Rect screen;
    if (window_ && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0)
        state_.Sized(width, height, screen.w, screen.h);
}

void SdlWindow::FocusLost()
{
    if (!window_ || !state_.FocusLost(Sdl().fullScreenSizeMayBeStale))
        return;
    SDL_SetWindowFullscreen(window_, 0);
}

void SdlWindow::FocusGained()
{
    if (!window_)
        return;
    const bool counted =
        (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    switch (state_.FocusGained(counted, Sdl().fullScreenSizeMayBeStale)) {
    case FullScreenState::Ask::Nothing: break;
    case FullScreenState::Ask::FullScreen:
        FreeSize();
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
    case FullScreenState::Ask::LeaveAndFullScreen:
        SDL_SetWindowFullscreen(window_, 0);
        FreeSize();
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
    }
}

void SdlWindow::Size(int& width, int& height) const
{
    width = height = 0;
    if (window_)
        SDL_GetWindowSize(window_, &width, &height);
}

}  // namespace platform
