/*
 * Boxes a bool as an autoreleased object and routes visitors to their CCBool overload.
 */
#include "cocoa/CCBool.h"

#include "cocoa/CCDataVisitor.h"

namespace engine2d {

CCBool* CCBool::create(bool v) {
  CCBool* pRet = new CCBool(v);
  pRet->autorelease();
  return pRet;
}

void CCBool::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

}  // namespace engine2d
