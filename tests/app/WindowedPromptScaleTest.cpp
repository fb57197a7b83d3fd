// The drawn prompt over the game's 800 x 600 frame in a window the window manager made larger:
// the window shows the frame scaled, and a click is read where the button shows, not where it
// lies in the frame's own pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/MainForm.h"
#include "platform/SdlTestEvents.h"
#include "platform/Surface.h"
#include "platform/WindowPrompt.h"
#include "platform/sdl/SdlBackend.h"

using namespace sdltest;
using platform::MessageButtons;
using platform::MessageResult;

namespace {

class WindowedPromptScaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseDummyDrivers();
        UseEmbeddedPromptFont();
        backend.systemBoxes = false;
        backend.CreateWindow("Quorvin", 800, 600);
        backend.OpenDisplay(false, 800, 600);
        // The window manager gives the window another size; the next present fits the frame.
        SDL_SetWindowMinimumSize(backend.Window(), 1, 1);
        SDL_SetWindowMaximumSize(backend.Window(), 4096, 4096);
        SDL_SetWindowSize(backend.Window(), 1200, 900);
        platform::Surface frame(800, 600);
        backend.Present(frame);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { platform::SetPromptFont({}); }

    platform::Rect ButtonPlace(int index)
    {
        return platform::WindowPrompt(platform::GetPromptFont(), "Quorvin", Text, MessageButtons::YesNoCancel,
                                      platform::Surface(800, 600))
            .ButtonPlace(index);
    }
    static platform::Point Middle(const platform::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    void PushClickAt(platform::Point at)
    {
        const Uint32 id = SDL_GetWindowID(backend.Window());
        for (SDL_Event e : {Motion(at.x, at.y), Button(at.x, at.y, true), Button(at.x, at.y, false)}) {
            if (e.type == SDL_MOUSEMOTION)
                e.motion.windowID = id;
            else
                e.button.windowID = id;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    }

    static constexpr const char* Text = "Do you want to save changes?";
    platform::SdlBackend backend;
};

}  // namespace

TEST_F(WindowedPromptScaleTest, AClickWhereAButtonShowsAnswersWithIt)
{
    int w = 0, h = 0;
    SDL_GetWindowSize(backend.Window(), &w, &h);
    ASSERT_EQ(w, 1200) << "the window keeps the size it was given";
    // A click where Yes lies in the frame's own pixels lands elsewhere in the larger window and
    // answers nothing; the click where No shows answers No.
    const platform::Point no = Middle(ButtonPlace(1));
    const platform::Point shownNo = backend.FrameToWindow(no);
    ASSERT_NE(shownNo.x, no.x) << "the frame is not shown scaled";
    PushClickAt(Middle(ButtonPlace(0)));
    PushClickAt(shownNo);
    EXPECT_EQ(backend.ShowMessageBox("Quorvin", Text, MessageButtons::YesNoCancel), MessageResult::No);
}
