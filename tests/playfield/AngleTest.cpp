#include "playfield/Angle.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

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
    EXPECT_LT(DegToRad(180), static_cast<float>(Pi));
}

struct Binary {
    const char* what;
    float (*fn)(float, float);
    double p, q, expected;
};

TEST(Angle, FoldingDistanceAndDifference)
{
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
