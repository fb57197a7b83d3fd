/*
 * Checks the screen's per-frame input: the frame factor that BeginFrame derives from the clock,
 * key edges, each key's repeat gate, the typed-key ring, mouse clicks and motion, the fills and
 * Init. Keys arrive through KeyDown and KeyUp. A consumer takes an edge with ConsumeKey or a
 * queued key with ReadQueuedKey, and ClearKeyEdges ends the frame, so a press not taken in its own
 * frame is lost. Mouse state is read from the fake device at each BeginFrame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameError.h"
#include "platform/VirtualKeys.h"
#include "support/ScreenFixture.h"

namespace {

using platform::VK_A;
using platform::VK_DOWN;
using platform::VK_ESCAPE;
using platform::VK_RETURN;
using screenfixture::PaintedBox;

class ScreenInputTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Keys count only once the game time is positive.
        AdvanceGameTime(1000);
    }

    // One frame as the frame loop runs it: the clock moves, the game clock catches up, the
    // frame begins, `consume` reads the keys, the edges are dropped.
    template <class Consume>
    void Frame(int ms, Consume consume)
    {
        // The game clock moves before BeginFrame, so the times a consumer records advance by
        // exactly ms per frame.
        AdvanceGameTime(ms);
        screen->BeginFrame();
        consume();
        screen->ClearKeyEdges();
    }
};

TEST_F(ScreenInputTest, FrameFactorIsTheLastFrameInFortyFifthsOfASecond)
{
    struct Case {
        std::uint32_t previous, now;
        double factor;
    };
    // The factor is the elapsed milliseconds times 45 / 1000: 100 ms gives 4.5 and 22 ms gives
    // 0.99. Anything past 100 ms is held at 4.5, and across the wrap 0xFFFFFFF0 to 0x10 is 32 ms,
    // giving 1.44.
    const Case cases[] = {
        {5000, 5100, 4.5},
        {5000, 5001, 0.045},
        {5000, 5022, 0.99},
        {5000, 5000, 0.0},
        // The tick count wraps at 2^32; the elapsed time is still 32 ms.
        {0xFFFFFFF0u, 0x10u, 1.44},
        // A longer frame hands the game no more than a 100 ms frame.
        {5000, 5101, 4.5},
        {5000, 5520, 4.5},
        {5000, 11000, 4.5},
        {0xFFFFFFF0u, 6000, 4.5},
    };
    for (const Case& c : cases) {
        // The previous tick is set directly, so one BeginFrame measures exactly the given
        // interval.
        screen->LastFrameTick = c.previous;
        clock.SetTickCount(c.now);
        screen->BeginFrame();
        EXPECT_DOUBLE_EQ(screen->FrameFactor, c.factor) << c.previous << " -> " << c.now;
        EXPECT_EQ(screen->LastFrameTick, c.now);
    }
}

TEST_F(ScreenInputTest, FirstFrameHasFactorZeroWhateverTheClockSays)
{
    clock.SetTickCount(123456);
    screen->BeginFrame();
    // With no previous frame there is no interval to measure, even though the clock is far from
    // zero.
    EXPECT_EQ(screen->FrameFactor, 0.0);
    clock.Advance(100);
    screen->BeginFrame();
    EXPECT_DOUBLE_EQ(screen->FrameFactor, 4.5);
}

TEST_F(ScreenInputTest, NoKeyCountsWhileTheGameTimeIsZero)
{
    GameClock->GameTime = 0;
    screen->KeyDown(VK_A);
    // Neither the edge nor the queue takes the key.
    EXPECT_FALSE(screen->ConsumeKey(VK_A));
    EXPECT_EQ(screen->ReadQueuedKey(), 0);
}

TEST_F(ScreenInputTest, APressCountsOnceAndGoesToTheFirstConsumer)
{
    screen->KeyDown(VK_RETURN);
    screen->KeyDown(VK_RETURN);  // the system's auto-repeat within the same frame
    EXPECT_TRUE(screen->ConsumeKey(VK_RETURN));
    EXPECT_FALSE(screen->ConsumeKey(VK_RETURN));
    // Only one of the two key-downs reached the queue.
    EXPECT_EQ(screen->ReadQueuedKey(), VK_RETURN);
    EXPECT_EQ(screen->ReadQueuedKey(), 0);
}

TEST_F(ScreenInputTest, PressAndReleaseBetweenFramesStillGivesAnEdge)
{
    screen->KeyDown(VK_ESCAPE);
    // The release does not clear the edge that the press set, so the next frame still sees it.
    screen->KeyUp(VK_ESCAPE);
    bool seen = false;
    Frame(20, [&] { seen = screen->ConsumeKey(VK_ESCAPE); });
    EXPECT_TRUE(seen);
}

TEST_F(ScreenInputTest, UnconsumedPressIsGoneAfterItsFrame)
{
    screen->KeyDown(VK_ESCAPE);
    Frame(20, [] {});
    bool seen = true;
    Frame(20, [&] { seen = screen->ConsumeKey(VK_ESCAPE); });
    EXPECT_FALSE(seen);
}

// A held key: the system repeats its key-down before every 20 ms frame for a second. A counted
// key-down is consumed in the next frame, and the delay runs from there, so the key steps every
// delay plus one frame.
TEST_F(ScreenInputTest, HeldKeyStepsOnlyWhenTheConsumerSetsARepeatDelay)
{
    struct Case {
        const char* what;
        std::int32_t repeatDelay;  // 0: the consumer sets none
        int presses;
        std::int32_t interval;
    };
    // With a 200 ms delay, the counted presses fall at frames 0, 11, 22, 33 and 44 of the 50, 220
    // ms apart. With 100 ms they fall on every 6th frame from 0 to 48, nine in all. Without a
    // delay the held key counts only once.
    const Case cases[] = {
        {"no repeat delay", 0, 1, 0},
        {"200 ms repeat delay", 200, 5, 220},
        {"100 ms repeat delay", 100, 9, 120},
    };
    for (const Case& c : cases) {
        // Clears the gate left by the previous case, so each case starts with a countable press.
        screen->ResetKeyRepeat();
        std::vector<std::int32_t> pressedAt;
        for (int frame = 0; frame < 50; ++frame) {
            screen->KeyDown(VK_DOWN);
            Frame(20, [&] {
                if (screen->ConsumeKey(VK_DOWN)) {
                    pressedAt.push_back(GameClock->GameTime);
                    if (c.repeatDelay)
                        screen->SetKeyRepeat(VK_DOWN, c.repeatDelay);
                }
            });
        }
        screen->KeyUp(VK_DOWN);
        EXPECT_EQ(static_cast<int>(pressedAt.size()), c.presses) << c.what;
        for (std::size_t i = 1; i < pressedAt.size(); ++i)
            EXPECT_EQ(pressedAt[i] - pressedAt[i - 1], c.interval) << c.what;
    }
}

TEST_F(ScreenInputTest, RepeatDelaySetAfterAReleaseHoldsTheNextPressUntilReleasedAgain)
{
    screen->KeyDown(VK_DOWN);
    screen->KeyUp(VK_DOWN);
    Frame(20, [&] {
        ASSERT_TRUE(screen->ConsumeKey(VK_DOWN));
        // Although it is set after the release, the delay still closes the gate for the next
        // key-down.
        screen->SetKeyRepeat(VK_DOWN, 200);
    });
    // A new press within the delay does not count.
    screen->KeyDown(VK_DOWN);
    bool seen = true;
    Frame(20, [&] { seen = screen->ConsumeKey(VK_DOWN); });
    EXPECT_FALSE(seen);
    // A release reopens the gate at once.
    screen->KeyUp(VK_DOWN);
    screen->KeyDown(VK_DOWN);
    Frame(20, [&] { seen = screen->ConsumeKey(VK_DOWN); });
    EXPECT_TRUE(seen);
}

TEST_F(ScreenInputTest, InitOpensEveryKeyGate)
{
    screen->SetKeyRepeat(VK_A, 5000);
    screen->KeyPressed[VK_RETURN] = true;
    // Init runs again on the fixture's screen and must reset both arrays that the lines above
    // disturbed.
    screen->Init(&display, &pictures, &sounds, &mouse);
    for (int key = 0; key < KeyCodeCount; ++key)
        ASSERT_EQ(screen->KeyRepeatAt[key], 1) << key;
    EXPECT_FALSE(screen->KeyPressed[VK_RETURN]);
}

TEST_F(ScreenInputTest, KeyCodesOutsideTheArraysAreIgnored)
{
    // These codes lie outside the key arrays: they give no edge and no queued key, and
    // SetKeyRepeat and KeyUp change nothing for them.
    for (std::uint16_t key : {std::uint16_t(256), std::uint16_t(300), std::uint16_t(65535)}) {
        screen->KeyDown(key);
        EXPECT_FALSE(screen->ConsumeKey(key)) << key;
        screen->SetKeyRepeat(key, 200);
        screen->KeyUp(key);
    }
    // A write index still at 0 shows that none of them was queued.
    EXPECT_EQ(screen->KeyQueueWrite, 0);
    for (int key = 0; key < KeyCodeCount; ++key) {
        ASSERT_EQ(screen->KeyRepeatAt[key], 1) << key;
        ASSERT_FALSE(screen->KeyPressed[key]) << key;
    }
}

TEST_F(ScreenInputTest, TypedKeysComeOutOfTheQueueInOrder)
{
    EXPECT_EQ(screen->ReadQueuedKey(), 0);
    const std::string typed = "Q7Z";
    for (char c : typed) {
        // The characters' codes serve as key codes, so Q, 7 and Z read back as the same bytes.
        screen->KeyDown(static_cast<std::uint16_t>(c));
        screen->KeyUp(static_cast<std::uint16_t>(c));
    }
    for (char c : typed)
        EXPECT_EQ(screen->ReadQueuedKey(), static_cast<std::uint8_t>(c));
    EXPECT_EQ(screen->ReadQueuedKey(), 0);

    screen->KeyDown(VK_A);
    // ClearKeyQueue drops a key that was queued but not yet read.
    screen->ClearKeyQueue();
    EXPECT_EQ(screen->ReadQueuedKey(), 0);
}

TEST_F(ScreenInputTest, AFullKeyQueueKeepsTheKeysWaitingInIt)
{
    std::vector<std::uint8_t> typed;
    for (int i = 0; i < 120; ++i) {
        const auto key = static_cast<std::uint16_t>(VK_A + i % 26);
        screen->KeyDown(key);
        screen->KeyUp(key);
        // Clearing the edges makes every press a new one, so each of the 120 tries to enter the
        // ring.
        screen->ClearKeyEdges();
        typed.push_back(static_cast<std::uint8_t>(key));
    }
    // The ring holds 99; the presses after that are not queued.
    for (int i = 0; i < KeyQueueSize - 1; ++i)
        ASSERT_EQ(screen->ReadQueuedKey(), typed[i]) << i;
    // The 21 presses after the ring filled were dropped, not held back.
    EXPECT_EQ(screen->ReadQueuedKey(), 0);
    // Once read, the ring takes keys again, across its wrap.
    screen->KeyDown(VK_RETURN);
    EXPECT_EQ(screen->ReadQueuedKey(), VK_RETURN);
}

TEST_F(ScreenInputTest, MouseClickIsReportedOnceToTheFirstCaller)
{
    screen->BeginFrame();
    mouse.SetButton(0, true);
    screen->BeginFrame();
    // BeginFrame saw the button go down since its last poll, so the click is latched for one
    // reader.
    EXPECT_TRUE(screen->MouseClicked(0));
    EXPECT_FALSE(screen->MouseClicked(0));
    screen->BeginFrame();  // still held
    EXPECT_FALSE(screen->MouseClicked(0));
    mouse.SetButton(0, false);
    screen->BeginFrame();
    EXPECT_FALSE(screen->MouseClicked(0));
    mouse.SetButton(0, true);
    screen->BeginFrame();
    EXPECT_TRUE(screen->MouseClicked(0));
    // The other buttons have latches of their own; numbers outside 0 to 3 are never clicked.
    EXPECT_FALSE(screen->MouseClicked(1));
    EXPECT_FALSE(screen->MouseClicked(-1));
    EXPECT_FALSE(screen->MouseClicked(4));
}

TEST_F(ScreenInputTest, TapBetweenTwoPollsCountsAsOnePress)
{
    screen->BeginFrame();
    mouse.SetButton(2, true);
    // The button goes down and up between two polls, and the next BeginFrame still reports the
    // press.
    mouse.SetButton(2, false);
    screen->BeginFrame();
    EXPECT_TRUE(screen->MouseClicked(2));
    // The tap is over: the next poll sees the button up.
    screen->BeginFrame();
    EXPECT_FALSE(screen->MouseClicked(2));
    screen->BeginFrame();
    EXPECT_FALSE(screen->MouseClicked(2));
}

TEST_F(ScreenInputTest, TapWhileInactiveIsNotReported)
{
    screen->BeginFrame();
    mouse.SetActive(false);
    mouse.SetButton(0, true);
    mouse.SetButton(0, false);
    // A press and release made while the device was inactive leave no click behind.
    mouse.SetActive(true);
    screen->BeginFrame();
    EXPECT_FALSE(screen->MouseClicked(0));
}

TEST_F(ScreenInputTest, MouseMotionIsThatOfTheLastPoll)
{
    mouse.AddMotion(7, -3);
    screen->BeginFrame();
    EXPECT_EQ(screen->MouseDeltaX(), 7);
    EXPECT_EQ(screen->MouseDeltaY(), -3);
    screen->BeginFrame();
    // The second poll found no new motion, so both deltas return to 0.
    EXPECT_EQ(screen->MouseDeltaX(), 0);
    EXPECT_EQ(screen->MouseDeltaY(), 0);
}

TEST_F(ScreenInputTest, WholeScreenFills)
{
    Back().Fill(1234);
    display.Front().Fill(1234);
    screen->Fill(255, 255, 255);
    EXPECT_EQ(Back().GetPixel(799, 599), platform::RGB565(255, 255, 255));
    screen->Clear();
    // Clear blanks only the back surface; the front keeps 1234.
    EXPECT_EQ(PaintedBox(Back()), platform::Rect{});
    EXPECT_EQ(display.Front().GetPixel(0, 0), 1234);
    Back().Fill(1234);
    screen->ClearBoth();
    EXPECT_EQ(PaintedBox(Back()), platform::Rect{});
    EXPECT_EQ(PaintedBox(display.Front()), platform::Rect{});
}

TEST_F(ScreenInputTest, InitStoresTheComponentsBeforeFailingWithoutSoundOutput)
{
    CScreen fresh;
    backend.failSound = true;
    // Init throws EGameError when the sound output fails, but only after storing the four
    // components and opening the key gates.
    EXPECT_THROW(fresh.Init(&display, &pictures, &sounds, &mouse), EGameError);
    EXPECT_EQ(fresh.DXDraw, &display);
    EXPECT_EQ(fresh.ImageList, &pictures);
    EXPECT_EQ(fresh.WaveList, &sounds);
    EXPECT_EQ(fresh.DXInput, &mouse);
    EXPECT_EQ(fresh.KeyRepeatAt[VK_A], 1);
}

}  // namespace
