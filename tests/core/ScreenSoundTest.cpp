#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameError.h"
#include "support/ScreenFixture.h"

namespace {

using screenfixture::PaintedBox;

class ScreenSoundTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        TickGame(1000);
    }
    // The voices the recorder was asked to start the sound on, in order.
    std::vector<int> PlayVoices(const std::string& sound)
    {
        std::vector<int> voices;
        for (const auto& e : Mixer().log)
            if (e.action == "play" && e.sound == sound)
                voices.push_back(e.voice);
        return voices;
    }
};

TEST_F(ScreenSoundTest, SoundsPlayOnCopiesByTheListsRules)
{
    // Unbounded: a second grab within a tenth of a second sounds on a second copy.
    screen->PlaySound("keygrab");
    clock.Advance(50);
    screen->PlaySound("keygrab");
    EXPECT_EQ(Mixer().SoundingCount("keygrab"), 2);
    // Once both have ended, a copy that is not sounding is used again.
    clock.Advance(200);
    screen->PlaySound("KeyGrab");
    EXPECT_EQ(sounds.CopyCount("keygrab"), 2);
    EXPECT_EQ(PlayVoices("keygrab")[2], PlayVoices("keygrab")[0]);

    // One copy at most: playing it again while it sounds starts it again.
    screen->PlaySound("menuintro");
    clock.Advance(1000);
    screen->PlaySound("menuintro");
    EXPECT_EQ(sounds.CopyCount("menuintro"), 1);
    EXPECT_EQ(Mixer().SoundingCount("menuintro"), 1);

    // A looped sound restarts its one loop.
    screen->PlaySound("menuloop");
    screen->PlaySound("menuloop");
    EXPECT_EQ(sounds.CopyCount("menuloop"), 1);
    EXPECT_EQ(Mixer().CountPlays("menuloop"), 2);
}

TEST_F(ScreenSoundTest, BoundedSoundRestartsItsOldestCopy)
{
    for (int i = 0; i < 4; ++i) {
        screen->PlaySound("boundedpair");
        clock.Advance(10);
    }
    const std::vector<int> voices = PlayVoices("boundedpair");
    ASSERT_EQ(voices.size(), 4u);
    EXPECT_NE(voices[0], voices[1]);
    EXPECT_EQ(voices[2], voices[0]);
    EXPECT_EQ(voices[3], voices[1]);
    EXPECT_EQ(Mixer().SoundingCount("boundedpair"), 2);
}

TEST_F(ScreenSoundTest, StopSilencesEveryCopy)
{
    screen->PlaySound("diamondgrab");
    screen->PlaySound("diamondgrab");
    screen->StopSound("diamondgrab");
    EXPECT_EQ(Mixer().SoundingCount("diamondgrab"), 0);
    EXPECT_EQ(Mixer().CountStops("diamondgrab"), 2);
}

TEST_F(ScreenSoundTest, UnknownSoundsRaiseTheListsError)
{
    for (bool play : {true, false}) {
        try {
            play ? screen->PlaySound("nosuch") : screen->StopSound("nosuch");
            FAIL() << "no error";
        } catch (const EGameError& e) {
            EXPECT_STREQ(e.what(), "Wave 'nosuch' not found");
        }
    }
}

TEST_F(ScreenSoundTest, MagnetBuzzRunsWhileAnyMagnetPulls)
{
    screen->MagnetBuzz(true);
    screen->MagnetBuzz(true);
    EXPECT_EQ(Mixer().CountPlays("magnetbuzz"), 1);
    screen->MagnetBuzz(false);
    EXPECT_EQ(Mixer().CountStops("magnetbuzz"), 0);
    EXPECT_EQ(Mixer().SoundingCount("magnetbuzz"), 1);  // looped, so still sounding
    screen->MagnetBuzz(false);
    EXPECT_EQ(Mixer().CountStops("magnetbuzz"), 1);
    EXPECT_EQ(screen->MagnetBuzzCount, 0);
}

TEST_F(ScreenSoundTest, LateOffAfterStopMagnetBuzzChangesNothing)
{
    screen->MagnetBuzz(true);
    screen->MagnetBuzz(true);
    screen->StopMagnetBuzz();
    EXPECT_EQ(screen->MagnetBuzzCount, 0);
    EXPECT_EQ(Mixer().SoundingCount("magnetbuzz"), 0);
    // The two magnets still send their offs; the count stays at 0.
    screen->MagnetBuzz(false);
    screen->MagnetBuzz(false);
    EXPECT_EQ(screen->MagnetBuzzCount, 0);
    EXPECT_EQ(Mixer().CountStops("magnetbuzz"), 1);
    // A magnet that pulls again starts the buzz again.
    screen->MagnetBuzz(true);
    EXPECT_EQ(Mixer().CountPlays("magnetbuzz"), 2);
    EXPECT_EQ(screen->MagnetBuzzCount, 1);
}

