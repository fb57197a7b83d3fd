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

}  // namespace
