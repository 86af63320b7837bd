#pragma once
// Actions that do their whole work in one step: showing or hiding a node and
// calling a member function of some object (the engine's callback actions).

#include "actions/CCAction.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCTypeInfo.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Duration 0: the first step after its start calls update(1), and it is done
/// at once.
class CCActionInstant : public CCFiniteTimeAction {
 public:
  CCActionInstant();

  CCObject* copyWithZone(CCZone* pZone) override;
  bool isDone() override;
  void step(float dt) override;
  void update(float time) override;
  /// An autoreleased copy of this action.
  CCFiniteTimeAction* reverse() override;
};

/// Makes the target visible.
class CCShow : public CCActionInstant {
 public:
  static CCShow* create();
  void update(float time) override;
  /// A CCHide.
  CCFiniteTimeAction* reverse() override;
  CCObject* copyWithZone(CCZone* pZone) override;
};

/// Makes the target invisible.
class CCHide : public CCActionInstant {
 public:
  static CCHide* create();
  void update(float time) override;
  /// A CCShow.
  CCFiniteTimeAction* reverse() override;
  CCObject* copyWithZone(CCZone* pZone) override;
};

/// Sets the horizontal flip of a sprite target; other nodes are left alone.
class CCFlipX : public CCActionInstant {
 public:
  CCFlipX() : m_bFlipX(false) {}

  static CCFlipX* create(bool x);
  bool initWithFlipX(bool x);

  void update(float time) override;
  /// A CCFlipX of the opposite value.
  CCFiniteTimeAction* reverse() override;
  CCObject* copyWithZone(CCZone* pZone) override;

 protected:
  bool m_bFlipX;
};

/// Calls a member function of a selector target, which is retained for the
/// action's whole life. A null selector calls nothing.
class CCCallFunc : public CCActionInstant {
 public:
  CCCallFunc();
  ~CCCallFunc() override;

  /// Null only when the initialiser fails (it does not).
  static CCCallFunc* create(CCObject* pSelectorTarget, SEL_CallFunc selector);

  CCObject* copyWithZone(CCZone* pZone) override;
  /// Calls execute().
  void update(float time) override;

  /// Retains the new selector target, then releases the old one. True.
  virtual bool initWithTarget(CCObject* pSelectorTarget);
  /// Makes the call. May also be called directly, on or off a node.
  virtual void execute();

  CCObject* getTargetCallback() { return m_pSelectorTarget; }
  /// Retains the new selector target and releases the old one.
  void setTargetCallback(CCObject* pSelectorTarget);
  /// The script function to call too (0: none).
  int getScriptHandler() { return m_nScriptHandler; }

 protected:
  CCObject* m_pSelectorTarget;
  int m_nScriptHandler;
  SEL_CallFunc m_pCallFunc;
};

/// Calls a member function with the node the action runs on.
class CCCallFuncN : public CCCallFunc, public TypeInfo {
 public:
  static CCCallFuncN* create(CCObject* pSelectorTarget, SEL_CallFuncN selector);

  CCObject* copyWithZone(CCZone* pZone) override;
  /// The node is null when the action is not running.
  void execute() override;
  long getClassTypeInfo() override;

  using CCCallFunc::initWithTarget;
  virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector);

 protected:
  SEL_CallFuncN m_pCallFuncN = nullptr;
};

/// Calls a member function with the node the action runs on and a data
/// pointer, which is never retained, copied or freed.
class CCCallFuncND : public CCCallFuncN {
 public:
  CCCallFuncND();

  static CCCallFuncND* create(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d);

  CCObject* copyWithZone(CCZone* pZone) override;
  void execute() override;
  long getClassTypeInfo() override;

  using CCCallFuncN::initWithTarget;
  virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncND selector, void* d);

  void* getData() { return m_pData; }

 protected:
  SEL_CallFuncND m_pCallFuncND;
  void* m_pData;
};

/// Calls a member function with an object, which is retained while held.
class CCCallFuncO : public CCCallFunc, public TypeInfo {
 public:
  CCCallFuncO();
  ~CCCallFuncO() override;

  static CCCallFuncO* create(CCObject* pSelectorTarget, SEL_CallFuncO selector, CCObject* pObject);

  CCObject* copyWithZone(CCZone* pZone) override;
  /// Calls the selector with the held object (which may be null).
  void execute() override;
  long getClassTypeInfo() override;

  using CCCallFunc::initWithTarget;
  /// Holds the object as setObject() does.
  virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncO selector, CCObject* pObject);

  CCObject* getObject() { return m_pObject; }
  /// Retains the new object and releases the old one; the same object again
  /// changes nothing.
  void setObject(CCObject* pObj);

 protected:
  SEL_CallFuncO m_pCallFuncO;
  CCObject* m_pObject;
};

NS_CC_END
