#pragma once
// A collection of distinct objects, iterated in ascending address order. The
// set holds one reference to each member.

#include <set>

#include "cocoa/CCObject.h"

namespace engine2d {

typedef std::set<CCObject*>::iterator CCSetIterator;

class CCSet : public CCObject {
 public:
  CCSet();
  /// The same members, each retained once more.
  CCSet(const CCSet& rSetObject);
  ~CCSet() override;

  /// A shallow copy owned by the caller (not autoreleased).
  CCSet* copy();
  CCSet* mutableCopy();

  int count();
  /// Retains a new member; null or a present member changes nothing.
  void addObject(CCObject* pObject);
  /// Releases a member; anything else changes nothing.
  void removeObject(CCObject* pObject);
  void removeAllObjects();
  bool containsObject(CCObject* pObject);

  CCSetIterator begin() const;
  CCSetIterator end() const;
  /// The member with the lowest address, or null when empty.
  CCObject* anyObject();

  void acceptVisitor(CCDataVisitor& visitor) override;

 private:
  CCSet& operator=(const CCSet&) = delete;

  std::set<CCObject*>* m_pSet;
};

}  // namespace engine2d
