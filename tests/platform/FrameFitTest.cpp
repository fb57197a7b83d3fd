// The frame's place in a window or screen of any size: whole, as large as fits, centred, with
// its shape kept, and the whole multiple it is first scaled up by.
#include <gtest/gtest.h>

#include "platform/FrameFit.h"

namespace {

struct Case {
    int outW, outH;
    int left, top, width, height, factor;
};

TEST(FrameFit, FillsTheLargestCentredPlaceOfTheFramesShape)
{
    const Case cases[] = {
        {800, 600, 0, 0, 800, 600, 1},        // pixel for pixel
        {1024, 768, 0, 0, 1024, 768, 1},      // the same shape: no bars
        {1600, 1200, 0, 0, 1600, 1200, 2},    // exactly twice
        {1920, 1080, 240, 0, 1440, 1080, 1},  // wide screen: bars left and right
        {2560, 1440, 320, 0, 1920, 1440, 2},  // wide, twice and a bit
        {3840, 2160, 480, 0, 2880, 2160, 3},
        {792, 573, 14, 0, 764, 573, 1},       // a window smaller than the frame: scaled down
        {960, 1053, 0, 166, 960, 720, 1},     // a tall tile: bars above and below
        {1920, 1053, 258, 0, 1404, 1053, 1},
        {801, 600, 0, 0, 800, 600, 1},        // an odd column over: a bar of one at the right
        {799, 600, 0, 0, 799, 599, 1},        // one short: a row less, the odd row below
        {1, 1, 0, 0, 1, 0, 1},                // too small to show a row: nothing to draw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outW << " x " << c.outH);
        const platform::FrameFit fit = platform::FitFrame(c.outW, c.outH, 800, 600);
        EXPECT_EQ(fit.place.left, c.left);
        EXPECT_EQ(fit.place.top, c.top);
        EXPECT_EQ(fit.place.Width(), c.width);
        EXPECT_EQ(fit.place.Height(), c.height);
        EXPECT_EQ(fit.factor, c.factor);
    }
}

TEST(FrameFit, AnOutputOfNoSizeHoldsNothing)
{
    for (const auto& [w, h] : {std::pair{0, 600}, {800, 0}, {-5, 10}}) {
        const platform::FrameFit fit = platform::FitFrame(w, h, 800, 600);
        EXPECT_TRUE(fit.place.Empty());
        EXPECT_EQ(fit.factor, 1);
    }
}

// The pointer's way back: an output pixel to the frame pixel it shows, and a frame pixel to the
// output pixel at its middle.
TEST(FrameFit, OutputPositionsMapToTheFramePixelsTheyShow)
{
    struct MapCase {
        int outW, outH;
        platform::Point output, frame;
    };
    const MapCase cases[] = {
        {800, 600, {400, 300}, {400, 300}},     // pixel for pixel
        {1024, 768, {512, 420}, {400, 328}},    // scaled by 1.28
        {1024, 768, {1023, 767}, {799, 599}},   // the last pixel
        {1600, 1200, {1, 1}, {0, 0}},           // twice: two output pixels a frame pixel
        {1600, 1200, {2, 3}, {1, 1}},
        {1920, 1080, {240, 0}, {0, 0}},         // the first pixel right of the left bar
        {1920, 1080, {100, 540}, {0, 300}},     // on the left bar: the frame's edge
        {1920, 1080, {1900, 540}, {799, 300}},  // on the right bar
        {960, 1053, {480, 10}, {400, 0}},       // a tall tile, on the bar above
        {792, 573, {14, 0}, {0, 0}},            // a window smaller than the frame
        {792, 573, {777, 572}, {799, 599}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outW << " x " << c.outH << " at " << c.output.x << ", " << c.output.y);
        const platform::FrameFit fit = platform::FitFrame(c.outW, c.outH, 800, 600);
        EXPECT_EQ(platform::OutputToFrame(fit, 800, 600, c.output), c.frame);
    }
}

TEST(FrameFit, EveryFramePixelsMiddleMapsBackToItself)
{
    for (const auto& [w, h] : {std::pair{800, 600}, {1024, 768}, {1920, 1080}, {960, 1053}, {3840, 2160}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const platform::FrameFit fit = platform::FitFrame(w, h, 800, 600);
        for (int x = 0; x < 800; x += 7)
            for (int y = 0; y < 600; y += 5) {
                const platform::Point out = platform::FrameToOutput(fit, 800, 600, {x, y});
                ASSERT_EQ(platform::OutputToFrame(fit, 800, 600, out), (platform::Point{x, y}));
            }
    }
}

}  // namespace
