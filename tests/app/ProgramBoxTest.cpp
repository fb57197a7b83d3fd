// A box before the program has a window (no place for the player's data, on a desktop where
// SDL's box cannot show): drawn in a window of its own in the game's font, and answered there.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/MainForm.h"
#include "platform/SdlTestEvents.h"
#include "platform/WindowPrompt.h"
#include "platform/sdl/SdlBackend.h"

using namespace sdltest;

TEST(ProgramBox, ABoxBeforeTheWindowShowsInAWindowOfItsOwnAndIsAnswered)
{
    UseDummyDrivers();
    UseEmbeddedPromptFont();
    ASSERT_TRUE(platform::GetPromptFont().Usable());
    platform::SdlBackend backend;
    backend.systemBoxes = false;
    backend.showsOnBlindVideo = true;
    ASSERT_EQ(backend.Window(), nullptr);
    // Return presses the chosen button, Yes; a box that could not show would answer Cancel.
    SDL_Event down = Key(SDL_SCANCODE_RETURN, true);
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    EXPECT_EQ(backend.ShowMessageBox("Quorvin", "Cannot create folder", platform::MessageButtons::YesNoCancel),
              platform::MessageResult::Yes);
    EXPECT_EQ(backend.Window(), nullptr) << "the box's window goes with it";
    platform::SetPromptFont({});
}

TEST(ProgramBox, ABoxBeforeTheWindowOnAVideoThatShowsNothingIsClosedUnanswered)
{
    // Nobody could see or answer it: the program goes on to its end, as after the close button.
    UseDummyDrivers();
    UseEmbeddedPromptFont();
    platform::SdlBackend backend;
    backend.systemBoxes = false;
    EXPECT_EQ(backend.ShowMessageBox("Quorvin", "Cannot create folder", platform::MessageButtons::YesNoCancel),
              platform::MessageResult::Cancel);
    EXPECT_EQ(backend.Window(), nullptr);
    platform::SetPromptFont({});
}
