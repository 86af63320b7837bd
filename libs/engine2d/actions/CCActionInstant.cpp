/*
 * Instant actions finish in one step: step ignores the elapsed time and calls update(1), and
 * isDone is always true. CCShow, CCHide and CCFlipX set a property on the target. The
 * call-function kinds call a member function on a retained selector target; CCCallFunc and
 * CCCallFuncN also fire a script-engine event when a handler is set. Copies go through ActionCopy,
 * with each level filling its own fields on the object handed down in the zone.
 */
#include "actions/CCActionInstant.h"

#include <typeinfo>

#include "actions/CCActionCopyHelper.h"
#include "base_nodes/CCNode.h"
#include "script_support/CCScriptSupport.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

using actions_detail::ActionCopy;

namespace {

CCScriptEngineProtocol* scriptEngine() {
  // May return null when no script engine is set; every caller in this file checks.
  return CCScriptEngineManager::sharedManager()->getScriptEngine();
}

template <class T>
T* autoreleased(T* action) {
  action->autorelease();
  return action;
}

// The class id of a type: the hash of its run-time type name, computed once.
template <class T>
long classIdOf() {
  // A function-local static, so the hash is computed on the first call for each T and reused
  // afterwards.
  static const long id = getHashCodeByString(typeid(T).name());
  return id;
}

}  // namespace

// ---------------------------------------------------------------------------
// CCActionInstant

CCActionInstant::CCActionInstant() {}

CCObject* CCActionInstant::copyWithZone(CCZone* pZone) {
  ActionCopy<CCActionInstant> copy(pZone);
  CCFiniteTimeAction::copyWithZone(copy.zone);
  return copy.object;
}

bool CCActionInstant::isDone() { return true; }

void CCActionInstant::step(float dt) {
  CC_UNUSED_PARAM(dt);
  // The elapsed time is ignored; an instant action always jumps straight to its end.
  update(1.0f);
}

void CCActionInstant::update(float time) { CC_UNUSED_PARAM(time); }

CCFiniteTimeAction* CCActionInstant::reverse() {
  // An instant has no direction, so its reverse is an autoreleased copy of itself; kinds with an
  // opposite override this.
  return static_cast<CCFiniteTimeAction*>(copy()->autorelease());
}

// ---------------------------------------------------------------------------
// CCShow, CCHide

CCShow* CCShow::create() { return autoreleased(new CCShow()); }

void CCShow::update(float time) {
  CC_UNUSED_PARAM(time);
  // Does nothing when no target is set.
  if (m_pTarget) {
    m_pTarget->setVisible(true);
  }
}

CCFiniteTimeAction* CCShow::reverse() { return CCHide::create(); }

CCObject* CCShow::copyWithZone(CCZone* pZone) {
  ActionCopy<CCShow> copy(pZone);
  CCActionInstant::copyWithZone(copy.zone);
  return copy.object;
}

CCHide* CCHide::create() { return autoreleased(new CCHide()); }

void CCHide::update(float time) {
  CC_UNUSED_PARAM(time);
  if (m_pTarget) {
    m_pTarget->setVisible(false);
  }
}

CCFiniteTimeAction* CCHide::reverse() { return CCShow::create(); }

CCObject* CCHide::copyWithZone(CCZone* pZone) {
  ActionCopy<CCHide> copy(pZone);
  CCActionInstant::copyWithZone(copy.zone);
  return copy.object;
}

// ---------------------------------------------------------------------------
// CCFlipX

CCFlipX* CCFlipX::create(bool x) {
  CCFlipX* action = new CCFlipX();
  action->initWithFlipX(x);
  return autoreleased(action);
}

bool CCFlipX::initWithFlipX(bool x) {
  m_bFlipX = x;
  return true;
}

void CCFlipX::update(float time) {
  CC_UNUSED_PARAM(time);
  // Only sprites flip.
  if (CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget)) {
    sprite->setFlipX(m_bFlipX);
  }
}

// The reverse sets the opposite flag, not the sprite's earlier state: CCFlipX(true) reverses to
// CCFlipX(false).
CCFiniteTimeAction* CCFlipX::reverse() { return CCFlipX::create(!m_bFlipX); }

