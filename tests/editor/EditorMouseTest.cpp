#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditorFixture.h"

namespace {

constexpr int Left = mbLeft, Right = mbRight, Middle = mbMiddle;

class EditorMouseTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Choose("WallAll", "Ignore");
    }
    // Selects list items as the program does, without their handlers.
    void Choose(const std::string& ground, const std::string& sprite)
    {
        for (int i = 0; i < static_cast<int>(Form().oCboGround.items.size()); ++i)
            if (Form().oCboGround.items[i] == ground)
                Form().oCboGround.SetItemIndex(i);
        for (int i = 0; i < static_cast<int>(Form().oCboSprite.items.size()); ++i)
            if (Form().oCboSprite.items[i] == sprite)
                Form().oCboSprite.SetItemIndex(i);
    }
    bool Walled(int col, int row) { return Level().Ground[CellIndex(col, row)] == StoredFromGround(GroundCode::WallAll); }
    std::vector<std::string>& Errors() { return w.backend.errorBoxes; }
};

}  // namespace

TEST_F(EditorMouseTest, ALeftPressPaintsAtOnceAndEveryFourthFrameWhileHeld)
{
    EXPECT_FALSE(Form().oCmdSave.enabled);
    Button(Left, true, 10, 10);
    Move(42, 10);
    w.Frame();
    EXPECT_TRUE(Walled(0, 0));
    EXPECT_EQ(BoardGround(0, 0), GroundCode::WallAll);
    EXPECT_TRUE(LevelModified);
    EXPECT_TRUE(Form().oCmdSave.enabled);

    w.Frames(2);
    EXPECT_FALSE(Walled(1, 0));
    w.Frame();  // the 4th frame after the press
    EXPECT_TRUE(Walled(1, 0));

    Move(74, 10);
    w.Frames(3);
    EXPECT_FALSE(Walled(2, 0));
    w.Frame();  // the 8th
    EXPECT_TRUE(Walled(2, 0));

    // The repeat sets nothing of its own: a Save in between stays saved.
    Form().oCmdSave.UserClick();
    Move(106, 10);
    w.Frames(4);
    EXPECT_TRUE(Walled(3, 0));
    EXPECT_FALSE(LevelModified);

    Button(Left, false, 106, 10);
    Move(138, 10);
    w.Frames(12);
    EXPECT_FALSE(Walled(4, 0));
}

TEST_F(EditorMouseTest, AClickPaintsOnce)
{
    Click(Left, 10, 10);
    Move(42, 10);
    w.Frames(10);
    EXPECT_TRUE(Walled(0, 0));
    EXPECT_FALSE(Walled(1, 0));
}

