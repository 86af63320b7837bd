#pragma once
// The matrix kit: single-precision vectors and column-major 4×4 matrices.

#include "kazmath/mat4.h"
#include "kazmath/utility.h"
#include "kazmath/vec3.h"
