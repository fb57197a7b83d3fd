// The frame drawn on the processor into a 32-bit screen: converted and scaled as the picture
// promises (whole pixels, then smoothly, at the place the fit gives), and, frame after frame,
// only where rows changed, with the same result as drawing it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/FrameScaler.h"

namespace {

using platform::FrameFit;
using platform::FrameScaler;
using platform::RowRun;
using platform::Surface;

Surface Noise(int w, int h, unsigned seed)
{
    Surface s(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.SetPixel(x, y, static_cast<platform::Pixel>(random()));
    return s;
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 255); }

// The picture as the graphics side draws it: the frame scaled up by the whole multiple with
// nearest sampling, then sampled linearly at each output pixel's middle, edges held.
double Reference(const Surface& frame, const FrameFit& fit, int x, int y, int shift)
{
    const int f = fit.factor, sw = frame.Width() * f, sh = frame.Height() * f;
    auto channel = [&](int vx, int vy) {
        const std::uint32_t p = frame.GetPixel(vx / f, vy / f);
        const int bits = shift == 8 ? 6 : 5, at = shift == 16 ? 11 : shift == 8 ? 5 : 0;
        return ((p >> at) & ((1 << bits) - 1)) * 255.0 / ((1 << bits) - 1);
    };
    const double u = std::max(0.0, (x + 0.5) * sw / fit.place.Width() - 0.5);
    const double v = std::max(0.0, (y + 0.5) * sh / fit.place.Height() - 0.5);
    const int x0 = std::min(static_cast<int>(u), sw - 1), y0 = std::min(static_cast<int>(v), sh - 1);
    const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
    const double fx = u - x0, fy = v - y0;
    return (channel(x0, y0) * (1 - fx) + channel(x1, y0) * fx) * (1 - fy) +
           (channel(x0, y1) * (1 - fx) + channel(x1, y1) * fx) * fy;
}

struct Screen {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Screen(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0xDEADBEEFu) {}
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

TEST(FrameScaler, ConvertsToThirtyTwoBitsAsSdlWidensTheChannels)
{
    Surface frame(4, 1);
    const platform::Pixel pixels[] = {0xFFFF, 0x0000, 0xF800, 0x0821};  // white, black, red, the lowest steps
    for (int x = 0; x < 4; ++x)
        frame.SetPixel(x, 0, pixels[x]);
    FrameScaler scaler;
    scaler.Take(frame);
    const std::uint32_t expected[] = {0xFFFFFF, 0x000000, 0xFF0000, 0x080408};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(scaler.Wide()[x], expected[x]) << x;
}

TEST(FrameScaler, DrawsTheFrameAtItsPlaceScaledEvenlyThenSmoothly)
{
    struct Case {
        int frameW, frameH, outW, outH;
    };
    const Case cases[] = {
        {8, 6, 8, 6},     // pixel for pixel
        {8, 6, 16, 12},   // exactly twice: every pixel becomes 2 x 2
        {8, 6, 11, 8},    // between one and two: smoothly only
        {8, 6, 20, 11},   // wide: bars at the sides, smoothly
        {8, 6, 27, 20},   // three times and a bit: whole pixels first
        {8, 6, 5, 4},     // smaller than the frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << " x " << c.frameH << " to " << c.outW << " x " << c.outH);
        const Surface frame = Noise(c.frameW, c.frameH, 7);
        const FrameFit fit = platform::FitFrame(c.outW, c.outH, c.frameW, c.frameH);
        FrameScaler scaler;
        scaler.Take(frame);
        Screen screen(c.outW, c.outH);
        const FrameScaler::Drawn drawn = scaler.Draw(fit, screen.pixels.data(), screen.width, true);
        ASSERT_EQ(drawn.rows, (std::vector<RowRun>{{fit.place.top, fit.place.bottom}}));
        ASSERT_EQ(drawn.left, fit.place.left);
        ASSERT_EQ(drawn.right, fit.place.right);
        for (int y = 0; y < c.outH; ++y)
            for (int x = 0; x < c.outW; ++x) {
                const bool inside = x >= fit.place.left && x < fit.place.right && y >= fit.place.top &&
                                    y < fit.place.bottom;
                if (!inside) {
                    ASSERT_EQ(screen.At(x, y), 0xDEADBEEFu) << "a bar was drawn over at " << x << ", " << y;
                    continue;
                }
                for (int shift : {16, 8, 0}) {
                    const double want = Reference(frame, fit, x - fit.place.left, y - fit.place.top, shift);
                    ASSERT_LE(std::abs(Channel(screen.At(x, y), shift) - want), 2.0)
                        << "at " << x << ", " << y << ", channel at bit " << shift;
                }
            }
    }
}

// A frame scaled by 1.28 (800 x 600 on 1024 x 768) in small: frames that change a few pixels
// are drawn only where those pixels reach, and the screen then holds what a whole draw gives.
TEST(FrameScaler, RedrawsOnlyWhereChangesReach)
{
    const int w = 25, h = 20;
    // 1.28 times with a bar below, and pixel for pixel.
    for (const auto& [outW, outH] : {std::pair{32, 26}, std::pair{25, 20}}) {
        SCOPED_TRACE(testing::Message() << "on " << outW << " x " << outH);
        const FrameFit fit = platform::FitFrame(outW, outH, w, h);
        FrameScaler scaler;
        Surface frame = Noise(w, h, 1);
        scaler.Take(frame);
        Screen screen(outW, outH);
        scaler.Draw(fit, screen.pixels.data(), screen.width, true);

        // Nothing changed: nothing to draw.
        scaler.Take(frame);
        EXPECT_FALSE(scaler.AnyChanged());
        std::vector<std::uint32_t> before = screen.pixels;
        EXPECT_TRUE(scaler.Draw(fit, screen.pixels.data(), screen.width, false).rows.empty());
        EXPECT_EQ(screen.pixels, before);

        struct Change {
            std::vector<int> rows;
            int left, right;  // the columns changed in them
        };
        const Change changes[] = {
            {{3, 4, 12}, 0, w},   // whole rows
            {{h - 1}, 10, 13},    // the last row, whose neighbour below is itself
            {{0}, 0, 1},          // the first pixel
            {{7, 15}, w - 2, w},  // the right edge
        };
        for (const Change& c : changes) {
            SCOPED_TRACE(testing::Message() << "from row " << c.rows.front() << ", columns " << c.left << " to "
                                            << c.right);
            for (int y : c.rows)
                for (int x = c.left; x < c.right; ++x)
                    frame.SetPixel(x, y, static_cast<platform::Pixel>(frame.GetPixel(x, y) ^ 0x5A5A));
            scaler.Take(frame);
            EXPECT_EQ(scaler.ChangedLeft(), c.left);
            EXPECT_EQ(scaler.ChangedRight(), c.right);
            std::vector<RowRun> runs;
            for (int y : c.rows)
                runs.push_back({y, y + 1});
            if (c.rows.size() == 3)
                runs = {{3, 5}, {12, 13}};
            EXPECT_EQ(scaler.ChangedRows(), runs);
            before = screen.pixels;
            const FrameScaler::Drawn drawn = scaler.Draw(fit, screen.pixels.data(), screen.width, false);
            int drawnRows = 0;
            for (const RowRun& run : drawn.rows)
                drawnRows += run.bottom - run.top;
            EXPECT_GT(drawnRows, 0);
            EXPECT_LE(drawnRows, 4 * static_cast<int>(c.rows.size())) << "far more rows drawn than changes reach";
            EXPECT_LE(drawn.right - drawn.left, (c.right - c.left) * outW / w + 3) << "far more columns than changed";
            // Outside what it says it drew, nothing moved.
            for (int y = 0; y < outH; ++y)
                for (int x = 0; x < outW; ++x) {
                    const bool inRows = std::any_of(drawn.rows.begin(), drawn.rows.end(),
                                                    [&](const RowRun& r) { return y >= r.top && y < r.bottom; });
                    if (!inRows || x < drawn.left || x >= drawn.right) {
                        ASSERT_EQ(screen.At(x, y), before[static_cast<std::size_t>(y) * outW + x]) << x << ", " << y;
                    }
                }

            FrameScaler fresh;
            fresh.Take(frame);
            Screen whole(outW, outH);
            whole.pixels = screen.pixels;
            fresh.Draw(fit, whole.pixels.data(), whole.width, true);
            EXPECT_EQ(screen.pixels, whole.pixels) << "the changed pixels drawn differ from the frame drawn whole";
        }
    }
}

TEST(FrameScaler, TakesEveryRowAsChangedAtFirstAfterForgetAndAtANewSize)
{
    FrameScaler scaler;
    const Surface frame = Noise(6, 5, 3);
    scaler.Take(frame);
    EXPECT_EQ(scaler.ChangedRows(), (std::vector<RowRun>{{0, 5}}));
    scaler.Take(frame);
    EXPECT_TRUE(scaler.ChangedRows().empty());
    scaler.Forget();
    scaler.Take(frame);
    EXPECT_EQ(scaler.ChangedRows(), (std::vector<RowRun>{{0, 5}}));
    const Surface taller = Noise(6, 7, 3);
    scaler.Take(taller);
    EXPECT_EQ(scaler.ChangedRows(), (std::vector<RowRun>{{0, 7}}));
    Screen screen(12, 14);
    EXPECT_EQ(scaler.Draw(platform::FitFrame(12, 14, 6, 7), screen.pixels.data(), screen.width, false).rows,
              (std::vector<RowRun>{{0, 14}}));
}

}  // namespace
