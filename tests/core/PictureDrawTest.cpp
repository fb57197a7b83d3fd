/*
 * Checks how platform::Picture cuts its surface into patterns and draws them: plain, partial,
 * stretched and rotated draws, clipping at both the pattern's and the destination's edges, and the
 * colour key. Each case draws a 5 x 3 picture, whose pixels hold 100 + their index, onto a 6 x 6
 * surface filled with Background. The corner is then compared pixel by pixel, so any misplaced or
 * borrowed pixel shows up as a wrong number. The second test covers a picture that is given no
 * pattern size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Picture.h"

namespace {

using platform::Pixel;
using platform::Rect;
using platform::Surface;

// Differs from every pixel of the grid picture, which all lie between 100 and 114.
constexpr Pixel Background = 0x0001;

// A 5 x 3 picture cut into 2 x 2 patterns: two patterns in the top row, with a column and a row
// left over that make none. Every pixel holds 100 + its index, so where it lands shows where it
// came from; the pixel at (1, 1) is the colour key.
Pixel At(int x, int y) { return static_cast<Pixel>(100 + y * 5 + x); }
// 106, the value At(1, 1) returns, which sits in pattern 0's bottom-right corner.
constexpr Pixel Key = 100 + 1 * 5 + 1;

platform::Picture MakeGridPicture(bool transparent)
{
    Surface pixels(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            pixels.SetPixel(x, y, At(x, y));
    // A pattern width and height of 2 give 2 whole patterns across and 1 down, so only patterns 0
    // and 1 exist.
    return platform::Picture("grid", std::move(pixels), 2, 2, transparent, Key);
}

// The destination's 6 x 6 corner, row by row.
std::vector<Pixel> Corner(const Surface& s)
{
    // Row-major, 36 values, matching the layout of the expected tables.
    std::vector<Pixel> out;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            out.push_back(s.GetPixel(x, y));
    return out;
}

TEST(PictureDraw, PatternsAreNumberedRowByRowAndCutAtTheirOwnAndTheDestinationsEdges)
{
    // Short aliases keep the 6 x 6 expected tables readable: _ is untouched background and K is
    // the colour key.
    const Pixel _ = Background;
    const Pixel K = Key;
    struct Case {
        const char* what;
        bool transparent;
        void (*draw)(const platform::Picture&, Surface&);
        std::vector<Pixel> corner;
    };
    // Drawing pattern 1 at (-1, -1) leaves only its bottom-right pixel At(3, 1), at (0, 0).
    // DrawPart's rectangle is in pattern coordinates and is cut to the pattern but keeps its
    // offset, so {-1, -1, 3, 3} becomes {0, 0, 2, 2} drawn one pixel right and down. Stretching
    // into {0, 0, 4, 4} turns each source pixel into a 2 x 2 block. A turn of 64 moves each pixel
    // one corner clockwise, so the key ends bottom-left and is left out there.
    const Case cases[] = {
        {"whole pattern 0, key left out", true,
         [](const platform::Picture& p, Surface& s) { p.Draw(s, 1, 1, 0); },
         {_, _, _, _, _, _,
          _, At(0, 0), At(1, 0), _, _, _,
          _, At(0, 1), _, _, _, _,
          _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _}},
        {"opaque picture draws its key", false,
         [](const platform::Picture& p, Surface& s) { p.Draw(s, 1, 1, 0); },
         {_, _, _, _, _, _,
          _, At(0, 0), At(1, 0), _, _, _,
          _, At(0, 1), K, _, _, _,
          _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _}},
        {"pattern 1 is the next column", true,
         [](const platform::Picture& p, Surface& s) { p.Draw(s, 0, 0, 1); },
         {At(2, 0), At(3, 0), _, _, _, _,
          At(2, 1), At(3, 1), _, _, _, _,
          _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _}},
        {"the left-over column and row make no pattern 2", true,
         [](const platform::Picture& p, Surface& s) { p.Draw(s, 0, 0, 2); },
         std::vector<Pixel>(36, Background)},
        {"cut at the destination's top-left", true,
         [](const platform::Picture& p, Surface& s) { p.Draw(s, -1, -1, 1); },
         {At(3, 1), _, _, _, _, _,
          _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _}},
        {"a part reaching past the pattern takes nothing of its neighbours", true,
         [](const platform::Picture& p, Surface& s) { p.DrawPart(s, 0, 0, {-1, -1, 3, 3}, 1); },
         {_, _, _, _, _, _,
          _, At(2, 0), At(3, 0), _, _, _,
          _, At(2, 1), At(3, 1), _, _, _,
          _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _}},
        {"a part inside the pattern", true,
         [](const platform::Picture& p, Surface& s) { p.DrawPart(s, 0, 0, {1, 0, 2, 2}, 1); },
         {At(3, 0), _, _, _, _, _,
          At(3, 1), _, _, _, _, _,
          _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _}},
        {"stretched to twice its size, key left out", true,
         [](const platform::Picture& p, Surface& s) { p.StretchDraw(s, {0, 0, 4, 4}, 0); },
         {At(0, 0), At(0, 0), At(1, 0), At(1, 0), _, _,
          At(0, 0), At(0, 0), At(1, 0), At(1, 0), _, _,
          At(0, 1), At(0, 1), _, _, _, _,
          At(0, 1), At(0, 1), _, _, _, _,
          _, _, _, _, _, _, _, _, _, _, _, _}},
        {"stretched past the destination's edge", true,
         [](const platform::Picture& p, Surface& s) { p.StretchDraw(s, {-2, -2, 2, 2}, 1); },
         {At(3, 1), At(3, 1), _, _, _, _,
          At(3, 1), At(3, 1), _, _, _, _,
          _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _}},
        {"a quarter turn about the centre, key left out", true,
         [](const platform::Picture& p, Surface& s) { p.DrawRotate(s, 2, 2, 2, 2, 0, 64); },
         {_, _, _, _, _, _,
          _, At(0, 1), At(0, 0), _, _, _,
          _, _, At(1, 0), _, _, _,
          _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _}},
        {"rotated pattern outside the picture", true,
         [](const platform::Picture& p, Surface& s) { p.DrawRotate(s, 2, 2, 2, 2, 3, 0); },
         std::vector<Pixel>(36, Background)},
        {"stretched pattern outside the picture", true,
         [](const platform::Picture& p, Surface& s) { p.StretchDraw(s, {0, 0, 4, 4}, -1); },
         std::vector<Pixel>(36, Background)},
    };
    for (const Case& c : cases) {
        // A fresh picture and destination for each case, so no case sees another case's pixels.
        const platform::Picture picture = MakeGridPicture(c.transparent);
        Surface dst(6, 6);
        dst.Fill(Background);
        c.draw(picture, dst);
        // Names the failing case, since all cases share one loop.
        EXPECT_EQ(Corner(dst), c.corner) << c.what;
    }
}

TEST(PictureDraw, WholePictureIsPatternZeroWhenNoPatternSizeIsGiven)
{
    Surface pixels(5, 3);
    pixels.Fill(7);
    // A pattern width and height of 0 ask for no pattern grid.
    const platform::Picture picture("whole", std::move(pixels), 0, 0, false, 0);
    EXPECT_EQ(picture.PatternCount(), 1);
    const Rect whole = picture.PatternRect(0);
    EXPECT_EQ(whole.left, 0);
    EXPECT_EQ(whole.top, 0);
    EXPECT_EQ(whole.right, 5);
    EXPECT_EQ(whole.bottom, 3);
    // An index past the single pattern gives an empty rectangle.
    EXPECT_TRUE(picture.PatternRect(1).Empty());
}

}  // namespace
