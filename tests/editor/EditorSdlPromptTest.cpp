/*
 * Drives the level editor through the real SDL backend on the dummy video driver, with the system
 * message box turned off, so the save prompt and the error box show inside the window and are
 * answered there. Each test makes an unsaved edit, pushes a window-close event, and then queues
 * the keys or clicks that answer before running any frames, because the prompt's own loop reads
 * them from SDL's queue. The fixture installs a fake clock and the backend globally in SetUp and
 * removes them in TearDown. Results are read from whether the application closed and whether
 * Levels/level1.lvl was written.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "core/Game.h"
#include "app/MainForm.h"
#include "editor/EditorPanel.h"
#include "editor/LevelEditor.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/GameError.h"
#include "platform/SdlTestEvents.h"
#include "platform/WindowPrompt.h"
#include "platform/sdl/SdlBackend.h"
#include "support/ScratchFolder.h"

using platform::MessageButtons;
using namespace sdltest;

namespace {

// The exact text of the editor's save prompt, so ButtonOfPrompt lays out the same box the editor
// shows and finds the same button places.
constexpr const char* SavePrompt = "Do you want to save changes?";

// The real SDL backend on the dummy video driver, whose system box is left out as on a desktop
// where it cannot show: the prompts run their own loop over SDL's queue in the window.
class NoWaitSdlBackend : public platform::SdlBackend {
public:
    // Does nothing, so no step or prompt loop blocks waiting for events; time moves only when the
    // test advances the fake clock.
    void WaitEvent(std::uint32_t) override {}
};

class EditorSdlPromptTest : public ::testing::Test {
protected:
    // Runs before SetUp, so the dummy drivers are chosen before any backend is made. The member
    // initializers have already made the scratch folder the working directory, so the two folders
    // are made there.
    EditorSdlPromptTest()
    {
        UseDummyDrivers();
        std::filesystem::create_directories(folder / "Levels");
        std::filesystem::create_directories(folder / "Players");
    }
    // Order matters: the clock and backend must be installed before the application is reset and
    // the main form made. The first step at 100 ms and 30 frames of 20 ms (600 ms more) bring the
    // game to the editor state; a failed ASSERT here stops the test.
    void SetUp() override
    {
        platform::SetClock(&clock);
        backend = std::make_unique<NoWaitSdlBackend>();
        // With the system box off, every prompt takes the in-window path these tests exercise.
        backend->systemBoxes = false;
        platform::SetBackend(backend.get());
        platform::Application& app = platform::GetApplication();
        app.Reset();
        app.title = "Quorvin";
        CreateMainForm();
        EditorActive = true;
        clock.Advance(100);
        Step();
        Frames(30);
        ASSERT_EQ(Game->State, gsEditor);
    }
    // Game objects are shut down while the backend is still installed, then the backend is
    // destroyed and the global pointers are cleared.
    void TearDown() override
    {
        ShutdownGameObjects();
        platform::GetApplication().Reset();
        backend.reset();
        platform::SetBackend(nullptr);
        platform::SetClock(nullptr);
    }

    void Step() { platform::GetApplication().Step(); }
    // Each frame is 20 ms of fake time, so Frames(2) runs 40 ms. The loop stops as soon as the
    // application closes, so no step runs after a close.
    void Frames(int n)
    {
        for (int i = 0; i < n && !Closed(); ++i) {
            clock.Advance(20);
            Step();
        }
    }
    // Stamps the window's ID on the event kinds that carry one, so they are routed to the editor's
    // window. Other kinds pass unchanged. A failed ASSERT only returns from this helper.
    void Push(SDL_Event e)
    {
        const Uint32 id = SDL_GetWindowID(backend->Window());
        switch (e.type) {
        case SDL_MOUSEMOTION: e.motion.windowID = id; break;
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: e.button.windowID = id; break;
        case SDL_WINDOWEVENT: e.window.windowID = id; break;
        case SDL_KEYDOWN: case SDL_KEYUP: e.key.windowID = id; break;
        default: break;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Tap(SDL_Scancode code) { TapKey([this](const SDL_Event& e) { Push(e); }, code); }
    // The same event the window's close button sends.
    void PushClose()
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        Push(e);
    }
    // A click in the middle of r, given in the frame's pixels: the window shows the frame
    // scaled in full screen.
    void PushClick(const platform::Rect& r)
    {
        // The midpoint uses integer halves, then is mapped from frame pixels to window pixels
        // because the window shows the frame scaled.
        const platform::Point at = backend->FrameToWindow({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        PushClickAt(at.x, at.y);
    }
    void PushClickAt(int x, int y)
    {
        // The motion goes first, so the pointer is over the spot when the button goes down and up
        // there.
        Push(Motion(x, y));
        Push(Button(x, y, true));
        Push(Button(x, y, false));
    }
    // An edit the panel counts as unsaved.
    void MakeUnsavedEdit()
    {
        // Button1 changes the level, and the ASSERT makes sure the close will prompt.
        MainForm->Button1.UserClick();
        ASSERT_TRUE(LevelModified);
    }
    // Lays the same prompt over a blank surface of the given size and returns the rectangle of
    // button index (0 for Yes, 1 for No in these tests). Width and height must match what the
    // prompt really covers: 792 x 573 over the editor window, or 800 x 600 over the full-screen
    // frame.
    platform::Rect ButtonOfPrompt(int index, int width, int height, const std::string& text,
                                  MessageButtons buttons = MessageButtons::YesNoCancel)
    {
        return platform::WindowPrompt(platform::GetPromptFont(), "Quorvin", text, buttons,
                                      platform::Surface(width, height))
            .ButtonPlace(index);
    }
    bool Closed() { return platform::GetApplication().Closed(); }
    bool LevelFileExists() { return std::filesystem::exists(folder / "Levels" / "level1.lvl"); }

    // The declaration order matters: the folder exists before the working directory moves into it,
    // and on destruction the directory is restored before the folder goes.
    ScratchFolder folder;
    ScopedWorkingDirectory cwd{folder.Path()};
    platform::FakeClock clock;
    std::unique_ptr<NoWaitSdlBackend> backend;
};

}  // namespace

TEST_F(EditorSdlPromptTest, NoOfTheCloseButtonsPromptClosesWithoutSaving)
{
    MakeUnsavedEdit();
    PushClose();
    // Right moves the chosen button from Yes to No, so Return answers No: the window closes
    // without saving.
    Tap(SDL_SCANCODE_RIGHT);
    Tap(SDL_SCANCODE_RETURN);
    Frames(2);
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(LevelFileExists());
}

TEST_F(EditorSdlPromptTest, ReturnOfTheCloseButtonsPromptSavesAndCloses)
{
    MakeUnsavedEdit();
    PushClose();
    // Yes is chosen when the prompt opens, so Return alone saves level1.lvl and closes.
    Tap(SDL_SCANCODE_RETURN);
    Frames(2);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(LevelFileExists());
}

TEST_F(EditorSdlPromptTest, EscOrTheCloseButtonAgainCancelsAndTheEditorGoesOn)
{
    MakeUnsavedEdit();
    PushClose();
    // The repeats of a Return held from before are no answer.
    SDL_Event held = Key(SDL_SCANCODE_RETURN, true);
    held.key.repeat = 1;
    Push(held);
    Push(held);
    // Esc answers Cancel, so the application stays open.
    Tap(SDL_SCANCODE_ESCAPE);
    Frames(2);
    EXPECT_FALSE(Closed());
    // The first close opens a new prompt, and the second close cancels it, so again nothing
    // closes.
    PushClose();
    PushClose();
    Frames(2);
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(LevelModified);
    EXPECT_FALSE(LevelFileExists());
    EXPECT_EQ(Game->State, gsEditor);
}

TEST_F(EditorSdlPromptTest, AClickOnNoInTheWindowAnswersTheQuitPrompt)
{
    MakeUnsavedEdit();
    PushClose();
    // Index 1 is No, in a box laid out over the 792 x 573 editor window.
    PushClick(ButtonOfPrompt(1, 792, 573, SavePrompt));
    Frames(2);
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(LevelFileExists());
}

TEST_F(EditorSdlPromptTest, TheErrorBoxShowsInTheWindowAndReturnAnswersIt)
{
    // Queued before the box opens, so its loop finds the Return first.
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_SPACE);
    // ShowException also writes the title, the message and a closing period to stderr.
    testing::internal::CaptureStderr();
    platform::GetApplication().ShowException(EGameError("Cannot open file Levels/level9.lvl"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Quorvin: Cannot open file Levels/level9.lvl.\n");
    // The box took the Return; the rest is left for the window.
    SDL_Event e;
    int left = 0;
    // Drains SDL's queue and counts the key events the box did not take.
    while (SDL_PollEvent(&e))
        left += e.type == SDL_KEYUP || e.type == SDL_KEYDOWN;
    EXPECT_EQ(left, 3);
    Frames(3);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(Game->State, gsEditor);
}

TEST_F(EditorSdlPromptTest, InFullScreenTestPlayThePromptAnswersAndThePointerStaysAsItWas)
{
    MainForm->oCmdTestPlay.UserClick();
    Frames(30);
    ASSERT_EQ(Game->State, gsPlay);
    // Relative mode and cursor visibility as the play set them, compared after the prompt is
    // cancelled.
    const SDL_bool relative = SDL_GetRelativeMouseMode();
    const int cursor = SDL_ShowCursor(SDL_QUERY);
    LevelModified = true;
    PushClose();
    Tap(SDL_SCANCODE_ESCAPE);
    Frames(2);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(Game->State, gsPlay);
    EXPECT_EQ(SDL_GetRelativeMouseMode(), relative);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), cursor);

    // The box lies over the 800 x 600 frame, shown larger on the screen: a click where its No
    // shows answers No. A click where Yes lies in the frame's own pixels lands elsewhere on the
    // screen's box, and answers nothing.
    int w = 0, h = 0;
    SDL_GetWindowSize(backend->Window(), &w, &h);
    ASSERT_NE(w, 800) << "the screen shows the frame at its own size";
    // Yes in the frame's own 800 x 600 pixels, deliberately not mapped to the window.
    const platform::Rect yes = ButtonOfPrompt(0, 800, 600, SavePrompt);
    PushClose();
    // Unmapped coordinates fall outside the Yes button on the scaled screen, so this click answers
    // nothing. The mapped No click on the next line answers the prompt.
    PushClickAt((yes.left + yes.right) / 2, (yes.top + yes.bottom) / 2);
    PushClick(ButtonOfPrompt(1, 800, 600, SavePrompt));
    Frames(2);
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(LevelFileExists());
}
