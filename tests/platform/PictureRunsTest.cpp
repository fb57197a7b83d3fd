#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Picture.h"

// A transparent picture draws the runs of its pixels that are not the colour key, found once when
// it is made. These tests hold every draw to the plain rule, pixel by pixel: a key pixel leaves the
// destination as it was, every other pixel of the pattern's part that lands on the destination is
// copied.

namespace {

using platform::Picture;
using platform::Pixel;
using platform::Rect;
using platform::Surface;

constexpr Pixel Key = 0x0BAD;
constexpr int DstWidth = 20, DstHeight = 12;

// What a draw of the part of a pattern must leave on the destination.
void ReferenceDrawPart(const Picture& picture, Surface& dst, int x, int y, const Rect& part, int pattern)
{
    const Rect p = picture.PatternRect(pattern);
    if (p.Empty())
        return;
    for (int py = part.top; py < part.bottom; ++py)
        for (int px = part.left; px < part.right; ++px) {
            if (px < 0 || py < 0 || px >= p.Width() || py >= p.Height())
                continue;
            const int dx = x + px - part.left, dy = y + py - part.top;
            if (dx < 0 || dy < 0 || dx >= dst.Width() || dy >= dst.Height())
                continue;
            const Pixel v = picture.Pixels().GetPixel(p.left + px, p.top + py);
            if (!picture.Transparent() || v != picture.ColourKey())
                dst.SetPixel(dx, dy, v);
        }
}

// A destination whose every pixel differs, so that a pixel written where it should be left shows.
Surface Destination()
{
    Surface s(DstWidth, DstHeight);
    for (int y = 0; y < DstHeight; ++y)
        for (int x = 0; x < DstWidth; ++x)
            s.SetPixel(x, y, static_cast<Pixel>(0x8000 + y * DstWidth + x));
    return s;
}

// The row of the picture as a string: '.' is the key, anything else a pixel of its own.
Surface FromRows(const std::vector<std::string>& rows)
{
    Surface s(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.SetPixel(x, y, rows[y][x] == '.' ? Key : static_cast<Pixel>(1000 + y * s.Width() + x));
    return s;
}

// Three 8 x 4 patterns a row, two rows of them, and three columns and a row left over that make no
// pattern. Its rows are wholly transparent, wholly opaque (one run across every pattern's edge),
// single pixels, single pixels one in two (too many runs to copy one by one), key pixels inside
// runs, and runs that cross from one pattern into the next.
Picture GridPicture(bool transparent)
{
    return Picture("grid",
                   FromRows({
                       // |pattern 0|pattern 1|pattern 2|left over
                       "........................###",
                       "###########################",
                       ".#...#...#......#......#.#.",
                       "#.#.#.#..#.#.#.#.#.#.#.#.#.",
                       "##.###.#####..###.#.#.#..##",
                       "......########......####...",
                       ".#######.####.##....#.....#",
                       "#......##......##......##..",
                       "###########################",
                   }),
                   8, 4, transparent, Key);
}

struct Draw {
    const char* what;
    int pattern, x, y;
    std::optional<Rect> part;  // none: the whole pattern
};

void ExpectSameAsReference(const Picture& picture, const Draw& d)
{
    Surface got = Destination(), want = Destination();
    const Rect whole{0, 0, picture.PatternWidth(), picture.PatternHeight()};
    if (d.part)
        picture.DrawPart(got, d.x, d.y, *d.part, d.pattern);
    else
        picture.Draw(got, d.x, d.y, d.pattern);
    ReferenceDrawPart(picture, want, d.x, d.y, d.part.value_or(whole), d.pattern);
    for (int y = 0; y < DstHeight; ++y)
        for (int x = 0; x < DstWidth; ++x)
            ASSERT_EQ(got.GetPixel(x, y), want.GetPixel(x, y))
                << d.what << " (" << picture.Name() << (picture.Transparent() ? "" : ", opaque") << ") at " << x
                << ", " << y;
}

const Draw GridDraws[] = {
    {"pattern 0 inside", 0, 3, 2, {}},
    {"pattern 1, whose rows begin and end inside runs", 1, 3, 2, {}},
    {"pattern 2, the last whole column", 2, 3, 2, {}},
    {"pattern 4, the second row of patterns", 4, 3, 2, {}},
    {"cut at the left edge", 1, -3, 2, {}},
    {"cut at the top edge", 3, 3, -2, {}},
    {"cut at the right edge", 0, DstWidth - 5, 2, {}},
    {"cut at the bottom edge", 5, 3, DstHeight - 1, {}},
    {"cut at the top-left corner", 4, -7, -3, {}},
    {"cut at the bottom-right corner", 1, DstWidth - 1, DstHeight - 1, {}},
    {"wholly left of the destination", 1, -8, 2, {}},
    {"wholly right of the destination", 1, DstWidth, 2, {}},
    {"wholly above the destination", 1, 3, -4, {}},
    {"wholly below the destination", 1, 3, DstHeight, {}},
    {"a pattern before the first", -1, 3, 2, {}},
    {"a pattern past the last, where the left-over pixels are", 6, 3, 2, {}},
    {"a part inside the pattern", 1, 3, 2, Rect{2, 1, 6, 3}},
    {"a part one pixel wide", 1, 3, 2, Rect{3, 0, 4, 4}},
    {"a part one pixel high", 0, 3, 2, Rect{0, 2, 8, 3}},
    {"a part reaching past every edge of the pattern", 4, 3, 2, Rect{-2, -1, 11, 6}},
    {"a part of the right half, cut at the left edge", 2, -2, 2, Rect{4, 0, 8, 4}},
    {"a part of the left half, cut at the right edge", 1, DstWidth - 2, 2, Rect{0, 0, 4, 4}},
    {"an empty part", 1, 3, 2, Rect{2, 2, 2, 4}},
    {"a part wholly outside the pattern", 1, 3, 2, Rect{8, 0, 12, 4}},
};

TEST(PictureRuns, GridPatternsAndPartsDrawAsThePlainPixelRule)
{
    for (bool transparent : {true, false}) {
        const Picture picture = GridPicture(transparent);
        for (const Draw& d : GridDraws)
            ExpectSameAsReference(picture, d);
    }
}

TEST(PictureRuns, PictureOfOnePatternDrawsAsThePlainPixelRule)
{
    const Picture picture("whole",
                          FromRows({
                              "..##.#.",
                              ".......",
                              "#######",
                              "#.....#",
                              "..#....",
                          }),
                          0, 0, true, Key);
    const Draw draws[] = {
        {"whole", 0, 2, 2, {}},
        {"cut at the left and top", 0, -2, -1, {}},
        {"cut at the right and bottom", 0, DstWidth - 3, DstHeight - 2, {}},
        {"a part", 0, 2, 2, Rect{1, 1, 6, 5}},
        {"no second pattern", 1, 2, 2, {}},
    };
    for (const Draw& d : draws)
        ExpectSameAsReference(picture, d);
}

// Columns past 16 bits cannot be held as runs; such a picture still draws by the same rule.
TEST(PictureRuns, PictureTooWideForRunsDrawsAsThePlainPixelRule)
{
    // Few runs a row, so that even a narrow cut of it is drawn run by run.
    Surface pixels(0x10000 + 7, 2);
    for (int x = 0; x < pixels.Width(); ++x) {
        pixels.SetPixel(x, 0, x == 0x10000 - 1 || x == 0x10000 + 2 ? Key : static_cast<Pixel>(x));
        pixels.SetPixel(x, 1, x >= 0x10000 - 2 && x < 0x10000 + 4 ? static_cast<Pixel>(x + 1) : Key);
    }
    const Picture picture("wide", std::move(pixels), 0, 0, true, Key);
    const Draw draws[] = {
        {"its end", 0, DstWidth - 0x10000 - 7, 3, {}},
        {"a part past the 16-bit columns", 0, 2, 3, Rect{0x10000 - 3, 0, 0x10000 + 7, 2}},
    };
    for (const Draw& d : draws)
        ExpectSameAsReference(picture, d);
}

TEST(PictureRuns, StretchAtItsOwnSizeDrawsTheRunsToo)
{
    const Picture picture = GridPicture(true);
    for (const Rect& dest : {Rect{3, 2, 11, 6}, Rect{-5, -1, 3, 3}, Rect{DstWidth - 2, DstHeight - 3, DstWidth + 6,
                                                                          DstHeight + 1}}) {
        Surface got = Destination(), want = Destination();
        picture.StretchDraw(got, dest, 1);
        ReferenceDrawPart(picture, want, dest.left, dest.top, {0, 0, 8, 4}, 1);
        for (int y = 0; y < DstHeight; ++y)
            for (int x = 0; x < DstWidth; ++x)
                ASSERT_EQ(got.GetPixel(x, y), want.GetPixel(x, y)) << dest.left << ", " << dest.top;
    }
}

// Runs of every length a sprite has, at every place a draw can cut them.
TEST(PictureRuns, RandomPicturesAndDrawsAsThePlainPixelRule)
{
    std::mt19937 random(20261216);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 60; ++round) {
        const int pw = between(1, 40), ph = between(1, 6);
        const int columns = between(1, 3), rows = between(1, 2);
        Surface pixels(pw * columns + between(0, 2), ph * rows + between(0, 1));
        // Long runs and long gaps as well as speckle.
        const int keyShare = between(0, 100);
        bool key = false;
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x) {
                if (between(0, 99) < 20)
                    key = between(0, 99) < keyShare;
                pixels.SetPixel(x, y, key ? Key : static_cast<Pixel>(between(0, 0xFFFF) | 1));
            }
        const Picture picture("random", std::move(pixels), pw, ph, true, Key);
        for (int draw = 0; draw < 20; ++draw) {
            const int pattern = between(0, columns * rows - 1);
            const int x = between(-pw - 1, DstWidth), y = between(-ph - 1, DstHeight);
            std::optional<Rect> part;
            if (between(0, 1)) {
                const int left = between(-2, pw), top = between(-1, ph);
                part = Rect{left, top, left + between(0, pw + 2), top + between(0, ph + 1)};
            }
            const Draw d{"random draw", pattern, x, y, part};
            ExpectSameAsReference(picture, d);
            if (HasFatalFailure())
                return;
        }
    }
}

}  // namespace
