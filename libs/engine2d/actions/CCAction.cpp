/*
 * Base action behaviour: stepping and updating do nothing, a plain action counts as done at once,
 * starting sets both target pointers, stopping clears only the current one, and reverse gives
 * null.
 */
#include "actions/CCAction.h"

#include "actions/CCActionCopyHelper.h"

NS_CC_BEGIN

CCAction::CCAction()
    : m_pOriginalTarget(nullptr), m_pTarget(nullptr), m_nTag(kCCActionTagInvalid) {}

CCAction::~CCAction() {}

CCObject* CCAction::copyWithZone(CCZone* pZone) {
  actions_detail::ActionCopy<CCAction> copy(pZone);
  copy.object->m_nTag = m_nTag;
  return copy.object;
}

void CCAction::update(float time) { CC_UNUSED_PARAM(time); }

bool CCAction::isDone() { return true; }

void CCAction::startWithTarget(CCNode* pTarget) { m_pOriginalTarget = m_pTarget = pTarget; }

void CCAction::stop() { m_pTarget = nullptr; }

void CCAction::step(float dt) { CC_UNUSED_PARAM(dt); }

CCFiniteTimeAction* CCFiniteTimeAction::reverse() { return nullptr; }

NS_CC_END
