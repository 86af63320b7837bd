/*
 * Keeps distinct non-null members in a heap-allocated std::set of pointers and holds exactly one
 * reference to each. addObject retains only on a new insertion, removeObject releases only what it
 * erased, and the destructor releases every member before deleting the set.
 */
#include "cocoa/CCSet.h"

#include "cocoa/CCDataVisitor.h"

namespace engine2d {

CCSet::CCSet() : m_pSet(new std::set<CCObject*>()) {}

CCSet::CCSet(const CCSet& rSetObject)
    : CCObject(rSetObject), m_pSet(new std::set<CCObject*>(*rSetObject.m_pSet)) {
  for (CCObject* pObject : *m_pSet) {
    pObject->retain();
  }
}

CCSet::~CCSet() {
  removeAllObjects();
  delete m_pSet;
}

CCSet* CCSet::copy() { return new CCSet(*this); }

CCSet* CCSet::mutableCopy() { return copy(); }

int CCSet::count() { return static_cast<int>(m_pSet->size()); }

void CCSet::addObject(CCObject* pObject) {
  if (!pObject) {
    return;
  }
  if (m_pSet->insert(pObject).second) {
    pObject->retain();
  }
}

void CCSet::removeObject(CCObject* pObject) {
  if (m_pSet->erase(pObject) > 0) {
    pObject->release();
  }
}

void CCSet::removeAllObjects() {
  // Detach the members first: a member's destructor may look at this set.
  std::set<CCObject*> members;
  // After the swap the stored set is already empty when a release runs a member's destructor.
  members.swap(*m_pSet);
  for (CCObject* pObject : members) {
    pObject->release();
  }
}

bool CCSet::containsObject(CCObject* pObject) { return m_pSet->find(pObject) != m_pSet->end(); }

CCSetIterator CCSet::begin() const { return m_pSet->begin(); }

CCSetIterator CCSet::end() const { return m_pSet->end(); }

// addObject never stores null, so this returns the first member, the one with the lowest address.
CCObject* CCSet::anyObject() {
  for (CCObject* pObject : *m_pSet) {
    if (pObject) {
      return pObject;
    }
  }
  return nullptr;
}

void CCSet::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

}  // namespace engine2d
