/*
 * Angle arithmetic for the playfield: converting degrees, folding an angle by one turn, measuring
 * distances and signed differences, reflecting a direction off a surface normal, and taking the
 * angle of an integer vector. ReflectAngle builds on NormalizeAngle and SignedAngleDiff, and
 * SignedAngleDiff falls back on AngleDistance.
 */
#include "playfield/Angle.h"

#include <cmath>
#include <numbers>

#include "playfield/Float32.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double HalfPi = std::numbers::pi / 2;

}  // namespace

float DegToRad(std::int32_t deg) { return Float32(deg * 0.01745); }

float NormalizeAngle(float a)
{
    if (a < 0)
        return Float32(a + TwoPi);
    if (a > TwoPi)
        return Float32(a - TwoPi);
    return a;
}

float AngleDistance(float p, float q)
{
    const auto d = Float32(std::fabs(static_cast<double>(p) - q));
    return d <= Pi ? d : Float32(TwoPi - d);
}

float SignedAngleDiff(float p, float q)
{
    // When q lies more than pi above p, the unsigned distance is returned, which is positive.
    if (static_cast<double>(q) - p > Pi)
        return AngleDistance(p, q);
    const auto r = Float32(static_cast<double>(p) - q);
    return std::fabs(r) <= Pi ? r : Float32(TwoPi - r);
}

float ReflectAngle(float a, float n)
{
    // t points back along the travel, and c is its offset from the normal. For example, a = 0 and
    // n = pi give t = pi and c = 0, so the result is pi and the mover goes straight back.
    const float t = NormalizeAngle(Float32(a + Pi));
    const float c = SignedAngleDiff(n, t);
    if (c < HalfPi)
        return NormalizeAngle(Float32(static_cast<double>(n) + c));
    return NormalizeAngle(Float32(static_cast<double>(n) + c + Pi));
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
    return Float32(angle);
}