CCObject* CCFlipX::copyWithZone(CCZone* pZone) {
  ActionCopy<CCFlipX> copy(pZone);
  CCActionInstant::copyWithZone(copy.zone);
  copy.object->initWithFlipX(m_bFlipX);
  return copy.object;
}

// ---------------------------------------------------------------------------
// CCCallFunc

CCCallFunc::CCCallFunc() : m_pSelectorTarget(nullptr), m_nScriptHandler(0), m_pCallFunc(nullptr) {}

CCCallFunc::~CCCallFunc() {
  // A registered script handler is removed from the engine when this action is destroyed, if an
  // engine is still set.
  if (m_nScriptHandler) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->removeScriptHandler(m_nScriptHandler);
    }
  }
  CC_SAFE_RELEASE(m_pSelectorTarget);
}

CCCallFunc* CCCallFunc::create(CCObject* pSelectorTarget, SEL_CallFunc selector) {
  CCCallFunc* action = new CCCallFunc();
  if (!action->initWithTarget(pSelectorTarget)) {
    action->release();
    return nullptr;
  }
  action->m_pCallFunc = selector;
  return autoreleased(action);
}

bool CCCallFunc::initWithTarget(CCObject* pSelectorTarget) {
  setTargetCallback(pSelectorTarget);
  return true;
}

void CCCallFunc::setTargetCallback(CCObject* pSelectorTarget) {
  // The new target is retained before the old one is released, and a repeat of the same target is
  // skipped. Setting it again neither frees it nor retains it twice.
  if (pSelectorTarget != m_pSelectorTarget) {
    CC_SAFE_RETAIN(pSelectorTarget);
    CC_SAFE_RELEASE(m_pSelectorTarget);
    m_pSelectorTarget = pSelectorTarget;
  }
}

CCObject* CCCallFunc::copyWithZone(CCZone* pZone) {
  ActionCopy<CCCallFunc> copy(pZone);
  CCActionInstant::copyWithZone(copy.zone);
  // The copy retains the same selector target, so the original and the copy share it.
  copy.object->initWithTarget(m_pSelectorTarget);
  copy.object->m_pCallFunc = m_pCallFunc;
  // A script handler stays with the original: no script engine here can hand
  // out a second one.
  return copy.object;
}

void CCCallFunc::update(float time) {
  CC_UNUSED_PARAM(time);
  execute();
}

// The call may drop the last reference to this action (a holder that lets
// go of its callback from inside it), so the execute functions read what they
// need before calling and touch no member afterwards.

void CCCallFunc::execute() {
  CCObject* target = m_pSelectorTarget;
  const SEL_CallFunc selector = m_pCallFunc;
  const int handler = m_nScriptHandler;
  if (selector && target) {
    (target->*selector)();
  }
  if (handler) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      // The script event gets no node here; CCCallFuncN passes its target node.
      engine->executeCallFuncActionEvent(this, nullptr);
    }
  }
}

// ---------------------------------------------------------------------------
// CCCallFuncN

CCCallFuncN* CCCallFuncN::create(CCObject* pSelectorTarget, SEL_CallFuncN selector) {
  CCCallFuncN* action = new CCCallFuncN();
  if (!action->initWithTarget(pSelectorTarget, selector)) {
    action->release();
    return nullptr;
  }
  return autoreleased(action);
}

bool CCCallFuncN::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector) {
  // Only the target is set through the base, so the base selector stays null and execute here uses
  // the N selector alone.
  CCCallFunc::initWithTarget(pSelectorTarget);
  m_pCallFuncN = selector;
  return true;
}

CCObject* CCCallFuncN::copyWithZone(CCZone* pZone) {
  ActionCopy<CCCallFuncN> copy(pZone);
  // The base copy gives this object the same selector target and a null base selector;
  // initWithTarget then adds the N selector.
  CCCallFunc::copyWithZone(copy.zone);
  copy.object->initWithTarget(m_pSelectorTarget, m_pCallFuncN);
  return copy.object;
}

