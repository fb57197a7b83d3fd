#include <cstdlib>

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Game.h"
#include "core/GameClock.h"
#include "app/MainForm.h"
#include "core/Screen.h"
#include "frontend/SplashScreen.h"
#include "platform/GameError.h"
#include "platform/VirtualKeys.h"
#include "profile/ScoreHandler.h"
#include "support/EmbeddedBytes.h"
#include "support/ScratchFolder.h"
#include "support/TestWorld.h"
#include "support/WithoutRights.h"

using platform::RGB565;

namespace {

constexpr platform::Pixel White = RGB565(255, 255, 255);

// Runs frames until the game leaves the splash, at most `limit` of them.
int FramesUntilMenu(TestWorld& w, int limit, int ms = 20)
{
    for (int i = 0; i < limit; ++i) {
        w.Frame(ms);
        if (Game->State == gsMenu)
            return i + 1;
    }
    return -1;
}

}  // namespace

TEST(Startup, NothingRunsBeforeTheStartUpTimer)
{
    TestWorld w;
    w.backend.PushKey(platform::VK_ESCAPE);  // before the screen service exists: no effect
    w.clock.Advance(99);
    w.Step();
    EXPECT_EQ(GameScreen, nullptr);
    EXPECT_EQ(Game, nullptr);
    EXPECT_EQ(w.backend.presentCount, 0);
    EXPECT_EQ(w.backend.caption, "Quorvin");
    EXPECT_EQ(w.backend.clientWidth, 792);
    EXPECT_EQ(w.backend.clientHeight, 573);

    w.clock.Advance(1);
    w.Step();
    ASSERT_NE(Game, nullptr);
    EXPECT_EQ(Game->State, gsSplash);
    EXPECT_TRUE(w.backend.fullScreen);
    EXPECT_EQ(w.backend.border, platform::BorderStyle::None);
    EXPECT_FALSE(w.backend.cursorVisible);
    // Full-screen play holds the pointer, so steering never stops at the screen's edge.
    EXPECT_TRUE(w.backend.relativeMouse);
    // The display paces the presents in full screen as in a window.
    EXPECT_TRUE(w.backend.waitVBlank);
    EXPECT_TRUE(MainForm->zoFrameTimer.Enabled());
    EXPECT_FALSE(MainForm->zoInitTimer.Enabled());
    // The first frame ran in the same pass, with a time factor of 0 and the white screen.
    EXPECT_EQ(w.backend.presentCount, 1);
    EXPECT_EQ(GameScreen->FrameFactor, 0.0);
    EXPECT_EQ(w.Screen().GetPixel(0, 0), White);
    EXPECT_EQ(w.Screen().GetPixel(400, 300), White);
    EXPECT_FALSE(GameScreen->KeyPressed[platform::VK_ESCAPE]);
    EXPECT_EQ(Game->State, gsSplash);

    w.Frame(100);
    EXPECT_DOUBLE_EQ(GameScreen->FrameFactor, 4.5);
}

TEST(Startup, SplashPhasesAndTiming)
{
    TestWorld w;
    w.StartUp();
    CSplashScreen* splash = Game->Splash;
    ASSERT_NE(splash, nullptr);
    const std::int32_t t0 = GameClock->GameTime;
    EXPECT_EQ(w.backend.mixer->CountPlays("menuintro"), 1);

    // White until the first tick after 3000 ms.
    while (GameClock->GameTime + 20 <= t0 + 3000)
        w.Frame(20);
    EXPECT_EQ(splash->Phase, 0);
    EXPECT_EQ(w.Screen().GetPixel(400, 300), White);
    w.Frame(20);
    w.Frame(20);
    ASSERT_EQ(splash->Phase, 1);
    // The zoom steps 2 percent a frame, whatever the frame time.
    int before = splash->ZoomPercent;
    w.Frame(200);
    EXPECT_EQ(splash->ZoomPercent, before + 2);
    // At 50 percent the picture covers (200, 150)-(600, 450) and the rest stays white.
    while (splash->ZoomPercent < 50)
        w.Frame(20);
    EXPECT_NE(w.Screen().GetPixel(400, 300), White);
    EXPECT_NE(w.Screen().GetPixel(200, 150), White);
    EXPECT_EQ(w.Screen().GetPixel(199, 150), White);
    EXPECT_EQ(w.Screen().GetPixel(600, 300), White);
    int frames = 0;
    while (splash->Phase == 1 && frames++ < 100)
        w.Frame(20);
    EXPECT_EQ(splash->ZoomPercent, 100);
    EXPECT_EQ(splash->Phase, 2);
    EXPECT_NE(w.Screen().GetPixel(0, 0), White);

    // The menu follows just after 10.85 s.
    while (GameClock->GameTime + 20 <= t0 + 10850)
        w.Frame(20);
    EXPECT_EQ(Game->State, gsSplash);
    ASSERT_GT(FramesUntilMenu(w, 5), 0);
    EXPECT_EQ(Game->Splash, nullptr);
    // The music runs on into the menu without a restart.
    EXPECT_EQ(w.backend.mixer->CountPlays("menuintro"), 1);
    EXPECT_EQ(w.backend.mixer->CountStops("menuintro"), 0);
}

