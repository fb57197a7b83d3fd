#pragma once

namespace platform {

// Where a full-screen window stands, as its events tell. A window manager or compositor can take
// a full-screen window out of full screen when another window takes the focus, without telling:
// the window's flags may still say full screen, and only its size shows it shrinking from the
// screen's. When the focus comes back, full screen is asked for again, and only then.
class FullScreenState {
public:
    enum class Stage {
        Windowed,  // shown in a window
        Entering,  // full screen asked for, the screen's size not seen yet
        Filling,   // seen at the screen's size
        TakenOut,  // seen shrinking from the screen's size since
    };
    // What to ask of the window once the focus is back.
    enum class Ask {
        Nothing,
        FullScreen,           // it no longer counts as full screen: ask again
        LeaveAndFullScreen,   // it counts as full screen while it is not: leave it first, as a
                              // second request for a request granted already does nothing
    };

    void Enter();
    void Leave();
    bool FullScreen() const { return stage_ != Stage::Windowed; }
    Stage Now() const { return stage_; }

    // The window's new size, and the screen's.
    void Sized(int width, int height, int screenWidth, int screenHeight);
    // True: step out of full screen until the focus is back. Where the window's size cannot be
    // trusted (`sizeMayBeStale`), a window taken out of full screen while away would go on
    // drawing the screen's size at its smaller place, over the windows beside it; a window that
    // leaves by itself is given its true size.
    bool FocusLost(bool sizeMayBeStale);
    // `counted`: the window's flags say full screen; `sizeMayBeStale`: the window's size cannot
    // be trusted to show it leaving (see SdlVersion).
    Ask FocusGained(bool counted, bool sizeMayBeStale);

private:
    Stage stage_ = Stage::Windowed;
    // The focus went while full screen: the window may have been taken out meanwhile.
    bool away_ = false;
};

}  // namespace platform
