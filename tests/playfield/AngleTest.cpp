/*
 * Checks the angle helpers in two ways: against pi-based values within a small tolerance, and bit
 * for bit against fixed 32-bit float literals. Table-driven cases pair each input with its
 * expected result and print a label when a check fails. DegToRad supplies its own decimal-factor
 * results as inputs to the reflection cases. VectorAngle takes two ints, so it is also driven at
 * the lowest int value.
 */
#include "playfield/Angle.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// Double precision here, so expected values keep more digits than the float results they are
// compared with.
constexpr double Pi = std::numbers::pi;

// The whole-degree factor is 0.01745, so these are exact to the float, not pi-based.
TEST(Angle, DegToRadUsesTheDecimalFactor)
{
    const struct {
        int deg;
        float rad;
    } cases[] = {{0, 0.0f},          {45, 0.78525f},  {90, 1.5705f},   {180, 3.141f},
                 {270, 4.7115f},     {315, 5.49675f}, {-90, -1.5705f}, {360, 6.282f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DegToRad(c.deg), c.rad) << c.deg;
    // The decimal factor is a little below pi/180, so 180 degrees comes out just under pi: 180 *
    // 0.01745 = 3.141.
    EXPECT_LT(DegToRad(180), static_cast<float>(Pi));
}

// Lets one table run both two-angle functions, which share the float(float, float) signature.
struct Binary {
    const char* what;
    float (*fn)(float, float);
    double p, q, expected;
};

TEST(Angle, FoldingDistanceAndDifference)
{
    // A raw difference above pi is folded the short way round: 6 - 0.5 = 5.5 gives 2*pi - 5.5,
    // about 0.783. The signed result keeps a direction: 1 - 5 = -4 gives 2*pi - 4, about 2.283, a
    // positive value.
    const Binary cases[] = {
        {"AngleDistance(0.5, 6)", AngleDistance, 0.5, 6.0, 2 * Pi - 5.5},
        {"AngleDistance(6, 0.5)", AngleDistance, 6.0, 0.5, 2 * Pi - 5.5},
        {"AngleDistance(1, 2)", AngleDistance, 1.0, 2.0, 1.0},
        {"SignedAngleDiff(1, 2)", SignedAngleDiff, 1.0, 2.0, -1.0},
        {"SignedAngleDiff(2, 1)", SignedAngleDiff, 2.0, 1.0, 1.0},
        {"SignedAngleDiff(1, 5)", SignedAngleDiff, 1.0, 5.0, 2 * Pi - 4},
        {"SignedAngleDiff(5, 1)", SignedAngleDiff, 5.0, 1.0, 2 * Pi - 4},
        {"SignedAngleDiff(0.5, 6)", SignedAngleDiff, 0.5, 6.0, 2 * Pi - 5.5},
    };
    // The 1e-5 tolerance absorbs float rounding against the double-precision expectation.
    for (const Binary& c : cases)
        EXPECT_NEAR(c.fn(static_cast<float>(c.p), static_cast<float>(c.q)), c.expected, 1e-5) << c.what;

    const struct {
        double a, expected;
    } folds[] = {{7, 7 - 2 * Pi}, {-1, 2 * Pi - 1}, {13, 13 - 2 * Pi}, {3, 3}, {0, 0}};
    for (const auto& f : folds)
        EXPECT_NEAR(NormalizeAngle(static_cast<float>(f.a)), f.expected, 1e-5) << f.a;
}

TEST(Angle, VectorAngleCoversEveryQuadrantAndAxis)
{
    const struct {
        int a, b;
        double expected;
    } cases[] = {
        {3, 0, 2 * Pi},    {-3, 0, Pi},         {0, 4, Pi / 2},      {0, -4, 3 * Pi / 2},
        {0, 0, Pi / 2},    {1, 1, Pi / 4},      {1, -1, 7 * Pi / 4}, {-1, 1, 3 * Pi / 4},
        {-1, -1, 5 * Pi / 4}, {2, 1, std::atan(0.5)}, {-2147483647 - 1, -1, Pi},
    };
    for (const auto& c : cases) {
        // Float equality within a few ulps, so the expectations are cast to float before the
        // comparison.
        EXPECT_FLOAT_EQ(VectorAngle(c.a, c.b), static_cast<float>(c.expected))
            << "(" << c.a << ", " << c.b << ")";
    }
}

TEST(Angle, ReflectAngle)
{
    const struct {
        const char* what;
        float a, n;
        double expected;
    } cases[] = {
        {"straight against the normal comes back", static_cast<float>(Pi), 0.0f, 2 * Pi},
        {"slanting against the normal is mirrored", static_cast<float>(3 * Pi / 4), 0.0f, Pi / 4},
        {"mirrored at a downward normal", static_cast<float>(Pi / 4), DegToRad(270), 5.4960},
        {"running away is mirrored about the normal", 0.0f, DegToRad(315), 4.7103},
        {"far past three quarters turns straight back", 3.3161f, DegToRad(315), 0.1745},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ReflectAngle(c.a, c.n), c.expected, 2e-4) << c.what;
}

}  // namespace