TEST(Startup, ZoomRunsWholeAfterAStall)
{
    TestWorld w;
    w.StartUp();
    w.Frame(12000);  // a stall longer than the whole splash
    CSplashScreen* splash = Game->Splash;
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Phase, 1);
    EXPECT_EQ(splash->ZoomPercent, 2);
    w.Frames(49);
    EXPECT_EQ(splash->Phase, 2);
    w.Frame();
    EXPECT_EQ(splash->Phase, 3);
    w.Frame();
    EXPECT_EQ(Game->State, gsMenu);
}

TEST(Startup, EscInTheSplashEntersTheMenuOnce)
{
    for (int atMs : {500, 3500, 9000}) {
        TestWorld w;
        w.StartUp();
        while (GameClock->GameTime < atMs)
            w.Frame(20);
        ASSERT_EQ(Game->State, gsSplash);
        w.backend.PushKey(platform::VK_ESCAPE);
        w.Frame();
        EXPECT_EQ(Game->State, gsMenu) << atMs;
        EXPECT_EQ(w.backend.mixer->CountPlays("menuintro"), 1);
    }
}

TEST(Startup, PauseAfterAStateChange)
{
    TestWorld w;
    w.StartUp();
    w.Frame();
    w.backend.PushKey(platform::VK_ESCAPE);
    w.Frame();  // Esc: the menu state
    ASSERT_EQ(Game->State, gsMenu);
    const int presents = w.backend.presentCount;

    // The next frame sees the change and starts the pause: no tick, no flip.
    w.Frame();
    EXPECT_FALSE(MainForm->zoFrameTimer.Enabled());
    EXPECT_TRUE(MainForm->zoModeShift.Enabled());
    EXPECT_EQ(w.backend.presentCount, presents);

    // During the pause: a key press is kept, mouse motion is dropped.
    w.backend.PushKeyDown(platform::VK_RETURN);
    w.backend.PushMotion(30, 40);
    w.Frame(200);
    w.Frame(200);
    EXPECT_EQ(w.backend.presentCount, presents);
    w.Frame(100);  // 500 ms: the pause ends and frames start again
    EXPECT_TRUE(MainForm->zoFrameTimer.Enabled());
    EXPECT_FALSE(MainForm->zoModeShift.Enabled());
    EXPECT_EQ(w.backend.presentCount, presents + 1);
    // The first frame after the pause measured the whole gap since the last drawn frame (the
    // frame that found the change, 20 ms, and the pause, 500 ms), and hands the game no more
    // than a 100 ms frame of it.
    EXPECT_DOUBLE_EQ(GameScreen->FrameFactor, 4.5);
    EXPECT_EQ(GameScreen->MouseDeltaX(), 0);
    EXPECT_EQ(GameScreen->MouseDeltaY(), 0);
    w.backend.PushKeyUp(platform::VK_RETURN);
}

