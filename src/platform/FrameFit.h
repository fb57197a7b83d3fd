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

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// The two ways between the output's pixels and the frame's, for a frame of frameWidth x
// frameHeight shown at fit.place. A pointer is reported in the output's pixels and the game
// reads it in the frame's: every absolute position goes through OutputToFrame. A point on a bar
// is taken to the nearest edge of the frame, so that a click beside the picture still lands
// on it, as the pointer would on a screen of the frame's size.
Point OutputToFrame(const FrameFit& fit, int frameWidth, int frameHeight, Point output);
// The output pixel that shows the middle of a frame pixel: where a click on it lands.
Point FrameToOutput(const FrameFit& fit, int frameWidth, int frameHeight, Point frame);

}  // namespace platform
