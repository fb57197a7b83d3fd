/*
 * Moves the menu logo along a fixed curve of its phase, which each tick advances by the frame
 * factor before the logo is drawn at the curve's point.
 */
#include "frontend/MovingMenuLogo.h"

#include <cmath>

#include "core/Screen.h"
#include "platform/Random.h"

namespace {

// Each term is cut to a whole pixel by itself, before the sum.
std::int32_t Term(double value) { return static_cast<std::int32_t>(std::trunc(value)); }

}  // namespace

CMovingMenuLogo::CMovingMenuLogo() : Phase(platform::Random(628) / 100.0) { DrawLayer = DrawLayerMenuLogo; }

void CMovingMenuLogo::Tick()
{
    CTicker::Tick();
    Phase += GameScreen->FrameFactor * PhaseStep;
    if (Phase > PhaseWrap)
        Phase -= PhaseWrap;
    RequestDraw();
}

void CMovingMenuLogo::Draw()
{
    CTicker::Draw();
    GameScreen->DrawMediumLogo(XAt(Phase), YAt(Phase));
}

// At phase 0 the corner is at x 0 + 150 + 210 = 360 and y 0 + 100 + 200 = 300.
std::int32_t CMovingMenuLogo::XAt(double t) { return Term(std::sin(t) * 150) + Term(std::cos(2 * t) * 150) + 210; }

std::int32_t CMovingMenuLogo::YAt(double t) { return Term(std::sin(4 * t) * 100) + Term(std::cos(2 * t) * 100) + 200; }