TEST(Startup, KeyPressFromThePauseReachesTheFirstFrame)
{
    TestWorld w;
    w.StartUp();
    w.backend.PushKey(platform::VK_ESCAPE);
    w.Frame();
    w.Frame();  // pause starts
    ASSERT_TRUE(MainForm->zoModeShift.Enabled());
    w.backend.PushKey(platform::VK_DOWN);
    w.Frame(250);
    EXPECT_TRUE(GameScreen->KeyPressed[platform::VK_DOWN]);
    w.Frame(250);  // pause over; the first frame sees the press, then it is used up
    EXPECT_FALSE(GameScreen->KeyPressed[platform::VK_DOWN]);
}

TEST(Startup, QuitIsHonouredAfterTheFlip)
{
    TestWorld w;
    w.StartUp();
    w.Frame();
    const int presents = w.backend.presentCount;
    Game->RequestQuit();
    w.Frame();
    EXPECT_EQ(w.backend.presentCount, presents + 1);
    EXPECT_TRUE(platform::GetApplication().Closed());
    EXPECT_EQ(MainForm->BorderStyle, platform::BorderStyle::Single);
}

TEST(Startup, TheWindowsCloseButtonEndsTheProgram)
{
    TestWorld w;
    w.StartUp();
    w.backend.PushClose();
    w.Step();
    EXPECT_TRUE(platform::GetApplication().Closed());
}


// The first frame waits only for the sounds that start at once, the menu intro and the loop
// queued behind it; the others are loaded one a frame after it, and a sound that plays before
// its turn is loaded right then.
TEST(Startup, SoundsNotNeededAtOnceAreLoadedAfterTheFirstFrame)
{
    TestWorld w;
    w.StartUp();
    ASSERT_NE(w.backend.mixer, nullptr);
    platform::RecordingMixer& mixer = *w.backend.mixer;
    ASSERT_EQ(w.backend.presentCount, 1);
    // The one frame so far loaded one more after its flip.
    ASSERT_EQ(mixer.loaded.size(), 3u);
    EXPECT_EQ(mixer.loaded[0], "menuintro");
    EXPECT_EQ(mixer.loaded[1], "menuloop");
    EXPECT_EQ(mixer.CountPlays("menuintro"), 1);

    GameScreen->PlaySound("hiscore");
    EXPECT_EQ(mixer.loaded.back(), "hiscore");
    EXPECT_EQ(mixer.CountPlays("hiscore"), 1);

    w.Frames(20);
    EXPECT_EQ(mixer.loaded.size(), 14u);
    for (const char* name : {"diamondgrab", "magnetbuzz", "menuloop", "totalhiscore"})
        EXPECT_EQ(std::count(mixer.loaded.begin(), mixer.loaded.end(), name), 1) << name;
    GameScreen->PlaySound("hiscore");
    EXPECT_EQ(std::count(mixer.loaded.begin(), mixer.loaded.end(), "hiscore"), 1) << "loaded once";
}

// The menu loop follows the intro's last sample; where the output cannot queue it, the game's
// timer starts it, counted from the game time at which the splash starts the intro, so the
// intro must really begin then: loading it on the way, which converts a long sound on the real
// output, would start it later and the loop over its end. However long loading it takes, and
// with or without Esc and the pause into the menu, the loop follows the intro: at once when
// queued, within a frame by the timer, and once.
TEST(Startup, MenuLoopFollowsTheIntroWhateverLoadingItCosts)
{
    struct Case {
        bool queued;
        int introLoadMs;
        int escAtMs;  // 0: the splash ends by itself
    };
    const std::uint32_t introLength = platform::WaveLengthMs(EmbeddedBytes("sounds/menuintro.wav"));
    ASSERT_GT(introLength, 13000u);
    for (const Case c : {Case{true, 1200, 0}, Case{true, 300, 5000}, Case{false, 0, 0}, Case{false, 300, 0},
                         Case{false, 1200, 0}, Case{false, 300, 5000}, Case{false, 1200, 9000}}) {
        SCOPED_TRACE(testing::Message() << (c.queued ? "queued" : "by the timer") << ", loading "
                                        << c.introLoadMs << " ms, Esc at " << c.escAtMs);
        TestWorld w;
        w.backend.onSoundLoad = [&](std::string_view name) {
            if (name == "menuintro")
                w.clock.Advance(c.introLoadMs);
        };
        w.backend.mixerCanQueue = c.queued;
        w.StartUp();
        platform::RecordingMixer& mixer = *w.backend.mixer;
        ASSERT_EQ(mixer.CountPlays("menuintro"), 1);
        const std::uint32_t introAt = mixer.log.front().tick;
        bool escSent = false;
        for (int i = 0; i < 1000 && mixer.CountPlays("menuloop") == 0; ++i) {
            if (c.escAtMs && !escSent && w.clock.TickCount() - introAt >= std::uint32_t(c.escAtMs)) {
                w.backend.PushKey(platform::VK_ESCAPE);
                escSent = true;
            }
            w.Frame(20);
        }
        w.Frames(100);  // past the timer too
        ASSERT_EQ(mixer.CountPlays("menuloop"), 1);
        EXPECT_EQ(Game->State, gsMenu);
        std::uint32_t loopAt = 0;
        for (const auto& e : mixer.log)
            if (e.action == "play" && e.sound == "menuloop")
                loopAt = e.tick;
        if (c.queued) {
            EXPECT_EQ(loopAt - introAt, introLength);
        } else {
            EXPECT_GT(loopAt - introAt, std::uint32_t(MenuLoopDelay));
            EXPECT_LE(loopAt - introAt, std::uint32_t(MenuLoopDelay + 20));
        }
        EXPECT_EQ(mixer.CountPlays("menuintro"), 1);
    }
}

