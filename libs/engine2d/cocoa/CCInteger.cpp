/*
 * Boxes an int as a reference-counted object; create returns it autoreleased and acceptVisitor
 * hands it to the visitor.
 */
#include "cocoa/CCInteger.h"

#include "cocoa/CCDataVisitor.h"

namespace engine2d {

CCInteger* CCInteger::create(int v) {
  CCInteger* pRet = new CCInteger(v);
  pRet->autorelease();
  return pRet;
}

void CCInteger::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

}  // namespace engine2d
