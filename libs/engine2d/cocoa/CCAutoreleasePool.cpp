#include "cocoa/CCAutoreleasePool.h"

#include "cocoa/CCArray.h"

namespace engine2d {

CCAutoreleasePool::CCAutoreleasePool() : m_pManagedObjectArray(new CCArray()) {}

CCAutoreleasePool::~CCAutoreleasePool() { delete m_pManagedObjectArray; }

void CCAutoreleasePool::addObject(CCObject* pObject) {
  // The caller's reference becomes the pool's: stored as is, without the
  // retain and release that appending through the array would pair up.
  ccArray* arr = m_pManagedObjectArray->data;
  ccArrayEnsureExtraCapacity(arr, 1);
  arr->items[arr->count++] = pObject;
  ++pObject->m_uAutoReleaseCount;
}

void CCAutoreleasePool::removeObject(CCObject* pObject) {
  // The object is dying: each occurrence goes without a release, and its
  // pending count falls with it so that lower pools are searched only for
  // what is left.
  while (pObject->m_uAutoReleaseCount > 0) {
    unsigned int index = m_pManagedObjectArray->indexOfObject(pObject);
    if (index == CC_INVALID_INDEX) {
      break;
    }
    m_pManagedObjectArray->removeObjectAtIndex(index, false);
    --pObject->m_uAutoReleaseCount;
  }
}

void CCAutoreleasePool::clear() {
  ccArray* arr = m_pManagedObjectArray->data;
  if (arr->count == 0) {
    return;
  }
  for (unsigned int i = arr->count; i > 0; --i) {
    --arr->items[i - 1]->m_uAutoReleaseCount;
  }
  m_pManagedObjectArray->removeAllObjects();
}

bool CCAutoreleasePool::contains(CCObject* pObject) const {
  return m_pManagedObjectArray->containsObject(pObject);
}

namespace {
CCPoolManager* s_pPoolManager = nullptr;
}  // namespace

CCPoolManager* CCPoolManager::sharedPoolManager() {
  if (!s_pPoolManager) {
    s_pPoolManager = new CCPoolManager();
  }
  return s_pPoolManager;
}

void CCPoolManager::purgePoolManager() {
  // Kept reachable while it is torn down: destructors that run meanwhile may
  // still ask for it.
  delete s_pPoolManager;
  s_pPoolManager = nullptr;
}

CCPoolManager::CCPoolManager() : m_pReleasePoolStack(new CCArray()), m_pCurReleasePool(nullptr) {}

CCPoolManager::~CCPoolManager() {
  finalize();
  m_pCurReleasePool = nullptr;
  if (m_pReleasePoolStack->count() > 0) {
    m_pReleasePoolStack->removeObjectAtIndex(0);
  }
  delete m_pReleasePoolStack;
  m_pReleasePoolStack = nullptr;
}

void CCPoolManager::finalize() {
  ccArray* arr = m_pReleasePoolStack->data;
  for (unsigned int i = 0; i < arr->count; ++i) {
    static_cast<CCAutoreleasePool*>(arr->items[i])->clear();
  }
}

void CCPoolManager::push() {
  CCAutoreleasePool* pPool = new CCAutoreleasePool();
  m_pCurReleasePool = pPool;
  m_pReleasePoolStack->addObject(pPool);
  pPool->release();
}

void CCPoolManager::pop() {
  if (!m_pCurReleasePool) {
    return;
  }
  unsigned int nCount = m_pReleasePoolStack->count();
  m_pCurReleasePool->clear();
  if (nCount > 1) {
    m_pReleasePoolStack->removeObjectAtIndex(nCount - 1);
    m_pCurReleasePool =
        static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(nCount - 2));
  }
}

void CCPoolManager::removeObject(CCObject* pObject) {
  if (!m_pReleasePoolStack) {
    return;
  }
  // The current pool is the top one, so it is searched first. What is still
  // pending stands in a lower pool (the object was released once too often
  // after a nested pool was pushed): it is taken out there too.
  ccArray* arr = m_pReleasePoolStack->data;
  for (unsigned int i = arr->count; i > 0; --i) {
    static_cast<CCAutoreleasePool*>(arr->items[i - 1])->removeObject(pObject);
  }
}

void CCPoolManager::addObject(CCObject* pObject) {
  if (!m_pCurReleasePool) {
    push();
  }
  m_pCurReleasePool->addObject(pObject);
}

unsigned int CCPoolManager::getPoolCount() const { return m_pReleasePoolStack->count(); }

}  // namespace engine2d