// A sound whose bytes are no wave is tried once, in its turn after the first frames: one error
// box, then the frames go on without it, playing it does nothing, and a quit still ends the
// program.
TEST(Startup, ASoundThatCannotBeLoadedFailsOnce)
{
    TestWorld w;
    const unsigned char broken[] = {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'n', 'o', 'n', 'e'};
    MainForm->zoWaveList.Add("broken", broken, false, 0);
    w.StartUp();
    w.Frames(20);
    ASSERT_EQ(w.backend.errorBoxes, std::vector<std::string>{"Wave 'broken' cannot be read."});
    EXPECT_EQ(w.backend.mixer->loaded.size(), 14u);

    const int presents = w.backend.presentCount;
    GameScreen->PlaySound("broken");
    GameScreen->StopSound("broken");
    w.Frames(5);
    EXPECT_GT(w.backend.presentCount, presents);
    EXPECT_EQ(w.backend.errorBoxes.size(), 1u);

    Game->RequestQuit();
    w.Frame();
    EXPECT_TRUE(platform::GetApplication().Closed());
}

TEST(Startup, NoSoundOutputStopsTheStartUp)
{
    TestWorld w;
    w.backend.failSound = true;
    w.StartUp();
    ASSERT_EQ(w.backend.errorBoxes.size(), 1u);
    EXPECT_EQ(w.backend.errorBoxes[0].back(), '.');
    EXPECT_EQ(Game, nullptr);
    EXPECT_FALSE(MainForm->zoFrameTimer.Enabled());
    // Nothing would ever run again: once the box is answered the program ends, with an error.
    w.Frames(10);
    EXPECT_EQ(w.backend.presentCount, 0);
    EXPECT_TRUE(platform::GetApplication().Closed());
    EXPECT_EQ(platform::GetApplication().ExitStatus(), 1);
}

TEST(Startup, NoDisplayStopsTheStartUp)
{
    TestWorld w;
    w.backend.failDisplay = true;
    w.StartUp();
    ASSERT_EQ(w.backend.errorBoxes.size(), 1u);
    EXPECT_EQ(w.backend.errorBoxes[0], "The display could not be created.");
    EXPECT_FALSE(MainForm->zoFrameTimer.Enabled());
    w.Frames(5);
    EXPECT_EQ(w.backend.presentCount, 0);
    // The window shows a picture of its own behind the box; once it is answered the program
    // ends rather than leave an empty window.
    EXPECT_TRUE(w.backend.windowSeen);
    EXPECT_TRUE(platform::GetApplication().Closed());
    EXPECT_EQ(platform::GetApplication().ExitStatus(), 1);
}

