// The pointer is held (relative mouse) while the game steers by motion alone, and given back
// whenever the player may want it elsewhere: menus in a window, the editor, another program.
#include <functional>

#include <gtest/gtest.h>

#include "core/Game.h"
#include "app/MainForm.h"
#include "profile/ScoreHandler.h"
#include "platform/VirtualKeys.h"
#include "playfield/Ball.h"
#include "playfield/Board.h"
#include "playfield/Level.h"
#include "support/TestWorld.h"

namespace {

using platform::Event;

// Play on an empty level with the ball at rest in it.
void PlayEmptyLevel(TestWorld& w)
{
    CLevel level;
    // Each of the 64 × 64 cells is set to empty ground, and object 0 becomes the ball's start, so
    // the ball begins at rest on open ground.
    for (int cell = 0; cell < 64 * 64; ++cell)
        level.Ground[cell] = StoredFromGround(GroundCode::Empty);
    level.Objects[0] = {ObjectKind::BallStart, 0, 5, 5, 0, 0};
    // Saved as level1.lvl in the world's Levels folder, which is the file SetLevel(1) below loads.
    level.SaveToFile(w.Dir() / "Levels" / "level1.lvl");
    // A failed ASSERT in this void helper returns only from the helper, so callers such as
    // BallAfterTimeAway check Game->Board again themselves.
    Game->Player = Game->ScoreHandler->AddPlayer("Tester");
    ASSERT_NE(Game->Player, nullptr);
    Game->SetLevel(1);
    Game->GoPlay();
    // Thirty frames carry the game through its change into gsPlay before the state and board are
    // checked.
    w.Frames(30);
    ASSERT_EQ(Game->State, gsPlay);
    ASSERT_NE(Game->Board, nullptr);
}

// Each test gets a fresh TestWorld; every helper queues one system event or key and then runs
// frames, so the game has handled it before the test checks relativeMouse.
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
    void ToPlay() { PlayEmptyLevel(w); }
    void PressEsc()
    {
        w.backend.PushKey(platform::VK_ESCAPE);
        w.Frames(3);
    }

    TestWorld w;
};

}  // namespace

// In full screen the pointer stays held in the splash, the menu and play alike, and only a lost
// focus releases it until the focus returns.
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
    // The display is finalized before fullScreen changes and then initialized again, so it reopens
    // in a window.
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
    // Esc in play opens the board's own menu, which Paused reports.
    ASSERT_TRUE(Game->Board->Paused);
    EXPECT_FALSE(w.backend.relativeMouse) << "the board's menu";
    FocusLost();
    // Regaining the focus must not hold the pointer again while the board's menu is open.
    FocusGained();
    EXPECT_FALSE(w.backend.relativeMouse) << "the focus back in the board's menu";
    w.backend.PushKey(platform::VK_RETURN);  // its first item goes on playing
    w.Frames(3);
    ASSERT_FALSE(Game->Board->Paused);
    EXPECT_TRUE(w.backend.relativeMouse) << "play again";

    // GoMenu goes straight to the main menu, and the frames after it let the change take effect.
    Game->GoMenu();
    w.Frames(30);
    EXPECT_FALSE(w.backend.relativeMouse) << "back in the menu";
}

namespace {

// Copies of the ball's position and speed, kept after the helper's world is gone.
struct BallState {
    double x, y, speed;
};

// Play with the ball at rest; another program takes the focus, `away` queues what the system
// reports meanwhile (frames going by), the focus comes back and play goes on for a while.
BallState BallAfterTimeAway(const std::function<void(TestWorld&)>& away)
{
    // A world of its own, so each case starts from the same clean start-up.
    TestWorld w;
    w.StartUpToMenu();
    PlayEmptyLevel(w);
    if (!Game->Board || !Game->Board->Ball) {
        ADD_FAILURE() << "no ball in play";
        return {};
    }
    // A reference into the live board, read only after the five frames that follow the focus's
    // return.
    const CBall& ball = *Game->Board->Ball;
    EXPECT_EQ(ball.Speed, 0.0);
    // The focus goes first, so everything `away` queues arrives while the game has no focus.
    w.backend.Push({Event::Type::FocusLost});
    w.Frame();
    away(w);
    w.backend.Push({Event::Type::FocusGained});
    w.Frames(5);
    return {ball.X, ball.Y, ball.Speed};
}

Event PointerAt(int x, int y, int dx, int dy)
{
    Event e{Event::Type::MouseMotion};
    e.x = x;
    e.y = y;
    e.dx = dx;
    e.dy = dy;
    return e;
}

}  // namespace

TEST(MotionWhileAway, DoesNotReachTheBall)
{
    // The baseline without any motion; each case below must match it exactly.
    const BallState still = BallAfterTimeAway([](TestWorld& w) { w.Frames(5); });
    ASSERT_EQ(still.speed, 0.0);

    struct Case {
        const char* what;
        std::function<void(TestWorld&)> away;
    };
    // Each case queues motion at a different moment of the absence, and the ball must end where
    // the baseline left it.
    const Case cases[] = {
        {"counts of a held pointer, frames apart",
         [](TestWorld& w) {
             for (int i = 0; i < 5; ++i) {
                 w.backend.PushMotion(30, 0);
                 w.Frame();
             }
         }},
        {"the pointer moved across the window",
         [](TestWorld& w) {
             // An absolute position together with a large delta, as an unheld pointer reports it.
             w.backend.Push(PointerAt(700, 500, 400, 300));
             w.Frames(5);
         }},
        {"motion reported in the same pass as the focus's return",
         [](TestWorld& w) {
             w.Frames(5);
             // Queued after the frames, so it is still waiting when the helper pushes FocusGained
             // and both arrive in the same pass.
             w.backend.PushMotion(0, -60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BallState s = BallAfterTimeAway(c.away);
        EXPECT_EQ(s.speed, still.speed);
        EXPECT_EQ(s.x, still.x);
        EXPECT_EQ(s.y, still.y);
    }
}
