#include "platform/FrameFit.h"

#include <algorithm>

namespace platform {

FrameFit FitFrame(int outW, int outH, int frameW, int frameH)
{
    FrameFit fit;
    if (outW <= 0 || outH <= 0 || frameW <= 0 || frameH <= 0)
        return fit;
    // The shapes are compared by cross products, exactly.
    const long long wide = static_cast<long long>(outW) * frameH, tall = static_cast<long long>(outH) * frameW;
    int w = outW, h = outH;
    if (wide > tall)
        w = static_cast<int>(tall / frameH);  // bars left and right
    else if (wide < tall)
        h = static_cast<int>(wide / frameW);  // bars above and below
    const int left = (outW - w) / 2, top = (outH - h) / 2;
    fit.place = {left, top, left + w, top + h};
    fit.factor = std::max(1, std::min(outW / frameW, outH / frameH));
    return fit;
}

namespace {

// The frame pixel under the middle of output pixel `at` of a span of `placed` output pixels
// showing `frame` pixels, as the picture samples it: (at + 1/2) * frame / placed, floored, so
// that the bar before the place maps below 0 and is clamped.
int ToFrame(int at, int placed, int frame)
{
    if (placed <= 0 || frame <= 0)
        return 0;
    const long long scaled = (2LL * at + 1) * frame, span = 2LL * placed;
    long long pixel = scaled / span;
    if (scaled % span != 0 && scaled < 0)
        --pixel;
    return static_cast<int>(std::clamp<long long>(pixel, 0, frame - 1));
}

int ToOutput(int pixel, int placed, int frame)
{
    if (frame <= 0)
        return 0;
    // The middle of the pixel: (pixel + 1/2) * placed / frame.
    return static_cast<int>((static_cast<long long>(2 * pixel + 1) * placed) / (2LL * frame));
}

}  // namespace

Point OutputToFrame(const FrameFit& fit, int frameW, int frameH, Point output)
{
    return {ToFrame(output.x - fit.place.left, fit.place.Width(), frameW),
            ToFrame(output.y - fit.place.top, fit.place.Height(), frameH)};
}

Point FrameToOutput(const FrameFit& fit, int frameW, int frameH, Point frame)
{
    return {fit.place.left + ToOutput(frame.x, fit.place.Width(), frameW),
            fit.place.top + ToOutput(frame.y, fit.place.Height(), frameH)};
}

}  // namespace platform
