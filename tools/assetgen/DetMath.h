#pragma once
#include <cstdint>

// Elementary functions built from IEEE basic operations only, so that the generated art and
// sound come out bit for bit the same wherever the generator runs (libm's results may differ
// between builds in the last bits).
namespace dm {

inline constexpr double Pi = 3.14159265358979323846;
inline constexpr double TwoPi = 2.0 * Pi;

double Sin(double x);
double Cos(double x);
double Exp(double x);
double Log(double x);   // x > 0
double Pow(double base, double exponent);  // base > 0
double Sqrt(double x);  // correctly rounded by IEEE
double Atan2(double y, double x);

double Clamp(double v, double lo, double hi);
double Mix(double a, double b, double t);
double SmoothStep(double edge0, double edge1, double x);
double Fract(double x);

// Hash-based noise: values in [0, 1).
double Hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// Smooth value noise on a lattice that repeats every `period` cells in x and y, so that a
// texture made from it tiles without a seam.
double PeriodicNoise(double x, double y, int period, std::uint32_t seed);
double PeriodicNoise(double x, double y, int periodX, int periodY, std::uint32_t seed);
// A few octaves of PeriodicNoise, each repeating within the same period; result in [0, 1).
double PeriodicFbm(double x, double y, int period, int octaves, std::uint32_t seed);

// A small seeded generator for the synthesiser and for scattering details.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) { if (state_ == 0) state_ = 1; }
    std::uint32_t Next();
    double Uniform();                 // [0, 1)
    double Range(double lo, double hi);
    int Int(int n);                   // 0 .. n - 1

private:
    std::uint32_t state_;
};

}  // namespace dm
