#include "Ext/TKHandOverCall.h"

#include "actions/CCActionCopyHelper.h"

namespace TillKeep {

using engine2d::CCObject;

TKHandOverCall* TKHandOverCall::create(CCObject* target, engine2d::SEL_CallFuncND selector,
                                       CCObject* data) {
  auto* action = new TKHandOverCall();
  action->initWithTarget(target, selector, data);
  action->autorelease();
  return action;
}

TKHandOverCall::~TKHandOverCall() {
  if (m_pData != nullptr) static_cast<CCObject*>(m_pData)->release();
}

CCObject* TKHandOverCall::copyWithZone(engine2d::CCZone* zone) {
  engine2d::actions_detail::ActionCopy<TKHandOverCall> copy(zone);
  CCCallFuncND::copyWithZone(copy.zone);
  if (m_pData != nullptr) static_cast<CCObject*>(m_pData)->retain();
  return copy.object;
}

void TKHandOverCall::execute() {
  // The callback owns the data from here: the callback may end this very
  // action (its icon removed), which must not let go of it again.
  void* data = m_pData;
  m_pData = nullptr;
  CCObject* target = m_pSelectorTarget;
  const engine2d::SEL_CallFuncND selector = m_pCallFuncND;
  if (selector && target) {
    (target->*selector)(m_pTarget, data);
  } else if (data != nullptr) {
    static_cast<CCObject*>(data)->release();
  }
}

}  // namespace TillKeep
