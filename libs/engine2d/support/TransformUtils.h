#pragma once
// Conversions between the 2-D affine transform and the 4×4 GL matrix of the
// matrix stack (declared with the transform itself).

#include "cocoa/CCAffineTransform.h"
