#pragma once
#include <functional>

#include "platform/Surface.h"

namespace platform {

// The display: an 800 x 600 page-flipped screen in full screen, or a surface the size of its
// control in a window. Both surfaces are 16-bit and live in memory.
class Display {
public:
    static constexpr int ScreenWidth = 800, ScreenHeight = 600;

    // Options, taking effect at the next Initialize.
    bool fullScreen = false;
    bool waitVBlank = true;
    int controlWidth = 576, controlHeight = 573;
    std::function<void()> onInitialize, onFinalize, onResize;

    // Creates the surfaces and shows them; raises the initialise event; throws when the display
    // cannot be made.
    void Initialize();
    void Finalize();
    bool Initialized() const { return initialized_; }
    bool CanDraw() const { return initialized_; }
    // Shows the back surface: a page flip in full screen (the back then holds the frame before
    // last), a copy to the window otherwise.
    void Flip();
    Surface& Back() { return back_; }
    Surface& Front() { return front_; }
    int Width() const { return back_.Width(); }
    int Height() const { return back_.Height(); }

private:
    bool initialized_ = false;
    bool isFullScreen_ = false;
    Surface back_, front_;
};

}  // namespace platform
