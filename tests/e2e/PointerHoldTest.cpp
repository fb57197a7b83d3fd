// The pointer is held (relative mouse) while the game steers by motion alone, and given back
// whenever the player may want it elsewhere: menus in a window, the editor, another program.
#include <gtest/gtest.h>

#include "core/Game.h"
#include "app/MainForm.h"
#include "profile/ScoreHandler.h"
#include "platform/VirtualKeys.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "support/TestWorld.h"

namespace {

using platform::Event;

class PointerHold : public ::testing::Test {
protected:
    void FocusLost()
    {
        w.backend.Push({Event::Type::FocusLost});
        w.Frame();
    }
    void FocusGained()
    {
        w.backend.Push({Event::Type::FocusGained});
        w.Frame();
    }
    void ToPlay()
    {
        CLevel level;
        for (int cell = 0; cell < 64 * 64; ++cell)
            level.Ground[cell] = StoredFromGround(GroundCode::Empty);
        level.Objects[0] = {ObjectKind::BallStart, 0, 5, 5, 0, 0};
        level.SaveToFile(w.Dir() / "Levels" / "level1.lvl");
        Game->Player = Game->ScoreHandler->AddPlayer("Tester");
        ASSERT_NE(Game->Player, nullptr);
        Game->SetLevel(1);
        Game->GoPlay();
        w.Frames(30);
        ASSERT_EQ(Game->State, gsPlay);
        ASSERT_NE(Game->Board, nullptr);
    }
    void PressEsc()
    {
        w.backend.PushKey(platform::VK_ESCAPE);
        w.Frames(3);
    }

    TestWorld w;
};

}  // namespace

TEST_F(PointerHold, FullScreenHoldsItInEveryStateUntilTheFocusGoes)
{
    w.StartUp();
    EXPECT_TRUE(w.backend.relativeMouse) << "splash";
    w.backend.PushKey(platform::VK_ESCAPE);
    w.Frames(30);
    ASSERT_EQ(Game->State, gsMenu);
    EXPECT_TRUE(w.backend.relativeMouse) << "menu: it steps by motion";

    FocusLost();
    EXPECT_FALSE(w.backend.relativeMouse);
    FocusGained();
    EXPECT_TRUE(w.backend.relativeMouse);

    ToPlay();
    EXPECT_TRUE(w.backend.relativeMouse) << "play";
    FocusLost();
    EXPECT_FALSE(w.backend.relativeMouse);
    FocusGained();
    EXPECT_TRUE(w.backend.relativeMouse);
}

TEST_F(PointerHold, WindowHoldsItInPlayAndGivesItBackInMenusAndWithoutTheFocus)
{
    w.StartUp();
    // The same program with its display in a window, as windowed play builds it.
    MainForm->zoDxDraw.Finalize();
    MainForm->zoDxDraw.fullScreen = false;
    MainForm->zoDxDraw.Initialize();
    w.Frame();
    ASSERT_FALSE(w.backend.fullScreen);
    EXPECT_FALSE(w.backend.relativeMouse) << "splash";
    w.backend.PushKey(platform::VK_ESCAPE);
    w.Frames(30);
    ASSERT_EQ(Game->State, gsMenu);
    EXPECT_FALSE(w.backend.relativeMouse) << "menu";

    ToPlay();
    EXPECT_TRUE(w.backend.relativeMouse) << "play";
    FocusLost();
    EXPECT_FALSE(w.backend.relativeMouse) << "another program has the focus";
    FocusGained();
    EXPECT_TRUE(w.backend.relativeMouse) << "back in play";

    PressEsc();
    ASSERT_TRUE(Game->Board->Paused);
    EXPECT_FALSE(w.backend.relativeMouse) << "the board's menu";
    FocusLost();
    FocusGained();
    EXPECT_FALSE(w.backend.relativeMouse) << "the focus back in the board's menu";
    w.backend.PushKey(platform::VK_RETURN);  // its first item goes on playing
    w.Frames(3);
    ASSERT_FALSE(Game->Board->Paused);
    EXPECT_TRUE(w.backend.relativeMouse) << "play again";

    Game->GoMenu();
    w.Frames(30);
    EXPECT_FALSE(w.backend.relativeMouse) << "back in the menu";
}
