#pragma once
// Holds the running actions of every node, grouped per target, and steps them
// once per frame. Actions may remove themselves, other actions or all actions
// of their target, and may add new ones, from inside their own step.

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCAction;
class CCNode;
struct _hashElement;

class CCActionManager : public CCObject {
 public:
  CCActionManager();
  /// Removes every target's actions, in the order the targets came.
  ~CCActionManager() override;

  /// Appends the action to the target's list and starts it on the target.
  /// `paused` decides the paused state only when the target has no list yet.
  /// Neither argument may be null.
  void addAction(CCAction* pAction, CCNode* pTarget, bool paused);

  /// Removes (without stopping them) every action of the target.
  void removeAllActionsFromTarget(CCObject* pTarget);
  /// Removes the action from the list of its original target.
  void removeAction(CCAction* pAction);
  /// Removes the first action of the target with this tag (the tag compares
  /// by bits, so kCCActionTagInvalid is 0xffffffff).
  void removeActionByTag(unsigned int tag, CCObject* pTarget);
  /// The first action of the target with this tag, or null.
  CCAction* getActionByTag(unsigned int tag, CCObject* pTarget);
  /// How many actions the target has (finished ones leave at the end of the
  /// frame in which they finish).
  unsigned int numberOfRunningActionsInTarget(CCObject* pTarget);

  /// A paused target's actions are not stepped. Targets without actions are
  /// not affected.
  void pauseTarget(CCObject* pTarget);
  void resumeTarget(CCObject* pTarget);

  /// Steps every action of every target that is not paused.
  void update(float dt) override;

 protected:
  // The one removal path; keeps an action being stepped alive until its step
  // returns, and a target being updated until its update ends.
  void removeActionAtIndex(unsigned int uIndex, _hashElement* pElement);
  void deleteHashElement(_hashElement* pElement);
  void actionAllocWithHashElement(_hashElement* pElement);

  _hashElement* m_pTargets;
  _hashElement* m_pCurrentTarget;
  bool m_bCurrentTargetSalvaged;
};

NS_CC_END
