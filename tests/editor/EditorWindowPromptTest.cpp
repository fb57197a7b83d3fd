#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowPrompt.h"

using platform::Event;
using platform::MessageButtons;
using platform::MessageResult;
using platform::Surface;

// Where the system's message box cannot show, the editor's prompts and the error box show
// inside the window, answered there by keys and clicks.
namespace {

constexpr const char* SavePrompt = "Do you want to save changes?";

// The prompt as it lies over a window of that size, for the places of its buttons.
platform::WindowPrompt PromptOver(int width, int height, const std::string& text,
                                  MessageButtons buttons = MessageButtons::YesNoCancel)
{
    return platform::WindowPrompt(platform::GetPromptFont(), "Quorvin", text, buttons, Surface(width, height));
}

void PushClick(platform::HeadlessBackend& backend, const platform::Rect& r)
{
    for (bool down : {true, false}) {
        Event e{Event::Type::MouseButton};
        e.down = down;
        e.x = (r.left + r.right) / 2;
        e.y = (r.top + r.bottom) / 2;
        backend.Push(e);
    }
}

bool Closed() { return platform::GetApplication().Closed(); }

}  // namespace

TEST(EditorWindowPrompt, TheCloseButtonsPromptIsAnsweredInTheWindow)
{
    struct Case {
        const char* what;
        std::vector<int> keys;  // tapped after the close button
        int clickButton;        // -1: none
        bool closeAgain;        // the close button once more, during the prompt
        bool closed, saved;
    };
    using platform::VK_ESCAPE, platform::VK_RETURN, platform::VK_RIGHT, platform::VK_TAB;
    const Case cases[] = {
        {"Return: Yes", {VK_RETURN}, -1, false, true, true},
        {"Right, Return: No", {VK_RIGHT, VK_RETURN}, -1, false, true, false},
        {"Tab twice, Return: Cancel", {VK_TAB, VK_TAB, VK_RETURN}, -1, false, false, false},
        {"Esc: Cancel", {VK_ESCAPE}, -1, false, false, false},
        {"a click on No", {}, 1, false, true, false},
        {"a click on Yes", {}, 0, false, true, true},
        {"the close button again: Cancel", {}, -1, true, false, false},
        {"no answer at all", {}, -1, false, false, false},
    };
    for (const Case& c : cases) {
        TestWorld world{true};
        world.StartUp();
        world.Frames(26);
        MainForm->oCmdClear.UserClick();
        world.backend.failSystemBox = true;
        world.backend.PushClose();
        for (int key : c.keys)
            world.backend.PushKey(key);
        if (c.clickButton >= 0)
            PushClick(world.backend, PromptOver(792, 573, SavePrompt).ButtonPlace(c.clickButton));
        if (c.closeAgain)
            world.backend.PushClose();
        world.Step();
        EXPECT_EQ(world.backend.messageBoxes, std::vector<std::string>{SavePrompt}) << c.what;
        ASSERT_EQ(world.backend.promptPictures.size(), 1u) << c.what;
        EXPECT_EQ(Closed(), c.closed) << c.what;
        EXPECT_EQ(std::filesystem::exists(world.Dir() / "Levels" / "level1.lvl"), c.saved) << c.what;
        if (!c.closed) {
            // The editor goes on as after a cancelled box: frames run, the edits stay unsaved.
            EXPECT_TRUE(LevelModified) << c.what;
            const int presents = world.backend.presentCount;
            world.Frames(3);
            EXPECT_EQ(world.backend.presentCount, presents + 3) << c.what;
        }
    }
}

TEST(EditorWindowPrompt, ThePromptLiesOverTheWholeEditorWindow)
{
    TestWorld world{true};
    world.StartUp();
    world.Frames(26);
    MainForm->oCmdClear.UserClick();
    world.Frames(2);
    const Surface frame = world.backend.shown;
    ASSERT_EQ(frame.Width(), 576);
    world.backend.failSystemBox = true;
    world.backend.PushClose();
    world.backend.PushKey(platform::VK_RIGHT);
    world.backend.PushKey(platform::VK_ESCAPE);
    world.Step();

    // A picture when it opened and one after each event: the chosen button moved with Right.
    ASSERT_EQ(world.backend.promptPictures.size(), 1u);
    const std::vector<Surface>& pictures = world.backend.promptPictures[0];
    ASSERT_EQ(pictures.size(), 4u);
    const Surface& first = pictures[0];
    ASSERT_EQ(first.Width(), 792);
    ASSERT_EQ(first.Height(), 573);
    const platform::WindowPrompt layout = PromptOver(792, 573, SavePrompt);
    const platform::Rect box = layout.Box();
    EXPECT_LT(box.left, 576);
    EXPECT_GT(box.right, 576);
    // Beside the box: the last frame dimmed on the left, the panel's place on the right.
    int differing = 0;
    for (int y = 0; y < 573; y += 7)
        for (int x = 0; x < 792; x += 5) {
            if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
                continue;
            const platform::Pixel behind = x < 576 ? frame.GetPixel(x, y) : 0;
            differing += first.GetPixel(x, y) != static_cast<platform::Pixel>((behind >> 1) & 0x7BEF);
        }
    EXPECT_EQ(differing, 0);
    const platform::Rect yes = layout.ButtonPlace(0), no = layout.ButtonPlace(1);
    EXPECT_NE(first.GetPixel(yes.left, yes.top), first.GetPixel(no.left, no.top));
    EXPECT_EQ(pictures[1].GetPixel(no.left, no.top), first.GetPixel(yes.left, yes.top));
    EXPECT_FALSE(Closed());
}