TEST_F(ScreenSoundTest, EditorStateIsSilentButStillStops)
{
    screen->PlaySound("menuloop");
    game->Silent = true;
    screen->PlaySound("jippie");
    screen->MagnetBuzz(true);
    EXPECT_EQ(screen->MagnetBuzzCount, 0);
    screen->PlaySoundLater("hiscore", 100);
    TickGame(200);
    screen->StopSound("menuloop");
    // The delayed sound was used up unheard; it does not come back once sound is allowed again.
    game->Silent = false;
    TickGame(200);
    EXPECT_EQ(Mixer().CountPlays("jippie"), 0);
    EXPECT_EQ(Mixer().CountPlays("magnetbuzz"), 0);
    EXPECT_EQ(Mixer().CountPlays("hiscore"), 0);
    EXPECT_EQ(Mixer().CountStops("menuloop"), 1);
    EXPECT_TRUE(game->Children.empty());
}

TEST_F(ScreenSoundTest, DelayedSoundPlaysInTheFirstTickPastItsDelayEvenWhenTheBoardEnds)
{
    screen->PlaySoundLater("hiscore", 150);
    board->Kill();
    game->Board = nullptr;
    TickGame(150);  // exactly 150 ms later: not yet past
    EXPECT_EQ(Mixer().CountPlays("hiscore"), 0);
    TickGame(1);
    EXPECT_EQ(Mixer().CountPlays("hiscore"), 1);
    TickGame(500);
    EXPECT_EQ(Mixer().CountPlays("hiscore"), 1);
    EXPECT_TRUE(game->Children.empty());
}

TEST_F(ScreenSoundTest, MenuMusicIntroThenLoop)
{
    screen->StartMenuMusic();
    const std::int32_t loopAt = game->MenuLoopAt;
    EXPECT_EQ(loopAt, GameClock->GameTime + MenuLoopDelay);
    TickGame(5000);
    screen->StartMenuMusic();  // already on: neither restarted nor moved
    EXPECT_EQ(Mixer().CountPlays("menuintro"), 1);
    EXPECT_EQ(game->MenuLoopAt, loopAt);

    // The loop follows on the intro's own voice, on its last sample (13526 ms in), before the
    // game's timer; the timer, due 4 ms later, finds it sounding.
    TickGame(13526 - 5000 - 1);
    EXPECT_EQ(Mixer().CountPlays("menuloop"), 0);
    TickGame(1);
    EXPECT_EQ(Mixer().CountPlays("menuloop"), 1);
    EXPECT_EQ(PlayVoices("menuloop"), PlayVoices("menuintro"));
    TickGame(MenuLoopDelay - 13526 + 1);
    EXPECT_EQ(game->MenuLoopAt, 0);
    TickGame(20000);
    EXPECT_EQ(Mixer().CountPlays("menuloop"), 1);
    EXPECT_TRUE(screen->MenuMusicOn);
}

TEST_F(ScreenSoundTest, WhereTheOutputCannotQueueTheTimerStartsTheLoopOnce)
{
    Mixer().canQueue = false;
    screen->StartMenuMusic();
    TickGame(MenuLoopDelay);  // due, but not yet past
    EXPECT_EQ(Mixer().CountPlays("menuloop"), 0);
    TickGame(1);
    EXPECT_EQ(Mixer().CountPlays("menuloop"), 1);
    TickGame(20000);
    EXPECT_EQ(Mixer().CountPlays("menuloop"), 1);
    EXPECT_EQ(Mixer().CountPlays("menuintro"), 1);
}

TEST_F(ScreenSoundTest, StartingPlayStopsTheMenuMusicAndTheDueLoop)
{
    screen->EnterMenuScreen();
    screen->EnterMenuScreen();  // the splash's music goes on into the menu
    EXPECT_EQ(Mixer().CountPlays("menuintro"), 1);
    TickGame(MenuLoopDelay - 100);

    Back().Fill(1234);
    display.Front().Fill(1234);
    screen->HudFrames = 2;
    screen->ResetPlayScreen();
    EXPECT_TRUE(PaintedBox(Back()).Empty());
    EXPECT_TRUE(PaintedBox(display.Front()).Empty());
    EXPECT_EQ(screen->HudFrames, 0);
    EXPECT_FALSE(screen->MenuMusicOn);
    EXPECT_EQ(Mixer().SoundingCount("menuintro"), 0);
    EXPECT_EQ(game->MenuLoopAt, 0);
    TickGame(1000);
    EXPECT_EQ(Mixer().CountPlays("menuloop"), 0);

    // Back in the menu the music starts again from the intro.
    screen->EnterMenuScreen();
    EXPECT_EQ(Mixer().CountPlays("menuintro"), 2);
}

}  // namespace
