#include "support/component/CCComponentContainer.h"

#include <vector>

#include "base_nodes/CCNode.h"
#include "cocoa/CCDictionary.h"
#include "support/component/CCComponent.h"

NS_CC_BEGIN

CCComponentContainer::CCComponentContainer(CCNode* pNode)
    : m_pComponents(nullptr), m_pOwner(pNode) {}

CCComponentContainer::~CCComponentContainer() { CC_SAFE_RELEASE(m_pComponents); }

CCComponent* CCComponentContainer::get(const char* pName) const {
  if (pName == nullptr || m_pComponents == nullptr) {
    return nullptr;
  }
  return static_cast<CCComponent*>(m_pComponents->objectForKey(std::string(pName)));
}

bool CCComponentContainer::add(CCComponent* pCom) {
  if (pCom == nullptr) {
    return false;
  }
  if (m_pComponents == nullptr) {
    m_pComponents = new CCDictionary();
    m_pOwner->scheduleUpdate();
  }
  if (m_pComponents->objectForKey(std::string(pCom->getName())) != nullptr) {
    return false;
  }
  pCom->setOwner(m_pOwner);
  m_pComponents->setObject(pCom, std::string(pCom->getName()));
  pCom->onEnter();
  return true;
}

bool CCComponentContainer::remove(const char* pName) {
  if (pName == nullptr || m_pComponents == nullptr) {
    return false;
  }
  const std::string key(pName);
  CCComponent* com = static_cast<CCComponent*>(m_pComponents->objectForKey(key));
  if (com == nullptr) {
    return false;
  }
  com->onExit();
  com->setOwner(nullptr);
  m_pComponents->removeObjectForKey(key);
  return true;
}

namespace {
// The components in order, each retained, so that callbacks may add or remove
// components while the caller walks the list.
std::vector<CCComponent*> snapshot(CCDictionary* components) {
  std::vector<CCComponent*> out;
  if (components != nullptr) {
    out.reserve(components->count());
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(components, element) {
      CCComponent* com = static_cast<CCComponent*>(element->getObject());
      com->retain();
      out.push_back(com);
    }
  }
  return out;
}
}  // namespace

void CCComponentContainer::removeAll() {
  for (CCComponent* com : snapshot(m_pComponents)) {
    if (com->getOwner() == m_pOwner && get(com->getName()) == com) {
      com->onExit();
      com->setOwner(nullptr);
      m_pComponents->removeObjectForKey(std::string(com->getName()));
    }
    com->release();
  }
  // Back to the state before the first add, so that the next add schedules
  // the owner's update again. (An onExit that added a component keeps it.)
  if (isEmpty()) {
    CC_SAFE_RELEASE_NULL(m_pComponents);
  }
  m_pOwner->unscheduleUpdate();
}

void CCComponentContainer::visit(float delta) {
  for (CCComponent* com : snapshot(m_pComponents)) {
    // A component removed by an earlier one in this pass is skipped.
    if (get(com->getName()) == com) {
      com->update(delta);
    }
    com->release();
  }
}

bool CCComponentContainer::isEmpty() const {
  return m_pComponents == nullptr || m_pComponents->count() == 0;
}

NS_CC_END
