#include "playfield/Angle.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double HalfPi = std::numbers::pi / 2;

}  // namespace

float DegToRad(std::int32_t deg) { return static_cast<float>(deg * 0.01745); }

float NormalizeAngle(float a)
{
    if (a < 0)
        return static_cast<float>(a + TwoPi);
    if (a > TwoPi)
        return static_cast<float>(a - TwoPi);
    return a;
}

float AngleDistance(float p, float q)
{
    const auto d = static_cast<float>(std::fabs(static_cast<double>(p) - q));
    return d <= Pi ? d : static_cast<float>(TwoPi - d);
}

float SignedAngleDiff(float p, float q)
{
    if (static_cast<double>(q) - p > Pi)
        return AngleDistance(p, q);
    const auto r = static_cast<float>(static_cast<double>(p) - q);
    return std::fabs(r) <= Pi ? r : static_cast<float>(TwoPi - r);
}

float ReflectAngle(float a, float n)
{
    const float t = NormalizeAngle(static_cast<float>(a + Pi));
    const float c = SignedAngleDiff(n, t);
    if (c < HalfPi)
        return NormalizeAngle(static_cast<float>(static_cast<double>(n) + c));
    return NormalizeAngle(static_cast<float>(static_cast<double>(n) + c + Pi));
}

float VectorAngle(std::int32_t a, std::int32_t b)
{
    const double x = a;
    const double y = b;
    double angle;
    if (a > 0)
        angle = b > 0 ? std::atan(y / x) : TwoPi - std::atan(-y / x);
    else if (a < 0)
        angle = b > 0 ? Pi - std::atan(y / -x) : Pi + std::atan(-y / -x);
    else
        angle = b < 0 ? 3 * HalfPi : HalfPi;
    return static_cast<float>(angle);
}
