/*
 * Sends visitors to their CCDouble overload, completing double dispatch for boxed doubles.
 */
#include "cocoa/CCDouble.h"

#include "cocoa/CCDataVisitor.h"

namespace engine2d {

void CCDouble::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

}  // namespace engine2d
