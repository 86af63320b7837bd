/*
 * Base component whose hooks all do nothing. Because init always succeeds, create always returns
 * an autoreleased instance.
 */
#include "support/component/CCComponent.h"

NS_CC_BEGIN

CCComponent::CCComponent() : m_pOwner(nullptr) {}

CCComponent::~CCComponent() {}

bool CCComponent::init() { return true; }

void CCComponent::onEnter() {}

void CCComponent::onExit() {}

void CCComponent::update(float delta) { CC_UNUSED_PARAM(delta); }

CCComponent* CCComponent::create() {
  CCComponent* pRet = new CCComponent();
  if (pRet->init()) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

NS_CC_END
