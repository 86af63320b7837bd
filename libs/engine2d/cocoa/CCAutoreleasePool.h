#pragma once
// Autorelease pools: objects handed to a pool lose the pool's reference when
// the pool is cleared. The director drains the bottom pool once per frame.
// Main thread only.

#include "cocoa/CCObject.h"

namespace engine2d {

class CCArray;

class CCAutoreleasePool : public CCObject {
 public:
  CCAutoreleasePool();
  ~CCAutoreleasePool() override;

  /// Takes over the caller's reference to `pObject`.
  void addObject(CCObject* pObject);
  /// Drops every occurrence of a dying object without releasing it.
  void removeObject(CCObject* pObject);
  /// Releases each pending object once per time it was added.
  void clear();
  /// Whether `pObject` currently stands in this pool.
  bool contains(CCObject* pObject) const;

 private:
  CCArray* m_pManagedObjectArray;
};

class CCPoolManager {
 public:
  CCPoolManager();
  ~CCPoolManager();
  CCPoolManager(const CCPoolManager&) = delete;
  CCPoolManager& operator=(const CCPoolManager&) = delete;

  static CCPoolManager* sharedPoolManager();
  static void purgePoolManager();

  /// Clears every pool, bottom first.
  void finalize();
  /// Starts a nested pool that becomes the current one.
  void push();
  /// Clears the current pool; drops it unless it is the bottom one.
  void pop();
  void removeObject(CCObject* pObject);
  void addObject(CCObject* pObject);

  CCAutoreleasePool* getCurReleasePool() const { return m_pCurReleasePool; }
  unsigned int getPoolCount() const;

 private:
  CCArray* m_pReleasePoolStack;
  CCAutoreleasePool* m_pCurReleasePool;
};

}  // namespace engine2d
