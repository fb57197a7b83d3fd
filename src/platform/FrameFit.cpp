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

}  // namespace platform