TEST(EditorWindowPrompt, TestPlaysPromptAndTheCloseButtonDuringThePlay)
{
    TestWorld world{true};
    world.StartUp();
    world.Frames(26);
    MainForm->oCmdClear.UserClick();
    world.backend.failSystemBox = true;
    // No: the play starts on the level as saved, which is none.
    world.backend.PushKey(platform::VK_RIGHT);
    world.backend.PushKey(platform::VK_RETURN);
    MainForm->oCmdTestPlay.UserClick();
    ASSERT_EQ(world.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(world.backend.messageBoxes[0],
              "Unsaved changes will be destroyed when level is played!\r\nDo you want to save changes?");
    EXPECT_EQ(world.backend.promptPictures[0].front().Width(), 792);
    world.Frames(30);
    ASSERT_EQ(Game->State, gsPlay);
    EXPECT_FALSE(std::filesystem::exists(world.Dir() / "Levels" / "level1.lvl"));
    ASSERT_TRUE(world.backend.fullScreen);
    ASSERT_TRUE(world.backend.relativeMouse);
    ASSERT_FALSE(world.backend.cursorVisible);

    // In full screen the prompt lies over the frame, the pointer shown and free; afterwards it
    // is held and hidden again for the play.
    world.backend.PushClose();
    world.backend.PushKey(platform::VK_ESCAPE);
    world.Step();
    ASSERT_EQ(world.backend.promptPictures.size(), 2u);
    EXPECT_EQ(world.backend.promptPictures[1].front().Width(), 800);
    EXPECT_EQ(world.backend.promptPictures[1].front().Height(), 600);
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(world.backend.relativeMouse);
    EXPECT_FALSE(world.backend.cursorVisible);
    world.Frames(3);
    EXPECT_EQ(Game->State, gsPlay);
}

TEST(EditorWindowPrompt, AnErrorBoxAtStartUpShowsInTheWindowAndTheEditorRunsOn)
{
    // The level the editor starts on is a folder: its error box shows in the window during the
    // start-up; closed without an answer it is OK, and the editor runs on.
    TestWorld world{true};
    std::filesystem::create_directory(world.Dir() / "Levels" / "level1.lvl");
    world.backend.failSystemBox = true;
    testing::internal::CaptureStderr();
    world.StartUp();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Quorvin: Cannot open file Levels/level1.lvl.\n");
    EXPECT_EQ(world.backend.errorBoxes, std::vector<std::string>{"Cannot open file Levels/level1.lvl."});
    ASSERT_EQ(world.backend.promptPictures.size(), 1u);
    EXPECT_EQ(world.backend.promptPictures[0].front().Width(), 792);
    world.Frames(26);
    ASSERT_EQ(Game->State, gsEditor);
    const int presents = world.backend.presentCount;
    world.Frames(3);
    EXPECT_EQ(world.backend.presentCount, presents + 3);
    EXPECT_EQ(world.backend.shown.Width(), 576);
}

TEST(EditorWindowPrompt, TheErrorBoxIsAnsweredByReturnEscOrAClick)
{
    const std::string message = "Cannot open file Levels/level9.lvl.";
    for (int how = 0; how < 3; ++how) {
        TestWorld world{true};
        world.StartUp();
        world.Frames(26);
        world.backend.failSystemBox = true;
        if (how == 0)
            world.backend.PushKey(platform::VK_RETURN);
        else if (how == 1)
            world.backend.PushKey(platform::VK_ESCAPE);
        else
            PushClick(world.backend, PromptOver(792, 573, message, MessageButtons::Ok).ButtonPlace(0));
        world.backend.PushKey(platform::VK_SPACE);  // left for the editor once the box is answered
        MainForm->oTxtLevel.UserEdit("9");
        std::filesystem::create_directory(world.Dir() / "Levels" / "level9.lvl");
        testing::internal::CaptureStderr();
        MainForm->oCmdLoad.UserClick();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Quorvin: " + message + "\n") << how;
        EXPECT_EQ(world.backend.errorBoxes, std::vector<std::string>{message}) << how;
        ASSERT_EQ(world.backend.promptPictures.size(), 1u) << how;
        // The box takes the events up to its answer: a key's release is left for the window.
        EXPECT_EQ(world.backend.events.size(), how == 2 ? 2u : 3u) << how;
        world.Frames(3);
        EXPECT_EQ(world.backend.shown.Width(), 576) << how;
    }
}
