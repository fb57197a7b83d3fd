#pragma once
#include "platform/Rect.h"

namespace platform {

// Where a frame shows in an output of another size: as large as fits with its shape kept,
// centred, with bars on the two sides it does not fill. The whole multiple is the step it is
// scaled up by with nearest sampling before the smooth rest, so that every pixel of the frame
// becomes the same number of pixels and fine patterns stay even.
struct FrameFit {
    Rect place;
    int factor = 1;
};

FrameFit FitFrame(int outputWidth, int outputHeight, int frameWidth, int frameHeight);

}  // namespace platform
