/*
 * Tests for the editor's side panel, run through the form's controls as a user would drive them:
 * the start-up state, loading and centring, the energy and argument boxes, pick mode, Refresh, the
 * save prompt of Load, Next, NextEmpty, Quit and the window's close, and failing file operations.
 * EditorPanelTest builds on the fixture that has already started the editor, and adds helpers for
 * an unsaved edit, for the Levels folder and for the backend's message and error boxes. The
 * program's state is global (Game, MainForm, LevelEditor, LevelModified and the remembered texts),
 * so each test reads it after acting. Answers to prompts are queued on the backend before the
 * click that asks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "platform/FileStream.h"
#include "support/SaveLeftovers.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using platform::MessageResult;

namespace {

// The text the backend records for the save question; tests compare the prompt list to a list
// holding only this text, so a second prompt or other wording fails them.
constexpr const char* SavePrompt = "Do you want to save changes?";

class EditorPanelTest : public EditorTest {
protected:
    // An edit that the panel counts as unsaved, as a paint leaves it.
    void MakeUnsavedEdit()
    {
        // SetGround changes the level directly, so the flag and the Save button are set by hand
        // below, the way a paint leaves them.
        LevelEditor->SetGround(1, 1, GroundCode::WallAll);
        LevelModified = true;
        // The lowercase part name is the one Refresh acts on; RefreshTakesItsPartsExactly shows
        // that "Save" leaves the button alone.
        Form().Refresh("save");
    }
    // Built the same way as the fixture's WriteLevel path, so it checks the file a Save would
    // write.
    bool LevelFileExists(const std::string& n) { return std::filesystem::exists(w.Dir() / "Levels" / ("level" + n + ".lvl")); }
    std::vector<std::string>& Prompts() { return w.backend.messageBoxes; }
    std::vector<std::string>& Errors() { return w.backend.errorBoxes; }
    // Typing into the level box and then clicking Load takes the user's path, including the save
    // prompt when LevelModified is set.
    void LoadLevelBox(const std::string& text)
    {
        Form().oTxtLevel.UserEdit(text);
        Form().oCmdLoad.UserClick();
    }
};

// A default level whose only object is a ball start in slot 0; it has no energy drop, which
// ALevelWithoutAnEnergyDropShowsAndGetsTen relies on.
CLevel LevelWithStart(int col, int row)
{
    CLevel level;
    level.Objects[0] = {ObjectKind::BallStart, 0, static_cast<std::int16_t>(col), static_cast<std::int16_t>(row), 0, 0};
    return level;
}

}  // namespace

// No level1.lvl exists in the fresh world, so the editor shows level 1 as a cleared level and none
// of this produces a prompt or an error box.
TEST_F(EditorPanelTest, TheEditorStartsOnACleanedLevelOneWithoutItsFile)
{
    EXPECT_EQ(w.backend.caption, "Quorvin - LevelEditor");
    EXPECT_EQ(w.backend.border, platform::BorderStyle::Dialog);
    EXPECT_FALSE(w.backend.fullScreen);
    EXPECT_TRUE(w.backend.cursorVisible);
    EXPECT_EQ(platform::HostedPanel(), &Form().oPnlEditor);
    EXPECT_TRUE(Form().oPnlEditor.visible);
    EXPECT_EQ(Game->State, gsEditor);
    EXPECT_TRUE(Game->Silent);
    EXPECT_EQ(w.Screen().Width(), 576);
    EXPECT_EQ(w.Screen().Height(), 573);

    EXPECT_EQ(Form().oTxtLevel.Text(), "1");
    EXPECT_EQ(Form().oCboGround.Text(), "Void");
    EXPECT_EQ(Form().oCboSprite.Text(), "Void");
    for (platform::EditBox* box : {&Form().oTxtArg1, &Form().oTxtArg2, &Form().oTxtArg3}) {
        EXPECT_FALSE(box->enabled);
        EXPECT_EQ(box->Text(), "");
    }
    EXPECT_EQ(Form().oLblArg2.caption, "Not used:");
    EXPECT_EQ(Form().oTxtEnergyDrop.Text(), "10");
    EXPECT_FALSE(Form().oCmdSave.enabled);
    EXPECT_FALSE(Form().oCmdPick.bold);
    EXPECT_FALSE(LevelModified);
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(Errors().empty());

    // The cleared level holds one object, an energy drop of 10 in slot 0; ToBytes compares the
    // whole level image.
    CLevel cleared;
    cleared.Objects[0] = Object(ObjectKind::EnergyDrop, 10, 0);
    EXPECT_EQ(Level().ToBytes(), cleared.ToBytes());
    EXPECT_EQ(Board().ViewLeft, 0);
    EXPECT_EQ(Board().ViewTop, 0);
    EXPECT_EQ(Board().ViewRight, 593);
    EXPECT_EQ(Board().ViewBottom, 573);
    EXPECT_EQ(Board().TilesAcross, 18);
    EXPECT_EQ(Board().TilesDown, 17);
    EXPECT_TRUE(Board().LevelLoaded);
}

// The editor program before its start, to lay out its folder first.
class EditorStartTest : public EditorTest {
protected:
    // SetUp starts nothing, so a test can lay out the Levels folder first and then call Start
    // itself.
    void SetUp() override {}
};

// Both leftovers get names from TemporaryNameFor and are aged the same amount; only the one still
// held by a lock survives the start, and level1.lvl itself is neither changed nor skipped.
TEST_F(EditorStartTest, TheStartRemovesLeftoversOfCutOffSavesFromTheLevelsFolder)
{
    const fs::path levels = w.Dir() / "Levels";
    const std::string ofEnded = platform::TemporaryNameFor("level1.lvl");
    const std::string ofRunning = platform::TemporaryNameFor("level1.lvl");
    WriteLevel("1", LevelWithStart(3, 4));
    WriteAllBytes(levels / ofEnded, {1});
    WriteAllBytes(levels / ofRunning, {2});
    MakeOlder(levels / ofEnded, 90);
    MakeOlder(levels / ofRunning, 90);
    // The lock is taken before Start and kept until the test ends, so the start sees that save as
    // still running.
    const HeldLock running(levels / ofRunning);

    Start();
    EXPECT_FALSE(fs::exists(levels / ofEnded));
    EXPECT_TRUE(fs::exists(levels / ofRunning));
    EXPECT_EQ(ReadLevel("1").ToBytes(), LevelWithStart(3, 4).ToBytes());
    std::int32_t col = 0, row = 0;
    LevelEditor->GetBallStart(col, row);  // and the editor opened it
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 4);
}

// The cases fit left = col * 32 - 296 and top = row * 32 - 286, clamped to 0 and to 1455 and 1475;
// for (10, 50) that gives 320 - 296 = 24 and 1600 - 286 = 1314, (9, 8) goes below zero on both and
// gives 0, 0, and (55, 56) goes past both limits. At the limits the view's far edges reach 1455 +
// 593 = 1475 + 573 = 2048.
TEST_F(EditorPanelTest, LoadCentresTheViewOnTheBallStart)
{
    struct Case {
        int col, row, left, top;
    };
    for (const Case& c : std::vector<Case>{{20, 20, 344, 354}, {0, 0, 0, 0}, {63, 63, 1455, 1475}, {10, 50, 24, 1314},
                                           {9, 8, 0, 0}, {55, 56, 1455, 1475}}) {
        // Level 4 is rewritten on each case; nothing is unsaved, so the Load asks nothing.
        WriteLevel("4", LevelWithStart(c.col, c.row));
        LoadLevelBox("4");
        EXPECT_EQ(Board().ViewLeft, c.left) << c.col << "," << c.row;
        EXPECT_EQ(Board().ViewTop, c.top) << c.col << "," << c.row;
        // Right and bottom stay a fixed 593 and 573 past left and top after every load.
        EXPECT_EQ(Board().ViewRight, c.left + 593);
        EXPECT_EQ(Board().ViewBottom, c.top + 573);
    }
}

// Level 2's start at (20, 20) gives a view of 344, 354 by the formula above, so the start cell's
// top-left is at 640 - 344 = 296 and 640 - 354 = 286 on the screen.
TEST_F(EditorPanelTest, TheBallShowsOnItsStartCell)
{
    WriteLevel("2", LevelWithStart(20, 20));
    LoadLevelBox("2");
    w.Frame();
    // The start cell's top-left is at (640 - 344, 640 - 354); the ball sits 4, 5 into it.
    const platform::Pixel ballMiddle = w.Screen().GetPixel(296 + 4 + 11, 286 + 5 + 11);
    // The same pixel on an empty level is 0, so a nonzero pixel there on level 2 comes from the
    // ball.
    WriteLevel("3", CLevel());
    LoadLevelBox("3");
    w.Frame();
    EXPECT_EQ(w.Screen().GetPixel(296 + 4 + 11, 286 + 5 + 11), 0);
    EXPECT_NE(ballMiddle, 0);
}

// The box drops non-digits, shows 0 when empty, drops leading zeros and caps at 25000; each case
// clears LevelModified first so that its own edit must set the flag and enable Save.
TEST_F(EditorPanelTest, TheEnergyDropBoxStoresWhatItShows)
{
    platform::EditBox& box = Form().oTxtEnergyDrop;
    struct Case {
        std::string typed, shown;
        std::int32_t stored;
    };
    for (const Case& c : std::vector<Case>{{"1a2", "12", 12}, {"", "0", 0}, {"30000", "25000", 25000}, {"007", "7", 7},
                                           {"40000", "25000", 25000}}) {
        LevelModified = false;
        box.UserEdit(c.typed);
        EXPECT_EQ(box.Text(), c.shown) << c.typed;
        EXPECT_EQ(LevelEditor->GetEnergyDrop(), c.stored) << c.typed;
        EXPECT_TRUE(LevelModified) << c.typed;
        EXPECT_TRUE(Form().oCmdSave.enabled) << c.typed;
    }
    // Letters typed one by one vanish as they come.
    box.UserEdit("12");
    // UserType enters the characters one at a time, so the filter runs after each of them.
    box.UserType("a3");
    EXPECT_EQ(box.Text(), "123");
    EXPECT_EQ(LevelEditor->GetEnergyDrop(), 123);

    // Beyond 32 bits nothing is stored and the box keeps the text.
    box.UserEdit("99999999999");
    // A number past 32 bits raises an error box instead of being capped, and the stored drop stays
    // at the 123 from before.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "'99999999999' is not a valid integer value.");
    EXPECT_EQ(box.Text(), "99999999999");
    EXPECT_EQ(LevelEditor->GetEnergyDrop(), 123);
}

TEST_F(EditorPanelTest, ALevelWithoutAnEnergyDropShowsAndGetsTen)
{
    Form().oTxtEnergyDrop.UserEdit("25");
    // Saving writes the typed 25 into slot 0 of level 1 and turns the Save button off.
    Form().oCmdSave.UserClick();
    EXPECT_EQ(ReadLevel("1").Objects[0], Object(ObjectKind::EnergyDrop, 25, 0));
    EXPECT_FALSE(Form().oCmdSave.enabled);

    // Level 3 holds only a ball start in slot 0, so the added drop of 10 takes slot 1, and adding
    // it does not count as an edit.
    WriteLevel("3", LevelWithStart(1, 1));
    LoadLevelBox("3");
    EXPECT_EQ(Form().oTxtEnergyDrop.Text(), "10");
    EXPECT_EQ(Level().Objects[1], Object(ObjectKind::EnergyDrop, 10, 0));
    EXPECT_FALSE(LevelModified);
    EXPECT_FALSE(Form().oCmdSave.enabled);
}

// The list indexes are those the comments name: 1 Void, 10 Magnet, 11 Repeller, 12 Battery. Each
// sprite keeps its own argument texts, starting at 200 and 40 for the magnet and 100 for the
// battery, and a choice fills the boxes from them.
TEST_F(EditorPanelTest, TheSpriteListSetsUpTheArgumentBoxes)
{
    TMainForm& f = Form();
    f.oCboSprite.UserChoose(10);  // "Magnet"
    EXPECT_EQ(f.oLblArg1.caption, "Range:");
    EXPECT_EQ(f.oLblArg2.caption, "Power:");
    EXPECT_EQ(f.oLblArg3.caption, "Not used:");
    EXPECT_EQ(f.oTxtArg1.Text(), "200");
    EXPECT_EQ(f.oTxtArg2.Text(), "40");
    EXPECT_TRUE(f.oTxtArg1.enabled && f.oTxtArg2.enabled);
    EXPECT_FALSE(f.oTxtArg3.enabled);

    f.oTxtArg1.UserEdit("150");
    f.oTxtArg2.UserEdit("3x5");
    // The filtered text "35" is what the magnet remembers, as the switch back to it shows.
    EXPECT_EQ(f.oTxtArg2.Text(), "35");
    f.oCboSprite.UserChoose(11);  // "Repeller" keeps its own texts
    EXPECT_EQ(f.oTxtArg1.Text(), "200");
    EXPECT_EQ(f.oTxtArg2.Text(), "40");
    f.oCboSprite.UserChoose(1);  // "Void"
    EXPECT_FALSE(f.oTxtArg1.enabled);
    EXPECT_EQ(f.oTxtArg1.Text(), "");
    EXPECT_EQ(f.oLblArg1.caption, "Not used:");
    f.oCboSprite.UserChoose(10);
    EXPECT_EQ(f.oTxtArg1.Text(), "150");
    EXPECT_EQ(f.oTxtArg2.Text(), "35");

    f.oCboSprite.UserChoose(12);  // "Battery"
    EXPECT_EQ(f.oLblArg1.caption, "Energy:");
    EXPECT_EQ(f.oTxtArg1.Text(), "100");
    EXPECT_FALSE(f.oTxtArg2.enabled);
    EXPECT_EQ(f.oTxtArg2.Text(), "");
    EXPECT_EQ(f.oLblArg2.caption, "Not used:");

    // An emptied box remembers nothing.
    f.oTxtArg1.UserEdit("");
    // An emptied box leaves the remembered text as it was, so the battery gets 100 again on its
    // next choice.
    EXPECT_EQ(BatteryEnergyText, "100");
    f.oCboSprite.UserChoose(1);
    f.oCboSprite.UserChoose(12);
    EXPECT_EQ(f.oTxtArg1.Text(), "100");

    // Outside pick mode none of this touches the level.
    EXPECT_FALSE(LevelModified);
    // The cell still holds 255, its value on the cleared level, so none of the choices painted.
    EXPECT_EQ(Level().Ground[CellIndex(0, 0)], 255);
}

// In pick mode a ground or sprite choice paints the picked point at once, sets LevelModified and
// turns AutoUpdate off, while the auto-update timer runs.
TEST_F(EditorPanelTest, InPickModePanelChangesRepaintThePickedPoint)
{
    TMainForm& f = Form();
    f.oCboGround.UserChoose(11);  // "WallAll": outside pick mode only a choice
    EXPECT_FALSE(LevelModified);
    EXPECT_EQ(Level().Ground[CellIndex(0, 0)], 255);

    f.oCmdPick.UserClick();
    EXPECT_TRUE(PickMode);
    EXPECT_TRUE(f.oCmdPick.bold);
    // Before any pick the point is (0, 0), the view's top-left cell.
    f.oCboGround.UserChoose(3);  // "WallRight"
    // The ground is checked both in the level's stored form and on the board, so the board is
    // redrawn as well.
    EXPECT_EQ(Level().Ground[CellIndex(0, 0)], StoredFromGround(GroundCode::WallRight));
    EXPECT_EQ(BoardGround(0, 0), GroundCode::WallRight);
    EXPECT_TRUE(LevelModified);
    EXPECT_TRUE(f.oCmdSave.enabled);
    EXPECT_FALSE(AutoUpdate);
    EXPECT_TRUE(f.oTmrAutoUpdate.Enabled());

    f.oCboSprite.UserChoose(12);  // "Battery": painted with its remembered energy
    LevelObject o;
    LevelEditor->GetObjectAt(0, 0, o);
    EXPECT_EQ(o, Object(ObjectKind::Battery, 0, 0, 100));

    // Argument edits repaint only once the auto-update timer has come round.
    f.oTxtArg1.UserEdit("55");
    LevelEditor->GetObjectAt(0, 0, o);
    EXPECT_EQ(o.Arg1, 100);
    EXPECT_EQ(BatteryEnergyText, "55");
    w.Frames(15, 20);
    EXPECT_TRUE(AutoUpdate);
    f.oTxtArg1.UserEdit("66");
    LevelEditor->GetObjectAt(0, 0, o);
    EXPECT_EQ(o.Arg1, 66);

    // A second click on Pick leaves pick mode and unbolds the button.
    f.oCmdPick.UserClick();
    EXPECT_FALSE(PickMode);
    EXPECT_FALSE(f.oCmdPick.bold);
}

// Part names are matched exactly: neither "Save" nor "energy" turns the Save button on, while the
// empty string refreshes the button and the energy box together.
TEST_F(EditorPanelTest, RefreshTakesItsPartsExactly)
{
    LevelModified = true;
    Form().Refresh("Save");
    Form().Refresh("energy");
    EXPECT_FALSE(Form().oCmdSave.enabled);
    LevelEditor->SetEnergyDrop(77);
    Form().Refresh("");
    EXPECT_TRUE(Form().oCmdSave.enabled);
    EXPECT_EQ(Form().oTxtEnergyDrop.Text(), "77");
    // The level box's change refreshes the Save button too.
    LevelModified = false;
    // The level box's change handler refreshes the Save button from LevelModified, which is false
    // here, so the button goes off.
    Form().oTxtLevel.UserEdit("9");
    EXPECT_FALSE(Form().oCmdSave.enabled);
}

TEST_F(EditorPanelTest, TheSavePromptOfLoadQuitNextAndNextEmpty)
{
    struct Case {
        const char* action;
        MessageResult answer;
    };
    // The Quit cases come last, Cancel before Yes, because a Quit that goes through ends the
    // program and the loop with it.
    const std::vector<Case> cases{
        {"Load", MessageResult::Yes},      {"Load", MessageResult::No},      {"Load", MessageResult::Cancel},
        {"Next", MessageResult::Yes},      {"Next", MessageResult::No},      {"Next", MessageResult::Cancel},
        {"NextEmpty", MessageResult::Yes}, {"NextEmpty", MessageResult::No}, {"NextEmpty", MessageResult::Cancel},
        {"Quit", MessageResult::Cancel},   {"Quit", MessageResult::Yes},  // the program ends here
    };
    for (const Case& c : cases) {
        // Level 7 is removed on every case, so a file there proves this case's Yes saved it.
        std::filesystem::remove(w.Dir() / "Levels" / "level7.lvl");
        Prompts().clear();
        w.backend.answers = {c.answer};
        Form().oTxtLevel.UserEdit("7");
        MakeUnsavedEdit();
        // Labels each failure with the action and the answer's number.
        const std::string what = std::string(c.action) + " " + std::to_string(int(c.answer));

        const std::string action = c.action;
        platform::Button& button = action == "Load" ? Form().oCmdLoad
                                   : action == "Quit" ? Form().oCmdQuit
                                   : action == "Next" ? Form().oCmdNext
                                                      : Form().oCmdNextEmpty;
        button.UserClick();

        EXPECT_EQ(Prompts(), std::vector<std::string>{SavePrompt}) << what;
        // Only a Yes writes level 7; No drops the edit and Cancel keeps it in memory.
        EXPECT_EQ(LevelFileExists("7"), c.answer == MessageResult::Yes) << what;
        if (c.answer == MessageResult::Cancel) {
            EXPECT_EQ(Form().oTxtLevel.Text(), "7") << what;
            EXPECT_TRUE(LevelModified) << what;
            EXPECT_EQ(Level().Ground[CellIndex(1, 1)], StoredFromGround(GroundCode::WallAll)) << what;
            EXPECT_FALSE(platform::GetApplication().Closed()) << what;
            continue;
        }
        if (action == "Quit") {
            EXPECT_TRUE(platform::GetApplication().Closed()) << what;
            EXPECT_EQ(w.backend.border, platform::BorderStyle::Single) << what;
            return;  // the program has ended
        }
        // After No or Yes the box shows 7 for Load, 8 for Next and 1 for NextEmpty, since level 1
        // has no file here.
        const std::string box = action == "Load" ? "7" : action == "Next" ? "8" : "1";
        EXPECT_EQ(Form().oTxtLevel.Text(), box) << what;
        EXPECT_FALSE(LevelModified) << what;
        EXPECT_FALSE(Form().oCmdSave.enabled) << what;
        // The saved edit comes back only when level 7 itself is loaded after a Yes.
        const bool editShown = action == "Load" && c.answer == MessageResult::Yes;
        EXPECT_EQ(Level().Ground[CellIndex(1, 1)] == StoredFromGround(GroundCode::WallAll), editShown) << what;
    }
}

// Level 1 had no file at the start, so its absence shows that No closed without writing one.
TEST_F(EditorPanelTest, QuitAfterNoClosesWithoutSaving)
{
    MakeUnsavedEdit();
    w.backend.answers = {MessageResult::No};
    Form().oCmdQuit.UserClick();
    EXPECT_TRUE(platform::GetApplication().Closed());
    EXPECT_FALSE(LevelFileExists("1"));
}

// Loading "abc" with nothing unsaved asks nothing and raises no error box; the single error comes
// from Next, which leaves the text and sets SkipSavePrompt.
TEST_F(EditorPanelTest, NextWithALevelBoxThatIsNoNumber)
{
    LoadLevelBox("abc");
    EXPECT_TRUE(Prompts().empty());
    Form().oCmdNext.UserClick();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "'abc' is not a valid integer value.");
    EXPECT_EQ(Form().oTxtLevel.Text(), "abc");
    EXPECT_TRUE(SkipSavePrompt);
    // The Load after it asks nothing, even with unsaved edits, and clears the flag.
    MakeUnsavedEdit();
    Form().oTxtLevel.UserEdit("2");
    // With SkipSavePrompt set, this Load drops the unsaved edit without asking and clears the
    // flag.
    Form().oCmdLoad.UserClick();
    EXPECT_TRUE(Prompts().empty());
    EXPECT_FALSE(SkipSavePrompt);
    EXPECT_FALSE(LevelModified);
}

// Levels 1 to 5 and 7 have files, so NextEmpty from level 2 stops at the gap at 6, not at 8, and
// opens it as a cleared level.
TEST_F(EditorPanelTest, NextEmptyFindsTheFirstNumberWithoutAFile)
{
    CLevel walls;
    walls.Ground.fill(StoredFromGround(GroundCode::WallAll));
    for (const char* n : {"1", "2", "3", "4", "5", "7"})
        WriteLevel(n, walls);
    LoadLevelBox("2");
    EXPECT_EQ(BoardGround(5, 5), GroundCode::WallAll);
    Form().oCmdNextEmpty.UserClick();
    EXPECT_EQ(Form().oTxtLevel.Text(), "6");
    EXPECT_EQ(BoardGround(5, 5), GroundCode::Void);
    EXPECT_EQ(Level().Ground[CellIndex(5, 5)], 255);
}

TEST_F(EditorPanelTest, LevelWideButtonsCountAsEdits)
{
    struct Case {
        // A pointer to a button member, so one loop clicks each button on the same form.
        platform::Button TMainForm::*button;
        GroundCode corner, middle;
    };
    // The cases run in order on one level: Button1 walls everything, Border leaves the corner
    // Empty and the middle walled, Fill empties both, and Clear voids both.
    for (const Case& c : std::vector<Case>{{&TMainForm::Button1, GroundCode::WallAll, GroundCode::WallAll},
                                           {&TMainForm::oCmdBorder, GroundCode::Empty, GroundCode::WallAll},
                                           {&TMainForm::oCmdFillLevel, GroundCode::Empty, GroundCode::Empty},
                                           {&TMainForm::oCmdClear, GroundCode::Void, GroundCode::Void}}) {
        const std::string what = (Form().*c.button).caption;
        // As a save leaves it; the level itself goes on from the case before.
        LevelModified = false;
        // Turns the Save button off, so each click must turn it on again.
        Form().Refresh("save");
        (Form().*c.button).UserClick();
        EXPECT_EQ(BoardGround(0, 0), c.corner) << what;
        EXPECT_EQ(BoardGround(30, 30), c.middle) << what;
        EXPECT_TRUE(LevelModified) << what;
        EXPECT_TRUE(Form().oCmdSave.enabled) << what;
        EXPECT_EQ(Form().oTxtEnergyDrop.Text(), "10") << what;
    }
    // The change is no longer dropped without a question.
    Prompts().clear();
    // After the level-wide edits, Quit asks the save question; Cancel keeps the program open for
    // the Save below.
    w.backend.answers = {MessageResult::Cancel};
    Form().oCmdQuit.UserClick();
    EXPECT_EQ(Prompts(), std::vector<std::string>{SavePrompt});
    EXPECT_FALSE(platform::GetApplication().Closed());
    Form().oCmdSave.UserClick();
    EXPECT_EQ(ReadLevel("1").Ground[CellIndex(30, 30)], StoredFromGround(GroundCode::Void));
}

// A folder under a level's file name makes the load fail; the save prompt's No is queued, the
// error shows, and the level in memory keeps its unsaved edit.
TEST_F(EditorPanelTest, LoadingAFolderUnderALevelsNameShowsTheErrorAndKeepsTheLevel)
{
    std::filesystem::create_directory(w.Dir() / "Levels" / "level3.lvl");
    MakeUnsavedEdit();
    const CLevel::Image before = Level().ToBytes();
    w.backend.answers = {MessageResult::No};
    LoadLevelBox("3");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "Cannot open file Levels/level3.lvl.");
    EXPECT_EQ(Level().ToBytes(), before);
    // Each later frame still presents once, so the failed load did not stop the loop.
    const int presents = w.backend.presentCount;
    w.Frames(3);
    EXPECT_EQ(w.backend.presentCount, presents + 3);
}

// The level the editor starts on is a folder: the error shows and the editor runs on.
TEST(EditorStart, OnAFolderUnderTheFirstLevelsName)
{
    // The world set up as the fixture's, started by hand after the folder is made, with the same
    // 26 frames to reach the editor.
    TestWorld world{true};
    std::filesystem::create_directory(world.Dir() / "Levels" / "level1.lvl");
    world.StartUp();
    world.Frames(26);
    ASSERT_EQ(world.backend.errorBoxes.size(), 1u);
    EXPECT_EQ(world.backend.errorBoxes[0], "Cannot open file Levels/level1.lvl.");
    ASSERT_EQ(Game->State, gsEditor);
    const int presents = world.backend.presentCount;
    world.Frames(3);
    EXPECT_EQ(world.backend.presentCount, presents + 3);
}

// The window's close event takes Quit's path: without edits it closes without asking, and with
// edits Cancel keeps the program, No closes without a file and Yes writes level1.lvl first.
TEST(EditorCloseButton, TakesTheRoadOfQuit)
{
    struct Case {
        bool modified;
        MessageResult answer;
        bool prompted, closed, saved;
    };
    for (const Case& c : std::vector<Case>{{false, MessageResult::Cancel, false, true, false},
                                           {true, MessageResult::Cancel, true, false, false},
                                           {true, MessageResult::No, true, true, false},
                                           {true, MessageResult::Yes, true, true, true}}) {
        // A fresh world on each case, since a case that closes ends its program.
        TestWorld world{true};
        world.StartUp();
        world.Frames(26);
        if (c.modified)
            MainForm->oCmdClear.UserClick();
        world.backend.answers = {c.answer};
        world.backend.PushClose();
        world.Step();
        const std::string what = std::to_string(c.modified) + " " + std::to_string(int(c.answer));
        EXPECT_EQ(world.backend.messageBoxes.size(), c.prompted ? 1u : 0u) << what;
        EXPECT_EQ(platform::GetApplication().Closed(), c.closed) << what;
        EXPECT_EQ(std::filesystem::exists(world.Dir() / "Levels" / "level1.lvl"), c.saved) << what;
        // A program that stayed open must go on presenting frames.
        if (!c.closed) {
            world.Frames(3);
            EXPECT_GT(world.backend.presentCount, 0) << what;
        }
    }
}

// After 30 frames the game is in play mode; the close still asks about the editor's edit, since
// the earlier No to Test Play saved nothing.
TEST_F(EditorPanelTest, TheCloseButtonDuringTestPlayAsksForTheEditorsUnsavedEdits)
{
    MakeUnsavedEdit();
    w.backend.answers = {MessageResult::No};
    Form().oCmdTestPlay.UserClick();
    w.Frames(30);
    ASSERT_EQ(Game->State, gsPlay);
    Prompts().clear();
    w.backend.answers = {MessageResult::Cancel};
    w.backend.PushClose();
    w.Step();
    EXPECT_EQ(Prompts(), std::vector<std::string>{SavePrompt});
    EXPECT_FALSE(platform::GetApplication().Closed());
}

TEST_F(EditorPanelTest, AFailedSaveKeepsTheEditsUnsaved)
{
    MakeUnsavedEdit();
    // With the Levels folder gone the save cannot create its file.
    std::filesystem::remove_all(w.Dir() / "Levels");
    Form().oCmdSave.UserClick();
    ASSERT_EQ(Errors().size(), 1u);
    // Only the start of the message is checked.
    EXPECT_EQ(Errors()[0].rfind("Cannot create file ", 0), 0u) << Errors()[0];
    EXPECT_TRUE(LevelModified);
    EXPECT_TRUE(Form().oCmdSave.enabled);

    // A Yes whose save fails abandons the action there.
    w.backend.answers = {MessageResult::Yes};
    // The Yes to Next's prompt tries to save, fails with a second error, and Next goes no further:
    // the box stays at 1 and the edit stays unsaved.
    Form().oCmdNext.UserClick();
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Form().oTxtLevel.Text(), "1");
    EXPECT_TRUE(LevelModified);
}

// A world made without the editor flag runs the game; it hosts no panel, and a mouse press over
// the display changes nothing in the level and starts no repeat.
TEST(EditorInTheGame, TheGameHostsNoPanelAndItsMouseEditsNothing)
{
    TestWorld w;
    w.StartUp();
    EXPECT_EQ(platform::HostedPanel(), nullptr);
    EXPECT_FALSE(MainForm->PanelVisible);
    const CLevel::Image before = LevelEditor->Level.ToBytes();
    platform::Event press;
    press.type = platform::Event::Type::MouseButton;
    press.down = true;
    press.x = press.y = 10;
    w.backend.Push(press);
    w.Frames(3);
    EXPECT_FALSE(LevelModified);
    EXPECT_EQ(PaintRepeat, 0);
    EXPECT_EQ(LevelEditor->Level.ToBytes(), before);
}