TEST_F(EditorMouseTest, TheLeftButtonHoldsTheMouseForTheDisplay)
{
    // Over the panel nothing reaches the display.
    Move(700, 40);
    Button(Left, true, 700, 40);
    w.Frame();
    EXPECT_EQ(EditorMouseX, 0);
    EXPECT_FALSE(LevelModified);
    Button(Left, false, 700, 40);

    // Pressed over the display, moves and the release outside it still arrive.
    Button(Left, true, 500, 10);
    Move(-70, 10);
    w.Frame();
    EXPECT_EQ(EditorMouseX, -70);
    w.Frames(3);  // the repeat there is off the level and writes nothing
    Move(700, 10);
    w.Frames(4);
    EXPECT_EQ(EditorMouseX, 700);
    EXPECT_TRUE(Walled(700 / 32, 0));
    Button(Left, false, 700, 10);
    w.Frame();
    EXPECT_EQ(PaintRepeat, 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EditorMouseTest, TheRightButtonSetsScrollDirectionsByTheEdgeBands)
{
    Button(Right, true, 100, 300);
    w.Frame();
    EXPECT_EQ(ScrollDirX, -1);
    EXPECT_EQ(ScrollDirY, 0);
    Move(100, 400);
    w.Frame();
    EXPECT_EQ(ScrollDirY, 1);
    Move(300, 300);
    w.Frame();
    EXPECT_EQ(ScrollDirX, -1);
    EXPECT_EQ(ScrollDirY, 1);
    Move(400, 150);  // a move can switch a direction
    w.Frame();
    EXPECT_EQ(ScrollDirX, 1);
    EXPECT_EQ(ScrollDirY, -1);
    Button(Right, false, 300, 300);
    w.Frame();
    EXPECT_EQ(ScrollDirX, 0);
    EXPECT_EQ(ScrollDirY, 0);

    // A press in the middle starts nothing, and neither do moves after it.
    Button(Right, true, 300, 300);
    Move(10, 10);
    w.Frame();
    EXPECT_EQ(ScrollDirX, 0);
    EXPECT_EQ(ScrollDirY, 0);
    Button(Right, false, 10, 10);

    // The bands' edges: 200 and 360 belong to them.
    Button(Right, true, 200, 360);
    w.Frame();
    EXPECT_EQ(ScrollDirX, -1);
    EXPECT_EQ(ScrollDirY, 1);
    // A right release away from the display is not seen: scrolling goes on.
    Button(Right, false, 700, 300);
    w.Frame();
    EXPECT_EQ(ScrollDirX, -1);
    EXPECT_EQ(ScrollDirY, 1);
}

TEST_F(EditorMouseTest, ScrollingMovesACellEveryFifthFrameUpToTheLimits)
{
    struct Case {
        bool horizontal;
        int start, pressX, pressY, stop;
    };
    for (const Case& c : std::vector<Case>{{true, 0, 500, 300, 1472},
                                           {true, 1432, 500, 300, 1496},
                                           {true, 24, 50, 300, -8},
                                           {false, 0, 300, 500, 1472},
                                           {false, 40, 300, 50, -24}}) {
        std::int32_t& axis = c.horizontal ? Board().ViewLeft : Board().ViewTop;
        axis = c.start;
        Button(Right, true, c.pressX, c.pressY);
        w.Frames(5);
        EXPECT_NE(axis, c.start) << c.start;
        EXPECT_EQ(std::abs(axis - c.start), 32) << c.start;
        EXPECT_EQ(Board().ViewRight, Board().ViewLeft + 593);
        EXPECT_EQ(Board().ViewBottom, Board().ViewTop + 573);
        w.Frames(5 * 50);
        EXPECT_EQ(axis, c.stop) << c.start;
        Button(Right, false, c.pressX, c.pressY);
        w.Frame();
    }
}

TEST_F(EditorMouseTest, HoldingBothButtonsPaintsAlongTheScroll)
{
    Move(500, 300);
    Button(Right, true, 500, 300);
    Button(Left, true, 500, 300);
    w.Frames(40);
    // The cells of row 9 that passed under the mouse are painted; the view moved on by eight.
    EXPECT_EQ(Board().ViewLeft, 8 * 32);
    EXPECT_TRUE(Walled(500 / 32, 9));
    EXPECT_TRUE(Walled(500 / 32 + 7, 9));
    EXPECT_FALSE(Walled(500 / 32 + 9, 9));
}

TEST_F(EditorMouseTest, PickingAVoidCellStillRepaintsIt)
{
    Choose("WallAll", "Magnet");
    Form().oCmdPick.UserClick();
    EXPECT_TRUE(Form().oCmdPick.bold);
    Click(Left, 10, 10);
    EXPECT_EQ(PickX, 10);
    EXPECT_EQ(Form().oCboGround.Text(), "Void");
    EXPECT_EQ(Form().oCboSprite.Text(), "Void");
    for (platform::EditBox* box : {&Form().oTxtArg1, &Form().oTxtArg2, &Form().oTxtArg3}) {
        EXPECT_FALSE(box->enabled);
        EXPECT_EQ(box->Text(), "");
    }
    EXPECT_EQ(Form().oLblArg1.caption, "Not used:");
    EXPECT_TRUE(LevelModified);
    EXPECT_FALSE(AutoUpdate);
    EXPECT_FALSE(Walled(0, 0));
    // A pick starts no repeat.
    EXPECT_EQ(PaintRepeat, 0);
}

TEST_F(EditorMouseTest, PickingAMagnetShowsAndRemembersItsValues)
{
    LevelEditor->SetMagnet(2, 2, 150, 30);
    LevelEditor->SetRepeller(5, 2, 150, 90);
    Form().oCmdPick.UserClick();
    Click(Left, 70, 70);
    EXPECT_EQ(Form().oCboSprite.Text(), "Magnet");
    EXPECT_EQ(Form().oLblArg1.caption, "Range:");
    EXPECT_EQ(Form().oLblArg2.caption, "Power:");
    EXPECT_EQ(Form().oTxtArg1.Text(), "150");
    EXPECT_EQ(Form().oTxtArg2.Text(), "30");
    EXPECT_TRUE(Form().oTxtArg1.enabled);
    EXPECT_EQ(MagnetRangeText, "150");
    EXPECT_EQ(MagnetPowerText, "30");

    // A box that already shows the picked value runs no handler, so the magnet gets the
    // remembered range instead.
    MagnetRangeText = "200";
    RepellerRangeText = "150";
    Click(Left, 5 * 32 + 1, 70);  // the repeller: box 1 shows 150 again
    EXPECT_EQ(Form().oCboSprite.Text(), "Repeller");
    EXPECT_EQ(Form().oTxtArg1.Text(), "150");
    Click(Left, 70, 70);
    EXPECT_EQ(MagnetRangeText, "200");
    EXPECT_EQ(Form().oTxtArg1.Text(), "200");
    LevelObject o;
    LevelEditor->GetObjectAt(2, 2, o);
    EXPECT_EQ(o, Object(ObjectKind::Magnet, 2, 2, 200, 30));
}

TEST_F(EditorMouseTest, ThePickedPointStaysOnTheDisplay)
{
    Form().oCmdPick.UserClick();
    Click(Left, 100, 100);  // cell (3, 3)
    Board().ViewLeft += 32;
    Form().oCboGround.UserChoose(11);  // "WallAll"
    EXPECT_TRUE(Walled(4, 3));
    EXPECT_FALSE(Walled(3, 3));
}

TEST_F(EditorMouseTest, AFailingPaintIsReportedOnce)
{
    Choose("WallAll", "Magnet");
    Form().oCboSprite.onChange();
    Form().oTxtArg1.UserEdit("");
    Button(Left, true, 10, 10);
    w.Frames(10);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "'' is not a valid integer value.");
    EXPECT_FALSE(LevelModified);
    EXPECT_FALSE(Walled(0, 0));
    EXPECT_EQ(PaintRepeat, 0);
    Button(Left, false, 10, 10);

    // The box emptied while the button is held: the repeat fails once and ends.
    Form().oTxtArg1.UserEdit("120");
    Button(Left, true, 10, 10);
    w.Frame();
    EXPECT_TRUE(Walled(0, 0));
    Form().oTxtArg1.UserEdit("");
    w.Frames(12);
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(PaintRepeat, 0);
}

TEST_F(EditorMouseTest, NothingButTheMousePositionWhileTheEditorIsInactive)
{
    Button(Middle, true, 10, 10);
    w.Frame();
    EXPECT_FALSE(LevelModified);

    EditorActive = false;
    Button(Left, true, 10, 10);
    Button(Right, true, 10, 10);
    Move(30, 40);
    w.Frames(6);
    EXPECT_FALSE(LevelModified);
    EXPECT_EQ(PaintRepeat, 0);
    EXPECT_EQ(ScrollDirX, 0);
    EXPECT_EQ(EditorMouseX, 30);
    EXPECT_EQ(EditorMouseY, 40);
}
