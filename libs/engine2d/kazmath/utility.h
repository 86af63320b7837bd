#pragma once
// Scalar type and angle helpers of the matrix kit.

typedef float kmScalar;

#define kmPI 3.14159265358979323846f

/// Degrees to radians.
inline kmScalar kmDegreesToRadians(kmScalar degrees) { return degrees * (kmPI / 180.0f); }

/// Radians to degrees.
inline kmScalar kmRadiansToDegrees(kmScalar radians) { return radians * (180.0f / kmPI); }
