/*
 * Sends visitors to their CCFloat overload, completing double dispatch for boxed floats.
 */
#include "cocoa/CCFloat.h"

#include "cocoa/CCDataVisitor.h"

namespace engine2d {

void CCFloat::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

}  // namespace engine2d
