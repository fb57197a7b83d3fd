/*
 * Checks what CScreen draws onto the back surface of the fixture's 800 x 600 display. It covers
 * each picture operation with its pattern, cuts at the surface and view edges, the splash, the
 * dizzy stars, the half-bright mask and the debug line. Every test starts from a back surface
 * filled with Background, and Painted or PaintedWith find the bounding box of the pixels that
 * changed or that hold one tag. Board sprites take board coordinates, which the board's view, set
 * through SetView, turns into screen positions; the view's cut is also reported through the
 * screen's ClipRect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/GameError.h"
#include "support/ScreenFixture.h"

namespace {

using platform::Pixel;
using platform::Rect;
using screenfixture::BoundingBox;
using screenfixture::GlyphsOnRow;
using screenfixture::PictureTag;

constexpr Pixel Background = 0x0001;  // no picture of the fixture holds it

class ScreenDrawTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        Back().Fill(Background);
    }
    // Bounding box of every changed pixel; an empty Rect when nothing was drawn.
    Rect Painted() { return BoundingBox(Back(), [](Pixel p) { return p != Background; }); }
    Rect PaintedWith(Pixel tag) { return BoundingBox(Back(), [tag](Pixel p) { return p == tag; }); }
    // Writes the board's view directly: left and top are the board point that lands at screen (0,
    // 0), and width and height bound where sprites may be drawn.
    void SetView(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
    {
        board->ViewLeft = left;
        board->ViewTop = top;
        board->ViewWidth = width;
        board->ViewHeight = height;
    }
};

// Each operation draws its picture's pattern with the top-left at the screen point; the board
// operations are given board points that the view at (1000, 2000) puts at the same place.
TEST_F(ScreenDrawTest, EachOperationDrawsItsPictureAndPattern)
{
    struct Case {
        const char* picture;
        int pattern;
        std::function<void(CScreen&, int, int)> draw;
    };
    // With the view at (1000, 2000), board point (1100, 2200) lands at screen (100, 200), the same
    // place as the screen operations' point.
    const int wx = 1000, wy = 2000;
    const Case cases[] = {
        {"ballnormal", 7, [](CScreen& s, int x, int y) { s.DrawBall(7, x, y); }},
        {"fallingball", 3, [](CScreen& s, int x, int y) { s.DrawFallingBall(3, x, y); }},
        {"explosion", 16, [](CScreen& s, int x, int y) { s.DrawExplosion(16, x, y); }},
        {"scorekeys", 2, [](CScreen& s, int x, int y) { s.DrawScoreKey(2, x, y); }},
        {"mediumlogo", 0, [](CScreen& s, int x, int y) { s.DrawMediumLogo(x, y); }},
        {"diamond", 15, [&](CScreen& s, int x, int y) { s.DrawDiamond(4, 1, x + wx, y + wy); }},
        {"keys", 31, [&](CScreen& s, int x, int y) { s.DrawKey(5, 2, x + wx, y + wy); }},
        {"battery", 23, [&](CScreen& s, int x, int y) { s.DrawBattery(23, x + wx, y + wy); }},
        {"mushroom", 18, [&](CScreen& s, int x, int y) { s.DrawMushroom(18, x + wx, y + wy); }},
        {"goalflag", 19, [&](CScreen& s, int x, int y) { s.DrawGoalFlag(19, x + wx, y + wy); }},
        {"roundmagnet", 0, [&](CScreen& s, int x, int y) { s.DrawPictureClipped("RoundMagnet", x + wx, y + wy); }},
    };
    SetView(wx, wy, 600, 500);
    for (const Case& c : cases) {
        Back().Fill(Background);
        const platform::Picture& picture = pictures.Find(c.picture);
        c.draw(*screen, 100, 200);
        // The painted box must be exactly one pattern, placed with its top-left at (100, 200).
        EXPECT_EQ(Painted(), (Rect{100, 200, 100 + picture.PatternWidth(), 200 + picture.PatternHeight()}))
            << c.picture;
        // The pixel just right of the top-left carries the fixture's tag for the picture and
        // pattern, showing which pattern was taken.
        EXPECT_EQ(Back().GetPixel(101, 200), PictureTag(c.picture, c.pattern)) << c.picture;
        // The top-left pixel holds the colour key: left out by a transparent picture, drawn by
        // an opaque one.
        EXPECT_EQ(Back().GetPixel(100, 200), picture.Transparent() ? Background : picture.ColourKey())
            << c.picture;
    }
}

TEST_F(ScreenDrawTest, PatternsOutsideThePictureDrawNothing)
{
    // Patterns 20 and -1 lie outside the ball picture, and the score key and diamond arguments
    // here likewise give nothing to draw.
    screen->DrawBall(20, 100, 100);
    screen->DrawBall(-1, 100, 100);
    screen->DrawScoreKey(4, 100, 100);
    screen->DrawDiamond(0, 2, 100, 100);
    EXPECT_EQ(Painted(), Rect{});
}

TEST_F(ScreenDrawTest, PicturesAreCutAtTheSurfaceEdges)
{
    // The ball reaches past the 800 x 600 surface and is cut to the 10 x 10 part inside it.
    screen->DrawBall(0, 790, 590);
    EXPECT_EQ(Painted(), (Rect{790, 590, 800, 600}));
    Back().Fill(Background);
    // Only 400 x 138 of the logo drawn at (-100, -50) lands on the surface, so the logo is 500 x
    // 188.
    screen->DrawMediumLogo(-100, -50);
    EXPECT_EQ(Painted(), (Rect{0, 0, 400, 138}));
}

TEST_F(ScreenDrawTest, SpritesAreCutAtTheViewsRightAndBottomEdges)
{
    struct Case {
        const char* what;
        Rect view;  // left, top, width, height
        bool flag;  // the goal flag, else a diamond
        int dx, dy; // board position relative to the view's origin
        Rect painted;
        // Where nothing reaches the view, the screen's ClipRect keeps the untouched marker;
        // otherwise it holds the part the view lets through, in pattern coordinates.
        TRect clip;
    };
    // Set before each draw so that cases which leave ClipRect alone can be told apart from cases
    // that write it.
    const TRect untouched{7, 7, 7, 7};
    // A diamond at 590 in a 600-wide view shows 10 of its 25 columns, giving clip {0, 0, 10, 25}.
    // One 10 left of the view is cut only by the surface: its clip still spans all 25 columns
    // while 15 are painted. A goal flag 44 above the view paints nothing yet writes clip {0, 0,
    // 70, 44}.
    const Case cases[] = {
        {"diamond 590 right of the view", {300, 400, 600, 500}, false, 590, 100, {590, 100, 600, 125}, {0, 0, 10, 25}},
        {"diamond 600 right of the view", {300, 400, 600, 500}, false, 600, 100, {}, untouched},
        {"goal flag 480 below the view", {300, 400, 600, 500}, true, 50, 480, {50, 480, 120, 500}, {0, 0, 70, 20}},
        {"goal flag 500 below the view", {300, 400, 600, 500}, true, 50, 500, {}, untouched},
        {"diamond 10 left of the view", {300, 400, 600, 500}, false, -10, 100, {0, 100, 15, 125}, {0, 0, 25, 25}},
        {"goal flag above the view", {300, 400, 600, 500}, true, 50, -44, {}, {0, 0, 70, 44}},
        {"editor view", {0, 0, 593, 573}, false, 590, 560, {590, 560, 593, 573}, {0, 0, 3, 13}},
    };
    for (const Case& c : cases) {
        Back().Fill(Background);
        // The view Rect carries width and height in its right and bottom fields.
        SetView(c.view.left, c.view.top, c.view.right, c.view.bottom);
        screen->ClipRect = untouched;
        const int wx = c.view.left + c.dx, wy = c.view.top + c.dy;
        if (c.flag)
            screen->DrawGoalFlag(0, wx, wy);
        else
            screen->DrawDiamond(0, 1, wx, wy);
        EXPECT_EQ(Painted(), c.painted) << c.what;
        EXPECT_EQ(screen->ClipRect.left, c.clip.left) << c.what;
        EXPECT_EQ(screen->ClipRect.top, c.clip.top) << c.what;
        EXPECT_EQ(screen->ClipRect.right, c.clip.right) << c.what;
        EXPECT_EQ(screen->ClipRect.bottom, c.clip.bottom) << c.what;
    }
}

TEST_F(ScreenDrawTest, SpritesNeedABoard)
{
    // Board sprites need the board's view; with no board the call draws nothing and does not
    // throw.
    game->Board = nullptr;
    screen->DrawDiamond(0, 1, 10, 10);
    EXPECT_EQ(Painted(), Rect{});
}

TEST_F(ScreenDrawTest, TilePartsComeFromTheSelectedPicture)
{
    screen->DrawTilePart(5, 40, 40, 32, 32);  // nothing selected yet
    EXPECT_EQ(Painted(), Rect{});
    // Once selected, parts come from blockset1's pattern 5: a 20 x 12 part drawn at (40, 40) ends
    // at (60, 52).
    screen->SelectTilePicture("blockset1");
    screen->DrawTilePart(5, 40, 40, 20, 12);
    EXPECT_EQ(Painted(), (Rect{40, 40, 60, 52}));
    EXPECT_EQ(Back().GetPixel(59, 51), PictureTag("blockset1", 5));
}

TEST_F(ScreenDrawTest, MissingPicturesRaiseTheListsError)
{
    try {
        screen->DrawPictureClipped("nosuch", 0, 0);
        FAIL() << "no error";
    } catch (const EGameError& e) {
        // The message names the missing picture.
        EXPECT_STREQ(e.what(), "Image 'nosuch' not found");
    }
    // blockset2 is not among the fixture's pictures, so selecting it throws too.
    EXPECT_THROW(screen->SelectTilePicture("blockset2"), EGameError);
}

TEST_F(ScreenDrawTest, SplashIsStretchedIntoARectangleCentredOnTheScreen)
{
    struct Case {
        std::int32_t percent;
        Rect painted;
    };
    // The percentage scales the full 800 x 600 screen about its centre (400, 300): 25 gives 200 x
    // 150 at (300, 225), 1 gives 8 x 6 at (396, 297), and 0 draws nothing.
    const Case cases[] = {
        {100, {0, 0, 800, 600}}, {50, {200, 150, 600, 450}}, {25, {300, 225, 500, 375}},
        {1, {396, 297, 404, 303}}, {0, {}},
    };
    for (const Case& c : cases) {
        Back().Fill(Background);
        screen->DrawSplash(c.percent);
        EXPECT_EQ(Painted(), c.painted) << c.percent;
        if (c.painted.Empty())
            continue;
        // The picture's quadrants land in the rectangle's quadrants.
        EXPECT_EQ(Back().GetPixel(c.painted.left, c.painted.top), PictureTag("splashscreen", 0)) << c.percent;
        // The four pixels around the centre sample all four patterns, so the quadrants are checked
        // even in the 8 x 6 case.
        EXPECT_EQ(Back().GetPixel(399, 299), PictureTag("splashscreen", 0)) << c.percent;
        EXPECT_EQ(Back().GetPixel(400, 299), PictureTag("splashscreen", 1)) << c.percent;
        EXPECT_EQ(Back().GetPixel(399, 300), PictureTag("splashscreen", 2)) << c.percent;
        EXPECT_EQ(Back().GetPixel(c.painted.right - 1, c.painted.bottom - 1), PictureTag("splashscreen", 3))
            << c.percent;
    }
}

// Each star carries a marker at its top-centre; where the marker lands shows the turn. The
// ball at (100, 100) puts both stars' centres at (110, 110).
TEST_F(ScreenDrawTest, DizzyStarsTurnAboutTheirCentres)
{
    // 8 x 8 boxes centred 12 pixels above, right of, below and left of (110, 110).
    const Rect above{106, 94, 114, 102}, right{118, 106, 126, 114}, below{106, 118, 114, 126},
        left{94, 106, 102, 114};
    struct Case {
        std::int32_t angle0, angle1;
        Rect star0, star1;
    };
    // Angles count 256 to a full turn, clockwise on screen: 64 points right, 128 down and 192
    // left. After reduction -192 is 64, -64 is 192, and 64 + 256000 is again 64.
    const Case cases[] = {
        {0, 64, above, right},
        {128, 192, below, left},
        {256, -192, above, right},  // only the angle modulo a full turn matters
        {64 + 256 * 1000, -64, right, left},
    };
    for (const Case& c : cases) {
        Back().Fill(Background);
        screen->DrawDizzy(100, 100, c.angle0, c.angle1);
        EXPECT_EQ(PaintedWith(PictureTag("dizzy", 0)), c.star0) << c.angle0;
        EXPECT_EQ(PaintedWith(PictureTag("dizzy", 1)), c.star1) << c.angle1;
    }
}

TEST_F(ScreenDrawTest, HalfBrightBlackensEveryOtherPixelOfTheWholeScreen)
{
    screen->DrawHalfBright();
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            wrong += Back().GetPixel(x, y) != ((x + y) % 2 == 0 ? Background : Pixel(0));
    EXPECT_EQ(wrong, 0);
}

TEST_F(ScreenDrawTest, DebugLineIsDrawnOnceByTheFramesClosingCall)
{
    // Storing non-empty text draws nothing yet.
    screen->SetDebugText("HI");
    EXPECT_EQ(Painted(), Rect{});
    screen->SetFontBright(true);
    // The empty call closes the frame: the stored line is drawn with the bright font on row 5 and
    // the stored text is cleared, while FontBright stays set.
    screen->SetDebugText("");
    EXPECT_EQ(GlyphsOnRow(Back(), 5), (std::vector<std::pair<int, int>>{{0, 10}, {18, 11}}));
    EXPECT_TRUE(screen->FontBright);
    EXPECT_EQ(screen->DebugText, "");

    Back().Fill(Background);
    // With the text already cleared, closing again draws nothing.
    screen->SetDebugText("");
    EXPECT_EQ(Painted(), Rect{});
}

TEST_F(ScreenDrawTest, DebugLineWithoutAFontDrawsNothing)
{
    // A screen with an empty picture list has no font. It still draws onto the fixture's display,
    // so Painted checks the same back surface.
    platform::PictureList empty;
    CScreen bare;
    bare.DXDraw = &display;
    bare.ImageList = &empty;
    EXPECT_NO_THROW(bare.DrawDebugText("HELLO"));
    EXPECT_EQ(Painted(), Rect{});
}

}  // namespace