// An error once the frames run (a level that cannot be read) leaves the game running.
TEST(Startup, AnErrorAfterTheFirstFramesLeavesTheProgramRunning)
{
    TestWorld w;
    w.StartUpToMenu();
    platform::GetApplication().Guard([] { throw EGameError("Cannot open file level1.lvl"); });
    w.Frames(5);
    EXPECT_FALSE(platform::GetApplication().Closed());
    EXPECT_EQ(platform::GetApplication().StatusOnQuit(), 0);
}

TEST(Startup, AnErrorWithAWindowThatCannotShowEndsTheProgramAfterTheBox)
{
    TestWorld w;
    w.backend.failDisplay = true;
    w.backend.windowCanShow = false;
    ::testing::internal::CaptureStderr();
    w.StartUp();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Quorvin: The display could not be created.\n");
    EXPECT_EQ(w.backend.errorBoxes.size(), 1u);
    EXPECT_TRUE(platform::GetApplication().Closed());
    EXPECT_EQ(platform::GetApplication().ExitStatus(), 1);
}

TEST(Startup, APlayerFileThatCannotBeReadIsLeftOutAndTheMenuIsReached)
{
    TestWorld w;
    const auto bob = w.Dir() / "Players" / "Bob.sco";
    WriteAllBytes(w.Dir() / "Players" / "Ann.sco", std::vector<std::uint8_t>(1604, 0));
    WriteAllBytes(bob, {3, 0, 0, 0});
    std::filesystem::permissions(bob, std::filesystem::perms::none);
    WithoutRights(w.Dir(), [&] {
        ::testing::internal::CaptureStderr();
        w.StartUpToMenu();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(w.backend.errorBoxes.empty());
        ASSERT_NE(Game, nullptr);
        EXPECT_EQ(Game->State, gsMenu);
        ASSERT_EQ(Game->ScoreHandler->GetPlayers().size(), 1u);
        EXPECT_EQ(Game->ScoreHandler->GetPlayers()[0]->Name, "Ann");
        EXPECT_EQ(said, "Players/Bob.sco: left out, it cannot be read (Cannot open file Players/Bob.sco)\n");
    });
    std::filesystem::permissions(bob, std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadAllBytes(bob), (std::vector<std::uint8_t>{3, 0, 0, 0}));
}

TEST(Startup, EditorBuildOpensItsWindowAndPausesFirst)
{
    TestWorld w(/*editor=*/true);
    w.StartUp();
    EXPECT_EQ(w.backend.caption, "Quorvin - LevelEditor");
    EXPECT_FALSE(w.backend.fullScreen);
    EXPECT_EQ(w.backend.border, platform::BorderStyle::Dialog);
    EXPECT_FALSE(w.backend.relativeMouse);
    EXPECT_TRUE(w.backend.waitVBlank);
    ASSERT_NE(Game, nullptr);
    EXPECT_EQ(Game->State, gsEditor);
    EXPECT_TRUE(Game->Silent);
    // The first frame finds the change from the splash state and pauses.
    EXPECT_TRUE(MainForm->zoModeShift.Enabled());
    EXPECT_EQ(w.backend.presentCount, 0);
}

TEST(Startup, DisplayChangingSizeRepaintsTheWholeHud)
{
    TestWorld w(/*editor=*/true);
    w.StartUp();
    ASSERT_NE(GameScreen, nullptr);
    platform::Display& display = MainForm->zoDxDraw;

    // Opened again at its old size: the surfaces keep their size and the counter stands.
    GameScreen->HudFrames = 2;
    display.Initialize();
    EXPECT_EQ(GameScreen->HudFrames, 2);

    // The display now fills the whole window, as for test play: the heads-up display is painted anew.
    display.controlWidth = TMainForm::ClientWidth;
    display.Initialize();
    EXPECT_EQ(display.Width(), TMainForm::ClientWidth);
    EXPECT_EQ(GameScreen->HudFrames, 0);
}

// The program ends with quick_exit, but an exit from anywhere while the main window lives must
// release the window, the screen and the game before the application they hang on.
TEST(StartupDeathTest, AnExitWhileTheGameRunsReleasesItsObjectsInOrder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TestWorld w;
            w.StartUpToMenu();
            std::exit(Game && MainForm ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}
