/*
 * Tests the editor's test-play. Its button leaves the editor window for a full-screen play of the
 * level file, and Esc or the game-over menu's QUIT brings the editor back. SetUp writes level 1 to
 * disk with a wall and a ball start, loads it into the editor, and places the window at (120, 80);
 * ExpectEditorWindow checks that every part of the editor window is restored, that position
 * included. Prompt answers queued in backend.answers are used in order by the message boxes, and
 * messageBoxes records each prompt's text. PaintEdit makes an unsaved edit, so the save prompts
 * come into play.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "platform/Panel.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"

using platform::MessageResult;

namespace {

// The exact prompt texts, compared with what the backend recorded.
constexpr const char* TestPlayPrompt =
    "Unsaved changes will be destroyed when level is played!\r\nDo you want to save changes?";
constexpr const char* SavePrompt = "Do you want to save changes?";

class TestPlayTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Level 1 on disk: a wall at (3, 3) and the ball starting at (20, 20).
        CLevel level;
        // The level file holds stored codes, so the ground code is converted with
        // StoredFromGround. The board compares GroundCode values directly.
        level.Ground[CellIndex(3, 3)] = StoredFromGround(GroundCode::WallAll);
        level.Objects[0] = Object(ObjectKind::BallStart, 20, 20);
        WriteLevel("1", level);
        Form().oCmdLoad.UserClick();
        // This position is the one the editor must return to after each play.
        platform::SetWindowPosition(120, 80);
    }

    // An unsaved edit made with the mouse: "SpeedUp" painted on cell (15, 15) of the level.
    void PaintEdit()
    {
        Form().oCboGround.SetItemIndex(14);
        Form().oCboSprite.SetItemIndex(0);
        // Cell 15 starts at pixel 15 * 32 = 480 of the level. The view offset turns that into a
        // window coordinate, and +1 lands inside the cell; with ViewLeft 344 that is x = 480 - 344
        // + 1 = 137.
        Click(mbLeft, 15 * 32 - Board().ViewLeft + 1, 15 * 32 - Board().ViewTop + 1);
        ASSERT_TRUE(LevelModified);
    }
    void TestPlay()
    {
        Form().oCmdTestPlay.UserClick();
        // 27 frames cover the pause of the state change, so play frames have run when this
        // returns.
        w.Frames(27);  // the pause of the change of state, then play frames
    }
    void PressEsc()
    {
        w.backend.PushKey(platform::VK_ESCAPE);
        w.Frame();
    }
    bool Edited(const CBoard& board) { return board.Ground[CellIndex(15, 15)] == GroundCode::SpeedUp; }

    // Checks everything the return must restore: the editor state and silence, the dialog border,
    // the visible panel, a windowed 576x573 frame with vertical sync, a free visible cursor, a
    // running timer, and the window at (120, 80).
    void ExpectEditorWindow()
    {
        EXPECT_TRUE(EditorActive);
        EXPECT_EQ(Game->State, gsEditor);
        EXPECT_TRUE(Game->Silent);
        EXPECT_EQ(w.backend.border, platform::BorderStyle::Dialog);
        EXPECT_TRUE(Form().PanelVisible);
        EXPECT_TRUE(Form().oPnlEditor.visible);
        EXPECT_FALSE(Form().zoDxDraw.fullScreen);
        EXPECT_TRUE(Form().zoDxDraw.waitVBlank);
        EXPECT_FALSE(w.backend.fullScreen);
        EXPECT_FALSE(w.backend.relativeMouse);
        EXPECT_TRUE(w.backend.cursorVisible);
        EXPECT_EQ(Form().zoDxDraw.Width(), 576);
        EXPECT_EQ(Form().zoDxDraw.Height(), 573);
        // Either timer counts, since the editor may still be in its mode-shift pause.
        EXPECT_TRUE(MainForm->zoFrameTimer.Enabled() || MainForm->zoModeShift.Enabled());
        int left = 0, top = 0;
        platform::GetWindowPosition(left, top);
        EXPECT_EQ(left, 120);
        EXPECT_EQ(top, 80);
    }
};

}  // namespace

TEST_F(TestPlayTest, PlaysTheSavedFileFullScreenAndEscBringsTheEditorBack)
{
    Form().oCmdTestPlay.UserClick();
    // Nothing is modified, so no prompt is shown before the play.
    EXPECT_TRUE(w.backend.messageBoxes.empty());
    EXPECT_FALSE(EditorActive);
    EXPECT_TRUE(Game->TestPlay);
    EXPECT_FALSE(Game->Silent);
    EXPECT_EQ(Game->State, gsPlay);
    EXPECT_EQ(Game->LevelFile, "level1.lvl");
    // The editor's position is saved before the window goes full screen.
    EXPECT_EQ(EditorWindowLeft, 120);
    EXPECT_EQ(EditorWindowTop, 80);
    EXPECT_EQ(w.backend.border, platform::BorderStyle::None);
    EXPECT_FALSE(Form().PanelVisible);
    EXPECT_FALSE(Form().oPnlEditor.visible);
    EXPECT_TRUE(w.backend.fullScreen);
    EXPECT_TRUE(Form().zoDxDraw.waitVBlank);
    EXPECT_FALSE(w.backend.cursorVisible);
    EXPECT_EQ(Board().Ground[CellIndex(3, 3)], GroundCode::WallAll);
    EXPECT_TRUE(Board().LevelLoaded);

    w.Frames(27);
    EXPECT_EQ(w.Screen().Width(), 800);
    EXPECT_EQ(Game->State, gsPlay);
    CBoard* play = Game->Board;
    // The full-screen window sits elsewhere while the play runs.
    platform::SetWindowPosition(0, 0);

    PressEsc();
    ExpectEditorWindow();
    // The play board is killed and the editor gets a new board, with the level reloaded from disk.
    EXPECT_FALSE(play->Alive);
    EXPECT_NE(Game->Board, play);
    EXPECT_EQ(Board().Ground[CellIndex(3, 3)], GroundCode::WallAll);
    EXPECT_EQ(Board().ViewLeft, 344);
    EXPECT_EQ(Board().ViewTop, 354);
    EXPECT_FALSE(LevelModified);
    EXPECT_TRUE(w.backend.messageBoxes.empty());

    // The editor's frames come after the pause and a second test play runs as the first.
    w.Frames(27);
    EXPECT_EQ(w.Screen().Width(), 576);
    TestPlay();
    EXPECT_EQ(Game->State, gsPlay);
    PressEsc();
    ExpectEditorWindow();
}

TEST_F(TestPlayTest, UnsavedEditsAnsweredNoArePlayedWithoutAndAskedForAgainOnTheWayBack)
{
    PaintEdit();
    // No to the test-play prompt plays the file without the edit. Yes to the save prompt on the
    // way back writes the edit to disk.
    w.backend.answers = {MessageResult::No, MessageResult::Yes};
    TestPlay();
    EXPECT_EQ(w.backend.messageBoxes, std::vector<std::string>{TestPlayPrompt});
    EXPECT_EQ(Game->State, gsPlay);
    // The play board comes from the file, which lacks the edit, while the editor's level in memory
    // still holds it.
    EXPECT_FALSE(Edited(Board()));
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(Level().Ground[CellIndex(15, 15)], StoredFromGround(GroundCode::SpeedUp));

    PressEsc();
    EXPECT_EQ(w.backend.messageBoxes, (std::vector<std::string>{TestPlayPrompt, SavePrompt}));
    ExpectEditorWindow();
    EXPECT_TRUE(Edited(Board()));
    // ReadLevel reads the file on disk, so this proves that the Yes saved the edit.
    EXPECT_EQ(ReadLevel("1").Ground[CellIndex(15, 15)], StoredFromGround(GroundCode::SpeedUp));
    EXPECT_FALSE(LevelModified);
}

TEST_F(TestPlayTest, EachSavePromptSitsOverTheEditorsFrameWithItsPanel)
{
    PaintEdit();
    w.backend.answers = {MessageResult::No, MessageResult::Yes};
    TestPlay();
    ASSERT_EQ(w.Screen().Width(), 800);
    PressEsc();
    ASSERT_EQ(w.backend.messageBoxes, (std::vector<std::string>{TestPlayPrompt, SavePrompt}));
    // Both prompts, the one before the play and the one on the way back, are drawn over the
    // editor-sized frame with the panel shown.
    for (const auto& behind : w.backend.behindMessageBoxes) {
        EXPECT_EQ(behind.frame.Width(), 576);
        EXPECT_EQ(behind.frame.Height(), 573);
        EXPECT_TRUE(behind.panel);
    }
    // On the way back the editor's board is a new one, with no level until the Load: its view is
    // plain black, whatever the play showed last.
    const platform::Surface& back = w.backend.behindMessageBoxes[1].frame;
    bool black = true;
    for (int y = 0; y < back.Height() && black; ++y)
        for (int x = 0; x < back.Width() && black; ++x)
            black = back.GetPixel(x, y) == 0;
    EXPECT_TRUE(black);
}

TEST_F(TestPlayTest, YesSavesTheEditsBeforeThePlay)
{
    PaintEdit();
    // Yes saves before the play, so the play board has the edit. With nothing modified, the return
    // asks nothing and only one prompt is ever shown.
    w.backend.answers = {MessageResult::Yes};
    TestPlay();
    EXPECT_TRUE(Edited(Board()));
    EXPECT_FALSE(LevelModified);
    PressEsc();
    EXPECT_EQ(w.backend.messageBoxes.size(), 1u);
    EXPECT_TRUE(Edited(Board()));
}

TEST_F(TestPlayTest, CancelOrAFailedSaveLeavesTheEditorAsItWas)
{
    PaintEdit();
    w.backend.answers = {MessageResult::Cancel};
    Form().oCmdTestPlay.UserClick();
    EXPECT_EQ(Game->State, gsEditor);
    EXPECT_FALSE(Game->TestPlay);
    ExpectEditorWindow();

    // Without the Levels folder the save cannot create its file, so Yes ends in an error box and
    // no play.
    std::filesystem::remove_all(w.Dir() / "Levels");
    w.backend.answers = {MessageResult::Yes};
    Form().oCmdTestPlay.UserClick();
    ASSERT_EQ(w.backend.errorBoxes.size(), 1u);
    // rfind with position 0 checks that the message starts with this prefix.
    EXPECT_EQ(w.backend.errorBoxes[0].rfind("Cannot create file ", 0), 0u);
    EXPECT_EQ(Game->State, gsEditor);
    ExpectEditorWindow();
    EXPECT_TRUE(LevelModified);
}

TEST_F(TestPlayTest, PickModeIsTurnedOffByTestPlay)
{
    Form().oCmdPick.UserClick();
    Click(mbLeft, 100, 100);
    // Kept so the test can show that the return does not change the picked value.
    const std::int32_t pickX = PickX;
    w.backend.answers = {MessageResult::Yes};  // the pick repainted the cell: an unsaved edit
    TestPlay();
    EXPECT_FALSE(PickMode);
    EXPECT_FALSE(Form().oCmdPick.bold);
    PressEsc();
    EXPECT_FALSE(PickMode);
    EXPECT_EQ(PickX, pickX);
}

TEST_F(TestPlayTest, EscReturnsAlsoAfterTheGoal)
{
    TestPlay();
    // Unlike the in-game board, where Esc after the goal opens no menu, Esc during a test play
    // still returns to the editor.
    Board().Ball->GoalReached = true;
    PressEsc();
    ExpectEditorWindow();
}

TEST_F(TestPlayTest, TheGameOverMenuRestartsTheFileOrQuitsToTheEditor)
{
    TestPlay();
    CBoard* first = Game->Board;
    first->ShowGameOverMenu();
    w.Frames(3);
    // RESTART is the first item, so Return picks it and builds a new board from the same file,
    // still as a test play.
    w.backend.PushKey(platform::VK_RETURN);  // "RESTART"
    w.Frames(3);
    ASSERT_EQ(Game->State, gsPlay);
    ASSERT_NE(Game->Board, first);
    EXPECT_EQ(Board().Ground[CellIndex(3, 3)], GroundCode::WallAll);
    EXPECT_TRUE(Game->TestPlay);

    w.Frames(27);
    Board().ShowGameOverMenu();
    w.Frames(3);
    // Down moves to QUIT, which returns to the editor instead of the main menu.
    w.backend.PushKey(platform::VK_DOWN);
    w.Frame();
    w.backend.PushKey(platform::VK_RETURN);  // "QUIT"
    w.Frames(2);
    ExpectEditorWindow();
    EXPECT_TRUE(Board().LevelLoaded);
}

TEST_F(TestPlayTest, ALevelNeverSavedPlaysAnEmptyBoard)
{
    // Level 42 has no file, so the play board stays unloaded, while the editor's board on return
    // is loaded.
    Form().oTxtLevel.UserEdit("42");
    Form().oCmdLoad.UserClick();
    TestPlay();
    EXPECT_EQ(Game->State, gsPlay);
    EXPECT_EQ(Game->LevelFile, "level42.lvl");
    EXPECT_FALSE(Board().LevelLoaded);
    w.Frames(10);
    PressEsc();
    ExpectEditorWindow();
    EXPECT_TRUE(Board().LevelLoaded);
}

TEST_F(TestPlayTest, CancelOnTheWayBackLeavesAnEmptyBoardThatNothingPaints)
{
    PaintEdit();
    // Cancel at the save prompt on the way back leaves the new editor board without a level while
    // the edits stay in memory.
    w.backend.answers = {MessageResult::No, MessageResult::Cancel};
    TestPlay();
    PressEsc();
    ExpectEditorWindow();
    EXPECT_FALSE(Board().LevelLoaded);
    EXPECT_TRUE(LevelModified);
    EXPECT_EQ(Level().Ground[CellIndex(15, 15)], StoredFromGround(GroundCode::SpeedUp));

    // The view lies far off the level: painting, repeating and picking there touch nothing.
    w.Frames(27);
    // A byte snapshot of the level shows that a held paint over 8 frames of repeat and a pick off
    // the level change nothing and raise no error.
    const CLevel::Image before = Level().ToBytes();
    Button(mbLeft, true, 300, 300);
    w.Frames(8);
    Button(mbLeft, false, 300, 300);
    Form().oCmdPick.UserClick();
    Click(mbLeft, 10, 10);
    EXPECT_EQ(Level().ToBytes(), before);
    EXPECT_TRUE(w.backend.errorBoxes.empty());
    // A second click turns pick mode off again before the Load.
    Form().oCmdPick.UserClick();

    // Load, saving the edits first, brings the level back on screen.
    w.backend.answers = {MessageResult::Yes};
    // Yes saves the edits first, and the Load then shows the level with them at the usual view.
    Form().oCmdLoad.UserClick();
    EXPECT_TRUE(Board().LevelLoaded);
    EXPECT_TRUE(Edited(Board()));
    EXPECT_EQ(Board().ViewLeft, 344);
}
