/*
 * Computes sine, cosine, exponent, logarithm, power and arctangent from fixed series and plain
 * arithmetic. It also provides a hash, value noise that wraps at a period, fractal noise built on
 * it, and a xorshift generator. Sin reduces its argument to a quarter turn and picks one of two
 * kernels. Cos, Pow and the noise functions are built on the other functions here.
 */
#include "DetMath.h"

#include <cmath>

namespace dm {

namespace {

// sin on [-pi/4, pi/4] and cos on the same range, by their Taylor series (error below 1e-16).
double SinKernel(double x)
{
    double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 10; ++n) {
        // Each term is the previous one times -x^2 / ((2n)(2n + 1)), giving x^3/3!, x^5/5! and so
        // on up to x^21/21!.
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

double CosKernel(double x)
{
    double x2 = x * x;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 10; ++n) {
        term *= -x2 / ((2.0 * n - 1.0) * (2.0 * n));
        sum += term;
    }
    return sum;
}

}  // namespace

double Sin(double x)
{
    // Reduce to a quarter turn: x = q * pi/2 + r with |r| <= pi/4.
    double q = std::nearbyint(x / (Pi / 2.0));
    // pi/2 is subtracted in two parts, its double value and the small remainder, so r keeps its
    // precision for large q.
    double r = x - q * 1.57079632679489655800e+00 - q * 6.12323399573676603587e-17;
    // The quadrant comes from the low two bits of q, and & 3 also maps negative q into 0..3. For q
    // = -1 this gives 3, so sin(-pi/2 + r) = -cos(r).
    long long quadrant = static_cast<long long>(q) & 3;
    switch (quadrant) {
    case 0: return SinKernel(r);
    case 1: return CosKernel(r);
    case 2: return -SinKernel(r);
    default: return -CosKernel(r);
    }
}

double Cos(double x)
{
    return Sin(x + Pi / 2.0);
}

double Exp(double x)
{
    if (x < -700.0)
        return 0.0;
    // x = k ln 2 + r with |r| <= ln 2 / 2; the series gives e^r and ldexp multiplies by 2^k. For x
    // = 3: k = 4, r ≈ 0.2274, e^r ≈ 1.2553, and times 16 gives ≈ 20.09.
    double k = std::nearbyint(x / 0.69314718055994530942);
    double r = x - k * 0.69314718055994530942;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 18; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double Log(double x)
{
    int e = 0;
    double m = std::frexp(x, &e);  // x = m * 2^e, m in [0.5, 1)
    // Moves m into [0.7071, 1.4142), so s stays small and the series converges quickly.
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        e -= 1;
    }
    // log(m) = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.18
    double s = (m - 1.0) / (m + 1.0);
    double s2 = s * s;
    double term = s;
    double sum = 0.0;
    for (int n = 0; n < 24; ++n) {
        sum += term / (2.0 * n + 1.0);
        term *= s2;
    }
    return 2.0 * sum + e * 0.69314718055994530942;
}

double Pow(double base, double exponent)
{
    return Exp(exponent * Log(base));
}

double Sqrt(double x)
{
    return x <= 0.0 ? 0.0 : std::sqrt(x);
}

double Atan2(double y, double x)
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    // atan of t in [0, 1] by halving the angle twice, then the series.
    double ax = std::fabs(x), ay = std::fabs(y);
    bool swap = ay > ax;
    // t is the smaller component over the larger, so it lies in [0, 1]. swap remembers that
    // atan(y/x) = pi/2 - atan(x/y).
    double t = swap ? ax / ay : ay / ax;
    for (int i = 0; i < 2; ++i)
        t = t / (1.0 + std::sqrt(1.0 + t * t));
    double t2 = t * t;
    double term = t;
    double sum = 0.0;
    for (int n = 0; n < 20; ++n) {
        sum += term / (2.0 * n + 1.0);
        term *= -t2;
    }
    double a = 4.0 * sum;
    if (swap)
        a = Pi / 2.0 - a;
    // Mirrors into the left half-plane, then the sign of y picks the lower half. y = 0 with x < 0
    // gives pi.
    if (x < 0.0)
        a = Pi - a;
    return y < 0.0 ? -a : a;
}

double Clamp(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

double Mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

double SmoothStep(double edge0, double edge1, double x)
{
    double t = Clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double Fract(double x)
{
    return x - std::floor(x);
}

double Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    std::uint32_t h = a * 0x8DA6B343u ^ b * 0xD8163841u ^ c * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits are scaled by 2^-24, so the result lies in [0, 1).
    return (h >> 8) * (1.0 / 16777216.0);
}

double PeriodicNoise(double x, double y, int period, std::uint32_t seed)
{
    return PeriodicNoise(x, y, period, period, seed);
}

double PeriodicNoise(double x, double y, int periodX, int periodY, std::uint32_t seed)
{
    double fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double tx = x - fx, ty = y - fy;
    // Smoothstep weights make the blend's slope zero at lattice points.
    tx = tx * tx * (3.0 - 2.0 * tx);
    ty = ty * ty * (3.0 - 2.0 * ty);
    auto lattice = [&](int cx, int cy) {
        // Wraps lattice coordinates into [0, period), negatives included. For cx = -1 with period
        // 8 this gives 7, so the noise tiles without seams.
        int wx = ((cx % periodX) + periodX) % periodX;
        int wy = ((cy % periodY) + periodY) % periodY;
        return Hash01(static_cast<std::uint32_t>(wx), static_cast<std::uint32_t>(wy), seed);
    };
    double a = lattice(ix, iy), b = lattice(ix + 1, iy);
    double c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    return Mix(Mix(a, b, tx), Mix(c, d, tx), ty);
}

double PeriodicFbm(double x, double y, int period, int octaves, std::uint32_t seed)
{
    double sum = 0.0, amp = 0.5, norm = 0.0;
    double scale = 1.0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the frequency and the period together, so every octave tiles at the
        // same size, and the amplitude halves. Dividing by norm keeps the result in [0, 1). For
        // period 8 and 3 octaves, the periods are 8, 16 and 32 over x, 2x and 4x.
        sum += amp * PeriodicNoise(x * scale, y * scale, period * static_cast<int>(scale), seed + o * 101u);
        norm += amp;
        amp *= 0.5;
        scale *= 2.0;
    }
    return sum / norm;
}

std::uint32_t Rng::Next()
{
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double Rng::Uniform()
{
    // The same top-24-bit scaling as Hash01 gives [0, 1), so Int(n) yields 0 to n - 1 for positive
    // n.
    return (Next() >> 8) * (1.0 / 16777216.0);
}

double Rng::Range(double lo, double hi)
{
    return lo + (hi - lo) * Uniform();
}

int Rng::Int(int n)
{
    return static_cast<int>(Uniform() * n);
}

}  // namespace dm
