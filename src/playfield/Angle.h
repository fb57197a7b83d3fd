#pragma once
#include <cstdint>

// Angles in radians measured from +x toward +y of the caller's frame, kept as 32-bit floats.
// Each function works in double precision and rounds every value it keeps to float.

// deg * 0.01745: a whole-degree angle comes out slightly small (180 gives 3.141).
float DegToRad(std::int32_t deg);
// Folds by one turn at most: a < 0 gains 2pi, a > 2pi loses 2pi.
float NormalizeAngle(float a);
// The unsigned distance of two angles, at most pi.
float AngleDistance(float p, float q);
// p - q while that lies within +-pi; otherwise the positive 2pi - |p - q|, in both orders.
float SignedAngleDiff(float p, float q);
// The direction of travel a after it meets a surface whose normal n points toward the mover.
float ReflectAngle(float a, float n);
// The angle of the vector (a, b) in (0, 2pi]: (3, 0) gives 2pi, (0, 0) gives pi/2.
float VectorAngle(std::int32_t a, std::int32_t b);