// Every value to the bit. The literals come from tests/playfield/float32_model.py, which rounds
// each kept value to a 32-bit float step by step outside the C++ compiler; a build whose optimiser
// carries one of them on in double fails here.
TEST(Angle, ExactToTheBit)
{
    // Each got value is computed when the array is built, before any check runs.
    const struct {
        const char* what;
        float got, expected;
    } cases[] = {
        {"DegToRad(0)", DegToRad(0), 0x0.0p+0f},
        {"DegToRad(45)", DegToRad(45), 0x1.920c4ap-1f},
        {"DegToRad(90)", DegToRad(90), 0x1.920c4ap+0f},
        {"DegToRad(135)", DegToRad(135), 0x1.2d8938p+1f},
        {"DegToRad(180)", DegToRad(180), 0x1.920c4ap+1f},
        {"DegToRad(225)", DegToRad(225), 0x1.f68f5cp+1f},
        {"DegToRad(270)", DegToRad(270), 0x1.2d8938p+2f},
        {"DegToRad(315)", DegToRad(315), 0x1.5fcacp+2f},
        {"DegToRad(360)", DegToRad(360), 0x1.920c4ap+2f},
        {"DegToRad(-90)", DegToRad(-90), -0x1.920c4ap+0f},
        {"NormalizeAngle(7)", NormalizeAngle(7.0f), 0x1.6f0256p-1f},
        {"NormalizeAngle(-1)", NormalizeAngle(-1.0f), 0x1.521fb6p+2f},
        {"NormalizeAngle(13) folds once", NormalizeAngle(13.0f), 0x1.ade04ap+2f},
        {"NormalizeAngle(0.3)", NormalizeAngle(0.3f), 0.3f},
        {"NormalizeAngle(-0.1)", NormalizeAngle(-0.1f), 0x1.8bb94ep+2f},
        {"AngleDistance(1, 5)", AngleDistance(1.0f, 5.0f), 0x1.243f6ap+1f},
        {"AngleDistance(5, 1)", AngleDistance(5.0f, 1.0f), 0x1.243f6ap+1f},
        {"AngleDistance(0.5, 6)", AngleDistance(0.5f, 6.0f), 0x1.90fdaap-1f},
        {"AngleDistance(6, 0.5)", AngleDistance(6.0f, 0.5f), 0x1.90fdaap-1f},
        {"AngleDistance(0.3, 2.9)", AngleDistance(0.3f, 2.9f), 0x1.4ccccep+1f},
        {"AngleDistance(2.9, 0.3)", AngleDistance(2.9f, 0.3f), 0x1.4ccccep+1f},
        {"SignedAngleDiff(1, 5)", SignedAngleDiff(1.0f, 5.0f), 0x1.243f6ap+1f},
        {"SignedAngleDiff(5, 1)", SignedAngleDiff(5.0f, 1.0f), 0x1.243f6ap+1f},
        {"SignedAngleDiff(0.5, 6)", SignedAngleDiff(0.5f, 6.0f), 0x1.90fdaap-1f},
        {"SignedAngleDiff(6, 0.5)", SignedAngleDiff(6.0f, 0.5f), 0x1.90fdaap-1f},
        {"SignedAngleDiff(0.3, 2.9)", SignedAngleDiff(0.3f, 2.9f), -0x1.4ccccep+1f},
        {"SignedAngleDiff(2.9, 0.3)", SignedAngleDiff(2.9f, 0.3f), 0x1.4ccccep+1f},
        {"ReflectAngle(2.5, 0.3)", ReflectAngle(2.5f, 0.3f), 0x1.3dd90ap+0f},
        {"ReflectAngle(1.1, 270 deg)", ReflectAngle(1.1f, DegToRad(270)), 0x1.4b9c2ep+2f},
        {"ReflectAngle(0.2, 315 deg)", ReflectAngle(0.2f, DegToRad(315)), 0x1.20a8fep+2f},
        {"ReflectAngle(3.3161, 315 deg) turns back", ReflectAngle(3.3161f, DegToRad(315)), 0x1.656418p-3f},
        {"ReflectAngle(0.7, 135 deg)", ReflectAngle(0.7f, DegToRad(135)), 0x1.bd6488p-1f},
        {"ReflectAngle(5.9, 45 deg)", ReflectAngle(5.9f, DegToRad(45)), 0x1.461908p+2f},
        {"VectorAngle(3, 0)", VectorAngle(3, 0), 0x1.921fb6p+2f},
        {"VectorAngle(-3, 0)", VectorAngle(-3, 0), 0x1.921fb6p+1f},
        {"VectorAngle(0, 4)", VectorAngle(0, 4), 0x1.921fb6p+0f},
        {"VectorAngle(0, -4)", VectorAngle(0, -4), 0x1.2d97c8p+2f},
        {"VectorAngle(0, 0)", VectorAngle(0, 0), 0x1.921fb6p+0f},
        {"VectorAngle(2, 1)", VectorAngle(2, 1), 0x1.dac67p-2f},
        {"VectorAngle(-7, 3)", VectorAngle(-7, 3), 0x1.5e4c36p+1f},
        {"VectorAngle(-5, -9)", VectorAngle(-5, -9), 0x1.0d237ap+2f},
        {"VectorAngle(11, -2)", VectorAngle(11, -2), 0x1.869cfep+2f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}
