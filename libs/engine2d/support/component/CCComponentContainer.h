#pragma once
// The named set of components that every node owns.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCComponent;
class CCDictionary;
class CCNode;

class CCComponentContainer {
 public:
  /// `pNode` is the owner (not retained).
  explicit CCComponentContainer(CCNode* pNode);
  virtual ~CCComponentContainer();

  /// The component stored under `pName`, or null.
  virtual CCComponent* get(const char* pName) const;
  /// Stores `pCom` (retained) under its name, makes the owner its owner and
  /// calls its onEnter(). False when the name is taken. The first component
  /// schedules the owner's per-frame update.
  virtual bool add(CCComponent* pCom);
  /// onExit(), owner cleared, released. False when no component has the name.
  virtual bool remove(const char* pName);
  /// Removes every component and unschedules the owner's per-frame update.
  virtual void removeAll();
  /// Each component's update(delta), in the order they were added.
  virtual void visit(float delta);

  bool isEmpty() const;

 private:
  CCComponentContainer(const CCComponentContainer&) = delete;
  CCComponentContainer& operator=(const CCComponentContainer&) = delete;

  CCDictionary* m_pComponents;
  CCNode* m_pOwner;
};

NS_CC_END
