#pragma once
#include <cstdint>

#include "core/Ticker.h"

// The logo drifting behind the front-end menu on a closed curve of sines and cosines.
class CMovingMenuLogo : public CTicker {
public:
    // The curve parameter wraps at this value rather than at 2 pi.
    static constexpr double PhaseWrap = 6.283;
    static constexpr double PhaseStep = 0.015;  // per time unit

    CMovingMenuLogo();
    void Tick() override;
    void Draw() override;

    // Top-left corner of the logo at curve parameter t.
    static std::int32_t XAt(double t);
    static std::int32_t YAt(double t);

    double Phase;
};