void CCCallFuncN::execute() {
  CCObject* target = m_pSelectorTarget;
  const SEL_CallFuncN selector = m_pCallFuncN;
  CCNode* node = m_pTarget;
  const int handler = m_nScriptHandler;
  if (selector && target) {
    (target->*selector)(node);
  }
  if (handler) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->executeCallFuncActionEvent(this, node);
    }
  }
}

// The three call-function kinds report one class id, that of CCCallFunc (as
// the Part says).
long CCCallFuncN::getClassTypeInfo() { return classIdOf<CCCallFunc>(); }

// ---------------------------------------------------------------------------
// CCCallFuncND

CCCallFuncND::CCCallFuncND() : m_pCallFuncND(nullptr), m_pData(nullptr) {}

CCCallFuncND* CCCallFuncND::create(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d) {
  CCCallFuncND* action = new CCCallFuncND();
  if (!action->initWithTarget(pSelectorTarget, selector, d)) {
    action->release();
    return nullptr;
  }
  return autoreleased(action);
}

bool CCCallFuncND::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d) {
  CCCallFunc::initWithTarget(pSelectorTarget);
  m_pCallFuncND = selector;
  // The data pointer is stored as given and is neither retained nor freed, so it must outlive the
  // action.
  m_pData = d;
  return true;
}

CCObject* CCCallFuncND::copyWithZone(CCZone* pZone) {
  ActionCopy<CCCallFuncND> copy(pZone);
  CCCallFunc::copyWithZone(copy.zone);
  copy.object->initWithTarget(m_pSelectorTarget, m_pCallFuncND, m_pData);
  return copy.object;
}

void CCCallFuncND::execute() {
  CCObject* target = m_pSelectorTarget;
  const SEL_CallFuncND selector = m_pCallFuncND;
  // Passes the running node and the stored data. Unlike CCCallFunc and CCCallFuncN, no script
  // event is fired.
  if (selector && target) {
    (target->*selector)(m_pTarget, m_pData);
  }
}

// Reports CCCallFunc's class id, like CCCallFuncN.
long CCCallFuncND::getClassTypeInfo() { return classIdOf<CCCallFunc>(); }

// ---------------------------------------------------------------------------
// CCCallFuncO

CCCallFuncO::CCCallFuncO() : m_pCallFuncO(nullptr), m_pObject(nullptr) {}

// Releases the object retained by setObject.
CCCallFuncO::~CCCallFuncO() { CC_SAFE_RELEASE(m_pObject); }

CCCallFuncO* CCCallFuncO::create(CCObject* pSelectorTarget, SEL_CallFuncO selector,
                                 CCObject* pObject) {
  CCCallFuncO* action = new CCCallFuncO();
  if (!action->initWithTarget(pSelectorTarget, selector, pObject)) {
    action->release();
    return nullptr;
  }
  return autoreleased(action);
}

bool CCCallFuncO::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncO selector,
                                 CCObject* pObject) {
  CCCallFunc::initWithTarget(pSelectorTarget);
  // An object held before is released, not leaked.
  setObject(pObject);
  m_pCallFuncO = selector;
  return true;
}

void CCCallFuncO::setObject(CCObject* pObj) {
  // Uses the same retain-before-release guard as setTargetCallback.
  if (pObj != m_pObject) {
    CC_SAFE_RETAIN(pObj);
    CC_SAFE_RELEASE(m_pObject);
    m_pObject = pObj;
  }
}

CCObject* CCCallFuncO::copyWithZone(CCZone* pZone) {
  ActionCopy<CCCallFuncO> copy(pZone);
  CCCallFunc::copyWithZone(copy.zone);
  // The copy retains the same object as the original.
  copy.object->initWithTarget(m_pSelectorTarget, m_pCallFuncO, m_pObject);
  return copy.object;
}

void CCCallFuncO::execute() {
  CCObject* target = m_pSelectorTarget;
  const SEL_CallFuncO selector = m_pCallFuncO;
  if (selector && target) {
    (target->*selector)(m_pObject);
  }
}

// Reports CCCallFunc's class id, like CCCallFuncN.
long CCCallFuncO::getClassTypeInfo() { return classIdOf<CCCallFunc>(); }

NS_CC_END
