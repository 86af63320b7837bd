#pragma once
// Hooks through which a scripting language could observe engine objects,
// timers, touches and notifications. The manager holds no engine unless one is
// installed, and every hook then does nothing.

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCNode;
class CCLayer;
class CCMenuItem;
class CCCallFunc;
class CCNotificationCenter;
class CCTouch;
class CCSet;
struct CCAcceleration;

/// The language of an installed script engine.
enum ccScriptType {
  kScriptTypeNone = 0,
  kScriptTypeLua,
  kScriptTypeJavascript,
};

/// Node events reported to a script engine.
enum {
  kCCNodeOnEnter,
  kCCNodeOnExit,
  kCCNodeOnEnterTransitionDidFinish,
  kCCNodeOnExitTransitionDidStart,
  kCCNodeOnCleanup,
};

/// What a script engine implements. Handlers are ids of script functions.
class CCScriptEngineProtocol {
 public:
  virtual ~CCScriptEngineProtocol() {}

  virtual ccScriptType getScriptType() { return kScriptTypeNone; }
  /// An engine object is being destroyed.
  virtual void removeScriptObjectByCCObject(CCObject* pObj) = 0;
  /// A handler id is no longer used.
  virtual void removeScriptHandler(int nHandler) = 0;
  /// A node entered, exited, finished or started a transition, or was cleaned
  /// up (the kCCNode* events).
  virtual int executeNodeEvent(CCNode* pNode, int nAction) = 0;
  /// A node's per-frame update, or a scheduled script function.
  virtual int executeSchedule(int nHandler, float dt, CCNode* pNode) = 0;
  virtual int executeMenuItemEvent(CCMenuItem* pMenuItem) = 0;
  virtual int executeNotificationEvent(CCNotificationCenter* pNotificationCenter,
                                       const char* pszName) = 0;
  virtual int executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget) = 0;
  virtual int executeLayerTouchesEvent(CCLayer* pLayer, int eventType, CCSet* pTouches) = 0;
  virtual int executeLayerTouchEvent(CCLayer* pLayer, int eventType, CCTouch* pTouch) = 0;
  virtual int executeLayerKeypadEvent(CCLayer* pLayer, int eventType) = 0;
  virtual int executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue) = 0;
  /// A generic event (control events) sent to a handler with its sender.
  virtual int executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource) = 0;
};

/// Holds the installed script engine (none by default). A singleton.
class CCScriptEngineManager {
 public:
  ~CCScriptEngineManager();

  /// The installed engine, or null.
  CCScriptEngineProtocol* getScriptEngine() { return m_pScriptEngine; }
  /// Installs an engine (owned; the previous one is deleted).
  void setScriptEngine(CCScriptEngineProtocol* pScriptEngine);
  /// Deletes the installed engine, if any.
  void removeScriptEngine();

  static CCScriptEngineManager* sharedManager();
  static void purgeSharedManager();

 private:
  CCScriptEngineManager() : m_pScriptEngine(nullptr) {}

  CCScriptEngineProtocol* m_pScriptEngine;
};

/// A script function registered for some engine event.
class CCScriptHandlerEntry : public CCObject {
 public:
  static CCScriptHandlerEntry* create(int nHandler);
  ~CCScriptHandlerEntry() override;

  int getHandler() { return m_nHandler; }
  int getEntryId() { return m_nEntryId; }

 protected:
  explicit CCScriptHandlerEntry(int nHandler);

  int m_nHandler;
  int m_nEntryId;
};

/// A script function registered for touches of a layer.
class CCTouchScriptHandlerEntry : public CCScriptHandlerEntry {
 public:
  static CCTouchScriptHandlerEntry* create(int nHandler, bool bIsMultiTouches, int nPriority,
                                           bool bSwallowsTouches);
  ~CCTouchScriptHandlerEntry() override;

  bool isMultiTouches() { return m_bIsMultiTouches; }
  int getPriority() { return m_nPriority; }
  bool getSwallowsTouches() { return m_bSwallowsTouches; }

 private:
  explicit CCTouchScriptHandlerEntry(int nHandler);
  bool init(bool bIsMultiTouches, int nPriority, bool bSwallowsTouches);

  bool m_bIsMultiTouches;
  int m_nPriority;
  bool m_bSwallowsTouches;
};

NS_CC_END
