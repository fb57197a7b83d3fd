#include <functional>
#include <ostream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/GameClock.h"
#include "app/MainForm.h"
#include "core/Screen.h"
#include "core/Ticker.h"
#include "frontend/Menu.h"
#include "platform/VirtualKeys.h"
#include "support/EmbeddedBytes.h"
#include "support/TestWorld.h"

// Rules of the main window's frame loop, each played through the real message loop from the
// start of the program.

namespace {

using platform::Event;

// A ticker whose every tick fails, as a fault inside a frame would.
class FailingTicker : public CTicker {
public:
    void Tick() override { throw std::runtime_error("Broken frame"); }
};

bool Pausing() { return MainForm->zoModeShift.Enabled() && !MainForm->zoFrameTimer.Enabled(); }

// From the start into the menu, with the pause of that state change over.
void IntoTheSettledMenu(TestWorld& w)
{
    w.StartUpToMenu();
    ASSERT_EQ(Game->State, gsMenu);
    w.Frame();
    ASSERT_TRUE(Pausing());
    w.Frame(500);
    ASSERT_FALSE(Pausing());
}

struct FrameLoopRule {
    const char* name;
    std::function<void(TestWorld&)> play;
};

const FrameLoopRule Rules[] = {
    {"NoFramesWhileInactiveAndARunningPauseWaits",
     [](TestWorld& w) {
         IntoTheSettledMenu(w);
         int shown = w.backend.presentCount;
         w.backend.Push({Event::Type::FocusLost});
         w.Frames(5);
         EXPECT_EQ(w.backend.presentCount, shown) << "a frame ran while inactive";
         w.backend.Push({Event::Type::FocusGained});
         w.Frame();
         EXPECT_EQ(w.backend.presentCount, shown + 1);

         // A state change, then the focus goes during its pause: the pause outlasts its 500 ms.
         Game->GoSplash();
         w.Frame();
         ASSERT_TRUE(Pausing());
         shown = w.backend.presentCount;
         w.backend.Push({Event::Type::FocusLost});
         w.Frame(600);
         w.Frame(600);
         EXPECT_TRUE(Pausing()) << "the pause ended while inactive";
         EXPECT_EQ(w.backend.presentCount, shown);
         // Back in front, the overdue pause ends at once and the frames go on.
         w.backend.Push({Event::Type::FocusGained});
         w.Frame();
         EXPECT_FALSE(Pausing());
         EXPECT_EQ(w.backend.presentCount, shown + 1);
     }},
    {"AnErrorInAFrameSkipsTheFlipAndKeepsTheKeyEdges",
     [](TestWorld& w) {
         IntoTheSettledMenu(w);
         const int presents = w.backend.presentCount;
         const std::int16_t selected = Game->Menu->CurrentMenu->Selected;
         CTicker* failing = NewTicker<FailingTicker>();
         Game->AddChild(failing);
         w.backend.PushKeyDown(platform::VK_DOWN);
         w.Frame();
         ASSERT_EQ(w.backend.errorBoxes.size(), 1u);
         EXPECT_EQ(w.backend.errorBoxes[0], "Broken frame.");
         EXPECT_EQ(w.backend.presentCount, presents) << "the broken frame was shown";
         EXPECT_TRUE(GameScreen->KeyPressed[platform::VK_DOWN]) << "the press was dropped";
         // The next good frame still gets the press.
         failing->Kill();
         w.Frame();
         EXPECT_EQ(w.backend.presentCount, presents + 1);
         EXPECT_NE(Game->Menu->CurrentMenu->Selected, selected);
         EXPECT_FALSE(GameScreen->KeyPressed[platform::VK_DOWN]);
         w.backend.PushKeyUp(platform::VK_DOWN);
     }},
    {"AStateChangeDuringAPauseGivesASecondPause",
     [](TestWorld& w) {
         w.StartUpToMenu();
         w.Frame();
         ASSERT_TRUE(Pausing());
         const int shown = w.backend.presentCount;
         Game->GoSplash();
         // The first pause ends after its 500 ms, and the frame that follows at once finds
         // the state changed again: a second pause of its own, with nothing shown.
         w.Frame(500);
         EXPECT_TRUE(Pausing());
         EXPECT_EQ(w.backend.presentCount, shown);
         w.Frame(499);
         EXPECT_TRUE(Pausing());
         EXPECT_EQ(w.backend.presentCount, shown);
         w.Frame(1);
         EXPECT_FALSE(Pausing());
         EXPECT_EQ(Game->State, gsSplash);
         EXPECT_EQ(w.backend.presentCount, shown + 1);
     }},
    {"TheMenuLoopFollowsTheIntrosEndOnce",
     [](TestWorld& w) {
         IntoTheSettledMenu(w);
         const std::int32_t introEnd = Game->MenuLoopAt - MenuLoopDelay +
                                       std::int32_t(platform::WaveLengthMs(EmbeddedBytes("sounds/menuintro.wav")));
         while (GameClock->GameTime + 20 < introEnd)
             w.Frame(20);
         w.Frame(introEnd - 1 - GameClock->GameTime);
         EXPECT_EQ(w.backend.mixer->CountPlays("menuloop"), 0);
         w.Frame(1);
         EXPECT_EQ(w.backend.mixer->CountPlays("menuloop"), 1) << "on the intro's last sample";
         // The game's timer, due a little later, finds it sounding and leaves it be.
         w.Frames(50, 100);
         EXPECT_EQ(w.backend.mixer->CountPlays("menuloop"), 1);
         EXPECT_EQ(w.backend.mixer->CountPlays("menuintro"), 1);
         EXPECT_EQ(Game->MenuLoopAt, 0);
     }},
    {"WithoutAQueueTheMenuLoopStartsStrictlyAfterItsDelayOnce",
     [](TestWorld& w) {
         w.backend.mixerCanQueue = false;
         IntoTheSettledMenu(w);
         const std::int32_t loopAt = Game->MenuLoopAt;
         ASSERT_NE(loopAt, 0);
         while (GameClock->GameTime + 20 < loopAt)
             w.Frame(20);
         w.Frame(loopAt - GameClock->GameTime);
         ASSERT_EQ(GameClock->GameTime, loopAt);
         EXPECT_EQ(w.backend.mixer->CountPlays("menuloop"), 0) << "started at its due time";
         w.Frame(1);
         EXPECT_EQ(w.backend.mixer->CountPlays("menuloop"), 1);
         w.Frames(50, 100);
         EXPECT_EQ(w.backend.mixer->CountPlays("menuloop"), 1);
         EXPECT_EQ(w.backend.mixer->CountPlays("menuintro"), 1);
     }},
};

void PrintTo(const FrameLoopRule& rule, std::ostream* os) { *os << rule.name; }

class FrameLoop : public testing::TestWithParam<FrameLoopRule> {};

TEST_P(FrameLoop, Rule)
{
    TestWorld w;
    GetParam().play(w);
}

INSTANTIATE_TEST_SUITE_P(Rules, FrameLoop, testing::ValuesIn(Rules),
                         [](const testing::TestParamInfo<FrameLoopRule>& i) { return std::string(i.param.name); });

}  // namespace
