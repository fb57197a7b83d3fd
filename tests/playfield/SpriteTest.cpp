/*
 * Exercises board sprites through the SpriteTestBoard fixture, which builds a sprite of a given
 * kind at a position, places the ball by its centre and keeps a log of the mixer's sounds. The
 * first checks cover each kind's loop length, speed, touch radius and draw layer. Then come how
 * Tick advances the animation and decides a touch from the ball's centre and the summed radii.
 * Further cases limit touches and drawing to sprites near the view and apply each pick-up's
 * effect. Later tests tick the board's children to show a sprite leaving the list mid-walk, and
 * draw numbered pictures to pin each kind's screen offset and pattern.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/AssetTables.h"
#include "platform/Random.h"
#include "playfield/SpriteTestBoard.h"

using SpriteTest = SpriteTestBoard;

// RadiusSq holds the squared touch distance, e.g. 22 * 22 = 484, while magnets and repellers use
// 24 * 24 = 576.
TEST_F(SpriteTest, EachKindsLoopRadiusAndLayer)
{
    struct Case {
        Kind kind;
        int frames;
        double speed;
        double touchDistance;
        std::int32_t layer;
    };
    const Case cases[] = {
        {Kind::Diamond, 11, 0.4, 22, DrawLayerDefault},  {Kind::Mushroom, 19, 0.4, 22, DrawLayerDefault},
        {Kind::Key, 13, 0.4, 22, DrawLayerDefault},      {Kind::GoalFlag, 18, 0.5, 23, DrawLayerGoalFlag},
        {Kind::Battery, 19, 0.5, 22, DrawLayerDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        auto* s = static_cast<CSpriteLoopAnimated*>(Build(c.kind, 100, 100));
        EXPECT_EQ(s->FrameCount, c.frames);
        EXPECT_DOUBLE_EQ(s->AnimSpeed, c.speed);
        EXPECT_DOUBLE_EQ(s->RadiusSq, c.touchDistance * c.touchDistance);
        EXPECT_EQ(s->DrawLayer, c.layer);
        EXPECT_EQ(s->RandomStart, 1);
    }
    EXPECT_DOUBLE_EQ(Build(Kind::Magnet, 0, 0)->RadiusSq, 576);
    EXPECT_DOUBLE_EQ(Build(Kind::Repeller, 0, 0)->RadiusSq, 576);
}

TEST_F(SpriteTest, LoopsStartOnRandomWholeFrames)
{
    // Over 200 seeds, each of the battery's 19 frames must come up at least once, and every start
    // must be a whole number below 19.
    bool seen[19] = {};
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        platform::Randomize(seed);
        auto* battery = Add<CSpriteBattery>(0, 0);
        ASSERT_GE(battery->FramePos, 0);
        ASSERT_LT(battery->FramePos, 19);
        ASSERT_EQ(battery->FramePos, static_cast<int>(battery->FramePos));
        seen[static_cast<int>(battery->FramePos)] = true;
        battery->Kill();
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
}

TEST_F(SpriteTest, AnimationAdvancesByTheTimeFactorAndDropsTheOvershoot)
{
    struct Case {
        double start, factor, pos;
        int frame;
    };
    // The diamond loops 11 frames and moves 0.4 * FrameFactor per tick, so a factor of 2.5 gives
    // 1.0. Any sum reaching 11 restarts at 0, as 2 + 40 = 42 shows, and Frame is the whole part of
    // FramePos.
    const Case cases[] = {
        {10.8, 1, 0, 0},     // 11.2 wraps to the first frame, the 0.2 is lost
        {10.5, 1, 10.9, 10},  // still inside the loop
        {0, 2.5, 1.0, 1},    // a long frame moves further
        {3.3, 0, 3.3, 3},    // a first frame leaves the loop where it started
        {2, 100, 0, 0},      // a very long frame cannot run past the end
    };
    auto* diamond = Add<CSpriteDiamond>(-5000, -5000);  // far from the view: animates all the same
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        diamond->FramePos = c.start;
        GameScreen->FrameFactor = c.factor;
        diamond->Tick();
        EXPECT_NEAR(diamond->FramePos, c.pos, 1e-12);
        EXPECT_EQ(diamond->Frame, c.frame);
    }
}

TEST_F(SpriteTest, TouchReachIsTheSumOfTheRadiiFromTheBallsTouchCentre)
{
    struct Case {
        Kind kind;
        double dx, dy;
        bool touches;
    };
    // For the key's diagonal cases, 15.5 on both axes lies about 21.92 from the centre, inside 22,
    // while 15.6 lies about 22.06, outside. Reaches are inclusive, since exactly 22, 23 and 24 all
    // touch.
    const Case cases[] = {
        {Kind::Diamond, 22, 0, true},   {Kind::Diamond, 22.01, 0, false}, {Kind::Diamond, 0, -22, true},
        {Kind::Diamond, 0, 22.01, false}, {Kind::Battery, -22, 0, true},  {Kind::Key, 15.5, 15.5, true},
        {Kind::Key, 15.6, 15.6, false},  {Kind::GoalFlag, 23, 0, true},   {Kind::GoalFlag, 0, 23.01, false},
        {Kind::Magnet, 24, 0, true},     {Kind::Magnet, 24.01, 0, false}, {Kind::Repeller, 0, -24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " at " << c.dx << "," << c.dy);
        CSprite* s = Build(c.kind, 300, 200);
        PlaceBallCentre(300 + c.dx, 200 + c.dy);
        EXPECT_EQ(s->Touches(*ball), c.touches);
        s->Kill();
    }
}

TEST_F(SpriteTest, OnlyANormalBallTouchesAndAfterItsRecoveryThePickUpIsThere)
{
    // Pointers to members let one loop raise each ball flag in turn and lower it again before the
    // next.
    bool CBall::*const flags[] = {&CBall::Falling, &CBall::Dying, &CBall::RespawnPending, &CBall::GoalReached};
    auto* diamond = Add<CSpriteDiamond>(300, 200);
    PlaceBallCentre(300, 200);
    for (bool CBall::*flag : flags) {
        ball->*flag = true;
        EXPECT_FALSE(diamond->Touches(*ball));
        diamond->Tick();
        EXPECT_TRUE(diamond->Alive);
        ball->*flag = false;
    }
    EXPECT_EQ(ball->Score, 0);
    EXPECT_EQ(Plays("diamondgrab"), 0);
    // With all four flags down the ball is normal again, and this tick takes the same diamond.
    diamond->Tick();
    EXPECT_FALSE(diamond->Alive);
    EXPECT_EQ(ball->Score, 100);
}

TEST_F(SpriteTest, OnlySpritesNearTheViewAreTouchedAndDrawn)
{
    SetView(400, 300);  // right edge 1000, bottom edge 800
    struct Case {
        double x, y;
        bool near;
    };
    // A sprite counts as near up to 16 px outside each view edge, edges included. 1016 and 384
    // pass while 1017 and 383.9 fail, and 284 and 816 pass while 283 and 816.5 fail.
    const Case cases[] = {
        {1016, 500, true}, {1017, 500, false}, {384, 500, true},  {383.9, 500, false},
        {700, 284, true},  {700, 283, false},  {700, 816, true}, {700, 816.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const std::int32_t before = ball->Score;
        auto* diamond = Add<CSpriteDiamond>(c.x, c.y);
        PlaceBallCentre(c.x, c.y);
        diamond->Tick();
        EXPECT_EQ(ball->Score - before, c.near ? 100 : 0);
        EXPECT_EQ(diamond->Alive, !c.near);
        // A flag is never taken away, so it shows whether a near sprite asks to be drawn.
        auto* flag = Add<CSpriteGoalFlag>(c.x, c.y);
        // GoalReached keeps the ball from touching the flag, so DrawQueued reflects only the view
        // test.
        ball->GoalReached = true;
        flag->Tick();
        EXPECT_EQ(flag->DrawQueued, c.near);
        ball->GoalReached = false;
        diamond->Kill();
        flag->Kill();
    }
}

TEST_F(SpriteTest, InTheEditorSpritesAnimateAndShowButAreNeverTouched)
{
    // With Game->Silent set, sprites still animate (the key goes from 0 to 0.4) and still queue
    // their drawing. Yet the ball resting on them collects no key and hits no magnet.
    Game->Silent = true;
    auto* key = Add<CSpriteKey>(300, 200);
    auto* magnet = Add<CSpriteRoundMagnet>(300, 200);
    PlaceBallCentre(300, 200);
    key->FramePos = 0;
    key->Tick();
    magnet->Tick();
    EXPECT_TRUE(key->Alive);
    EXPECT_TRUE(key->DrawQueued);
    EXPECT_TRUE(magnet->DrawQueued);
    EXPECT_DOUBLE_EQ(key->FramePos, 0.4);
    EXPECT_EQ(ball->Keys[0], 0);
    EXPECT_EQ(Plays("magnetimpact"), 0);
}

TEST_F(SpriteTest, EachPickUpsEffectAndSound)
{
    struct Case {
        const char* name;
        Kind kind;
        const char* sound;
        bool stays;
        std::function<void(CBall&, CSprite&)> prepare;
        std::function<void(CBall&)> check;
    };
    // Battery energy is capped at 1000, so 900 + 300 gives 1000 while 400 + 50 gives 450. A key on
    // a ring already holding 5 still scores 250 but adds no key, and mushroom dizziness lasts 5000
    // of game time.
    const Case cases[] = {
        {"diamond", Kind::Diamond, "diamondgrab", false, nullptr, [](CBall& b) { EXPECT_EQ(b.Score, 100); }},
        {"mushroom", Kind::Mushroom, "mushroomeat", false, nullptr,
         [](CBall& b) {
             EXPECT_TRUE(b.Dizzy);
             EXPECT_EQ(b.DizzyEnd, GameClock->GameTime + 5000);
         }},
        {"key", Kind::Key, "keygrab", false, [](CBall&, CSprite& s) { static_cast<CSpriteKey&>(s).Colour = 2; },
         [](CBall& b) {
             EXPECT_EQ(b.Score, 250);
             EXPECT_EQ(b.Keys[2], 1);
             EXPECT_EQ(b.Keys[0] + b.Keys[1] + b.Keys[3], 0);
         }},
        {"full key ring", Kind::Key, "keygrab", false,
         [](CBall& b, CSprite& s) {
             static_cast<CSpriteKey&>(s).Colour = 3;
             b.Keys[3] = 5;
         },
         [](CBall& b) {
             EXPECT_EQ(b.Score, 250);
             EXPECT_EQ(b.Keys[3], 5);
         }},
        {"battery", Kind::Battery, "powerup", false,
         [](CBall& b, CSprite& s) {
             static_cast<CSpriteBattery&>(s).Energy = 300;
             b.Energy = 900;
         },
         [](CBall& b) { EXPECT_DOUBLE_EQ(b.Energy, 1000); }},
        {"small battery", Kind::Battery, "powerup", false,
         [](CBall& b, CSprite& s) {
             static_cast<CSpriteBattery&>(s).Energy = 50;
             b.Energy = 400;
         },
         [](CBall& b) { EXPECT_DOUBLE_EQ(b.Energy, 450); }},
        {"goal flag", Kind::GoalFlag, "jippie", true, nullptr,
         [](CBall& b) {
             EXPECT_TRUE(b.GoalReached);
             EXPECT_FALSE(b.IsNormal());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball->Reset();
        PlaceBallCentre(200, 200);
        // The sprite sits 5 right of and 4 above the ball's centre, about 6.4 away, which is
        // inside every kind's reach.
        CSprite* s = Build(c.kind, 205, 196);
        if (c.prepare)
            c.prepare(*ball, *s);
        const int before = Plays(c.sound);
        // Counting the whole log checks that a pick-up makes exactly one sound, its own.
        const auto played = Mixer().log.size();
        s->Tick();
        EXPECT_EQ(Plays(c.sound), before + 1);
        EXPECT_EQ(Mixer().log.size(), played + 1);
        c.check(*ball);
        EXPECT_EQ(s->Alive, c.stays);
        // What was taken has left the board and is not drawn in this frame.
        EXPECT_EQ(s->DrawQueued, c.stays);
        EXPECT_EQ(OnBoard(s), c.stays);
        s->Kill();
    }
}

TEST_F(SpriteTest, GoalFlagStopsTheBuzzCheersOnceAndStaysAnimating)
{
    // The magnet sits 50 below the ball's centre with range 100, so its tick starts the buzz and
    // lets the flag's effect on the buzz be seen.
    auto* magnet = Add<CSpriteRoundMagnet>(300, 260);
    magnet->Range = 100;
    magnet->Power = 1;
    auto* flag = Add<CSpriteGoalFlag>(300, 200);
    PlaceBallCentre(300, 210);
    magnet->Tick();
    ASSERT_EQ(GameScreen->MagnetBuzzCount, 1);

    flag->FramePos = 0;
    flag->Tick();
    EXPECT_EQ(flag->Reached, 1);
    EXPECT_EQ(GameScreen->MagnetBuzzCount, 0);
    EXPECT_EQ(Mixer().CountStops("magnetbuzz"), 1);
    EXPECT_EQ(Plays("jippie"), 1);
    EXPECT_TRUE(ball->GoalReached);

    // A flag touched again, even by a ball made normal once more, cheers no more.
    ball->GoalReached = false;
    // The flag advances 0.5 per tick, so its first tick plus these five take FramePos from 0 to 6
    // * 0.5 = 3.0.
    for (int i = 0; i < 5; ++i)
        flag->Tick();
    EXPECT_EQ(Plays("jippie"), 1);
    EXPECT_TRUE(flag->Alive);
    EXPECT_TRUE(flag->DrawQueued);
    EXPECT_DOUBLE_EQ(flag->FramePos, 3.0);
}

TEST_F(SpriteTest, ATakenPickUpLeavesTheWalkOfTheBoardsChildrenSafely)
{
    // Two diamonds under the ball, side by side in the board's children. The first leaves the
    // list in its own tick, so the second slides into its place, which the walk has passed: it
    // is taken in the next pass.
    auto* first = Add<CSpriteDiamond>(300, 200);
    auto* second = Add<CSpriteDiamond>(305, 200);
    auto* third = Add<CSpriteMushroom>(295, 200);
    PlaceBallCentre(300, 200);
    // In this pass the mushroom, which moved up right behind the second diamond, is still reached
    // and taken. The second diamond waits for the next pass, and afterwards only the ball is left,
    // as child 0.
    board->TickChildren();
    EXPECT_FALSE(first->Alive);
    EXPECT_TRUE(second->Alive);
    EXPECT_FALSE(third->Alive);
    EXPECT_EQ(ball->Score, 100);
    board->TickChildren();
    EXPECT_FALSE(second->Alive);
    EXPECT_EQ(ball->Score, 200);
    EXPECT_EQ(Plays("diamondgrab"), 2);
    EXPECT_FALSE(first->DrawQueued);
    EXPECT_FALSE(second->DrawQueued);
    ASSERT_EQ(board->Children.size(), 1u);
    EXPECT_EQ(board->Children[0], ball);
}

TEST_F(SpriteTest, TheFlagFirstLeavesTheNextPickUpForLater)
{
    auto* flag = Add<CSpriteGoalFlag>(300, 200);
    auto* diamond = Add<CSpriteDiamond>(300, 200);
    PlaceBallCentre(300, 200);
    // The flag ticks first and makes the ball reach its goal. The ball is then no longer normal,
    // so the diamond on the same spot is drawn but not taken.
    board->TickChildren();
    EXPECT_TRUE(ball->GoalReached);
    EXPECT_TRUE(diamond->Alive);
    EXPECT_TRUE(diamond->DrawQueued);
    EXPECT_EQ(Plays("diamondgrab"), 0);
    EXPECT_TRUE(flag->Alive);
}

namespace {

// Each pattern of these pictures is filled with its own number plus one, opaque, so that a pixel
// on the screen tells which pattern was drawn there.
class NumberedPictures {
public:
    // Each pattern's pixels hold row * columns + column + 1, where columns is the picture width
    // divided by the pattern width, which leaves 0 free for the cleared background.
    NumberedPictures()
    {
        for (const char* name :
             {"diamond", "mushroom", "keys", "goalflag", "battery", "roundmagnet", "roundrepeller"}) {
            const PictureInfo& info = *FindPictureInfo(name);
            platform::Surface pixels(info.width, info.height);
            const int columns = info.width / info.patternWidth;
            for (int y = 0; y < info.height; ++y)
                for (int x = 0; x < info.width; ++x)
                    pixels.SetPixel(x, y,
                                    static_cast<platform::Pixel>((y / info.patternHeight) * columns +
                                                                 x / info.patternWidth + 1));
            list_.Add(std::make_unique<platform::Picture>(name, std::move(pixels), info.patternWidth,
                                                          info.patternHeight, false, 0));
        }
        // The screen's own list is kept so the destructor can put it back.
        saved_ = GameScreen->ImageList;
        Use(&list_);
    }
    ~NumberedPictures() { Use(saved_); }

private:
    // Swaps the screen's picture list and nulls its per-kind picture pointers, both when
    // installing and when restoring.
    static void Use(platform::PictureList* list)
    {
        GameScreen->ImageList = list;
        GameScreen->DiamondPicture = GameScreen->MushroomPicture = GameScreen->KeysPicture = nullptr;
        GameScreen->GoalFlagPicture = GameScreen->BatteryPicture = nullptr;
    }
    platform::PictureList list_;
    platform::PictureList* saved_ = nullptr;
};

}  // namespace

TEST_F(SpriteTest, EachKindIsDrawnAtItsOffsetWithItsPattern)
{
    NumberedPictures pictures;
    // The view corner is (32, 16), so a sprite's screen position is its rounded position, minus
    // the kind's offset, minus that corner.
    SetView(32, 16);
    platform::Surface& back = *GameScreen->BackSurface();
    struct Case {
        Kind kind;
        double x, y;
        int frame;
        int pattern;
        int left, top;  // on the screen
        int width, height;
    };
    // Positions round half to even, so 100.5 becomes 100 and 101.5 becomes 102. Keys of colour 2
    // use pattern 2 * 13 + frame, one row of 13 per colour. The last diamond starts at 637 - 12 -
    // 32 = 593, and the view ends at 600, which clips it to 7 columns.
    const Case cases[] = {
        {Kind::Diamond, 100.5, 200.5, 3, 14, 100 - 12 - 32, 200 - 13 - 16, 25, 25},  // ties go to even
        {Kind::Mushroom, 101.5, 50, 18, 18, 102 - 12 - 32, 50 - 13 - 16, 27, 23},
        {Kind::Key, 60, 60.4, 12, 2 * 13 + 12, 60 - 12 - 32, 60 - 13 - 16, 23, 23},
        {Kind::GoalFlag, 200, 100, 17, 17, 200 - 35 - 32, 100 - 22 - 16, 70, 44},
        {Kind::Battery, 300.4, 300.6, 5, 5, 300 - 15 - 32, 301 - 14 - 16, 28, 27},
        {Kind::Magnet, 150, 150, 0, 0, 150 - 13 - 32, 150 - 12 - 16, 26, 26},
        {Kind::Repeller, 250, 150, 0, 0, 250 - 13 - 32, 150 - 12 - 16, 26, 26},
        // Cut at the view's right edge: only 7 of the 25 columns show.
        {Kind::Diamond, 32 + 605, 100, 0, 11, 593, 100 - 13 - 16, 7, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " at " << c.x << "," << c.y);
        CSprite* s = Build(c.kind, c.x, c.y);
        if (c.kind == Kind::Key)
            static_cast<CSpriteKey*>(s)->Colour = 2;
        s->Frame = static_cast<std::uint8_t>(c.frame);
        // Clearing to 0 before each draw stops pixels from an earlier case from matching, since no
        // pattern mark is 0.
        back.Fill(0);
        s->Draw();
        const auto mark = static_cast<platform::Pixel>(c.pattern + 1);
        // Both corners carry the mark and the pixel just past each edge stays 0, which pins the
        // drawn rectangle exactly.
        EXPECT_EQ(back.GetPixel(c.left, c.top), mark);
        EXPECT_EQ(back.GetPixel(c.left + c.width - 1, c.top + c.height - 1), mark);
        EXPECT_EQ(back.GetPixel(c.left - 1, c.top), 0);
        EXPECT_EQ(back.GetPixel(c.left, c.top - 1), 0);
        EXPECT_EQ(back.GetPixel(c.left + c.width, c.top), 0);
        EXPECT_EQ(back.GetPixel(c.left, c.top + c.height), 0);
        s->Kill();
    }
}
