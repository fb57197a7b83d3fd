/*
 * Runs the level editor in a dummy-driver SDL window with the real backend, while message boxes
 * are answered from a scripted queue and error boxes are only recorded. Tests push mouse, key and
 * window events, normally through SDL's queue, and run frames of 20 ms of fake time so the editor
 * handles them. They then check LevelModified, the prompts asked, whether the application closed,
 * and which level files exist. The fixture installs the clock and backend in SetUp and takes them
 * down in TearDown, in the same order as the prompt tests.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Game.h"
#include "app/MainForm.h"
#include "editor/EditorPanel.h"
#include "editor/LevelEditor.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/SdlTestEvents.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlInput.h"
#include "playfield/Level.h"
#include "support/ScratchFolder.h"

using platform::MessageResult;
using namespace sdltest;

namespace {

// The real SDL backend, but the message boxes are answered from a list and nothing waits:
// the test moves the clock.
class ScriptedSdlBackend : public platform::SdlBackend {
public:
    // Records each prompt's text and returns the next scripted answer. With the queue empty it
    // answers Cancel, so an unscripted prompt leaves the window open.
    MessageResult ShowMessageBox(const std::string&, const std::string& text, platform::MessageButtons) override
    {
        prompts.push_back(text);
        if (answers.empty())
            return MessageResult::Cancel;
        const MessageResult answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Only recorded, so no error box is shown.
    void ShowErrorBox(const std::string&, const std::string& message) override { errors.push_back(message); }
    void WaitEvent(std::uint32_t) override {}

    // Consumed from the front, one for each prompt.
    std::deque<MessageResult> answers;
    std::vector<std::string> prompts, errors;
};

// The level editor in an SDL window of the dummy video driver: the real backend, the real
// panel drawn through the toolkit, events put into SDL's queue.
class EditorSdlWindowTest : public ::testing::Test {
protected:
    EditorSdlWindowTest()
    {
        UseDummyDrivers();
        std::filesystem::create_directories(folder / "Levels");
        std::filesystem::create_directories(folder / "Players");
    }
    void SetUp() override
    {
        platform::SetClock(&clock);
        backend = std::make_unique<ScriptedSdlBackend>();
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
    void TearDown() override
    {
        ShutdownGameObjects();
        platform::GetApplication().Reset();
        backend.reset();
        platform::SetBackend(nullptr);
        platform::SetClock(nullptr);
    }

    void Step() { platform::GetApplication().Step(); }
    void Frames(int n)
    {
        // Stops once the application has closed, so later frames of a test do nothing.
        for (int i = 0; i < n && !platform::GetApplication().Closed(); ++i) {
            clock.Advance(20);
            Step();
        }
    }
    void Push(SDL_Event e)
    {
        const Uint32 id = SDL_GetWindowID(backend->Window());
        switch (e.type) {
        case SDL_MOUSEMOTION: e.motion.windowID = id; break;
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: e.button.windowID = id; break;
        case SDL_WINDOWEVENT: e.window.windowID = id; break;
        default: break;
        }
        // Where SDL's queue cannot take every event, the event is handed straight to the platform
        // instead.
        if (!sdltest::QueueTakesEveryEvent()) {
            platform::DeliverEventForTests(e);
            return;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Motion, press and release at one point, then four frames so the click is handled before the
    // caller checks anything.
    void Click(int x, int y)
    {
        Push(Motion(x, y));
        Push(Button(x, y, true));
        Push(Button(x, y, false));
        Frames(4);
    }
    // Adds the editor panel's left to the control's left and uses the control's top as it stands.
    // The 10-pixel offset lands inside the control rather than on its corner.
    void ClickControl(const platform::Control& c) { Click(MainForm->oPnlEditor.left + c.left + 10, c.top + 10); }
    // The two frames let the scripted prompt be asked and its answer acted on.
    void RequestClose()
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        Push(e);
        Frames(2);
    }
    bool Closed() { return platform::GetApplication().Closed(); }
    bool LevelFileExists(const std::string& n) { return std::filesystem::exists(folder / "Levels" / ("level" + n + ".lvl")); }

    ScratchFolder folder;
    ScopedWorkingDirectory cwd{folder.Path()};
    platform::FakeClock clock;
    std::unique_ptr<ScriptedSdlBackend> backend;
};

}  // namespace

TEST_F(EditorSdlWindowTest, TheCloseButtonOfAnUnchangedLevelClosesAtOnce)
{
    RequestClose();
    EXPECT_TRUE(Closed());
    // An unchanged level closes without asking.
    EXPECT_TRUE(backend->prompts.empty());
}

TEST_F(EditorSdlWindowTest, TheCloseButtonAsksLikeQuitAfterALevelWideButton)
{
    // A pointer to the TMainForm button member, so one loop can click each level-wide button.
    struct Case {
        platform::Button TMainForm::*button;
        MessageResult answer;
    };
    // Only the last case answers No. After the window closes Frames does nothing, so any later
    // case could not run.
    for (const Case& c : std::vector<Case>{{&TMainForm::oCmdClear, MessageResult::Cancel},
                                           {&TMainForm::oCmdBorder, MessageResult::Cancel},
                                           {&TMainForm::Button1, MessageResult::Cancel},
                                           {&TMainForm::oCmdFillLevel, MessageResult::No}}) {
        const std::string what = (*MainForm.*c.button).caption;
        backend->prompts.clear();
        // One scripted answer for the one prompt expected from the close.
        backend->answers = {c.answer};
        ClickControl(*MainForm.*c.button);
        EXPECT_TRUE(LevelModified) << what;
        EXPECT_TRUE(MainForm->oCmdSave.enabled) << what;
        RequestClose();
        EXPECT_EQ(backend->prompts, std::vector<std::string>{"Do you want to save changes?"}) << what;
        EXPECT_EQ(Closed(), c.answer == MessageResult::No) << what;
        // No case answers Yes, so level1.lvl is never written.
        EXPECT_FALSE(LevelFileExists("1")) << what;
    }
}

TEST_F(EditorSdlWindowTest, YesInThePromptOfTheCloseButtonSavesAndCloses)
{
    // Button1 marks the level modified and, as the final check shows, puts WallAll at cell (30,
    // 30).
    ClickControl(MainForm->Button1);
    backend->answers = {MessageResult::Yes};
    RequestClose();
    EXPECT_EQ(backend->prompts.size(), 1u);
    EXPECT_TRUE(Closed());
    ASSERT_TRUE(LevelFileExists("1"));
    CLevel saved;
    // Reloads the saved file into a separate CLevel, so the check reads what the file holds, not
    // the editor's copy.
    ASSERT_TRUE(saved.LoadFromFile(folder / "Levels" / "level1.lvl"));
    EXPECT_EQ(saved.Ground[CellIndex(30, 30)], StoredFromGround(GroundCode::WallAll));
}

TEST_F(EditorSdlWindowTest, AClickThatClosesTheSpriteListPaintsNothing)
{
    // The first click opens the sprite list, and the click at (100, 100) only closes it.
    ClickControl(MainForm->oCboSprite);
    Click(100, 100);
    EXPECT_FALSE(LevelModified);
    // No repeated painting started either.
    EXPECT_EQ(PaintRepeat, 0);
    EXPECT_EQ(MainForm->oCboSprite.Text(), "Void");

    // With the list closed a click paints again.
    MainForm->oCboGround.SetItemIndex(11);  // "WallAll"
    Click(100, 100);
    EXPECT_TRUE(LevelModified);
    // Pixel (100, 100) falls in cell (3, 3).
    EXPECT_EQ(LevelEditor->GetGround(3, 3), GroundCode::WallAll);
}

TEST_F(EditorSdlWindowTest, TypingIntoTheEnergyDropBoxStoresTheValue)
{
    const platform::EditBox& box = MainForm->oTxtEnergyDrop;
    // Clicking 6 pixels from the box's right edge places the caret after the existing "10".
    Click(MainForm->oPnlEditor.left + box.left + box.width - 6, box.top + 10);
    // The letter is dropped and the digits go in after "10", giving "1050".
    for (char c : std::string("5a0"))
        TapCharacter([this](const SDL_Event& e) { Push(e); }, c);
    Frames(20);
    EXPECT_EQ(box.Text(), "1050");
    EXPECT_EQ(LevelEditor->GetEnergyDrop(), 1050);
    EXPECT_TRUE(LevelModified);
}

TEST_F(EditorSdlWindowTest, ReturnOnTheFocusedTestPlayButtonWorksAgainAfterThePlay)
{
    // A click gives Pick the focus (a second one turns pick mode off), and Tab takes it on to
    // Test Play. Each Return is let go during the play, where the panel is hidden.
    ClickControl(MainForm->oCmdPick);
    ClickControl(MainForm->oCmdPick);
    Push(Key(SDL_SCANCODE_TAB, true));
    Push(Key(SDL_SCANCODE_TAB, false));
    Frames(4);
    // Two rounds show that Return on the focused Test Play button still starts a play after the
    // first play has ended.
    for (int play = 1; play <= 2; ++play) {
        Push(Key(SDL_SCANCODE_RETURN, true));
        Frames(4);
        ASSERT_EQ(Game->State, gsPlay) << "play " << play;
        // Released only during the play, while the panel is hidden.
        Push(Key(SDL_SCANCODE_RETURN, false));
        Frames(30);
        // Esc ends the test play and the editor comes back.
        Push(Key(SDL_SCANCODE_ESCAPE, true));
        Push(Key(SDL_SCANCODE_ESCAPE, false));
        Frames(30);
        ASSERT_EQ(Game->State, gsEditor) << "play " << play;
        EXPECT_TRUE(MainForm->oPnlEditor.visible);
    }
}
