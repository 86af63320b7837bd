#pragma once
// Hands the touches reported by the GL view to the registered delegates in
// priority order.

#include "cocoa/CCObject.h"
#include "support/data_support/ccCArray.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

NS_CC_BEGIN

class CCArray;
class CCEvent;
class CCSet;
class CCTouchHandler;

/// Phase indexes of a dispatch.
enum {
  CCTOUCHBEGAN = 0,
  CCTOUCHMOVED = 1,
  CCTOUCHENDED = 2,
  CCTOUCHCANCELLED = 3,
  ccTouchMax = 4,
};

/// How the GL view reaches the dispatcher.
class EGLTouchDelegate {
 public:
  virtual void touchesBegan(CCSet* touches, CCEvent* pEvent) = 0;
  virtual void touchesMoved(CCSet* touches, CCEvent* pEvent) = 0;
  virtual void touchesEnded(CCSet* touches, CCEvent* pEvent) = 0;
  virtual void touchesCancelled(CCSet* touches, CCEvent* pEvent) = 0;
  virtual ~EGLTouchDelegate() {}
};

/// Offers every touch first to the targeted delegates (lowest priority value
/// first; among equal priorities the newest registration first), which may
/// claim and swallow it, then hands what is left to the standard delegates.
/// Registrations changed from inside a callback take effect when the running
/// dispatch ends.
class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
 public:
  CCTouchDispatcher();
  ~CCTouchDispatcher() override;

  bool init();

  /// Whether touches are dispatched at all.
  bool isDispatchEvents() const { return m_bDispatchEvents; }
  void setDispatchEvents(bool bDispatchEvents) { m_bDispatchEvents = bDispatchEvents; }

  /// Registers a delegate that receives whole sets of touches.
  void addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority);
  /// Registers a delegate that receives single touches and claims them.
  void addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches);
  void removeDelegate(CCTouchDelegate* pDelegate);
  void removeAllDelegates();

  /// The handler of the delegate: targeted first, then standard; null if none.
  CCTouchHandler* findHandler(CCTouchDelegate* pDelegate);
  CCTouchHandler* findHandler(CCArray* pArray, CCTouchDelegate* pDelegate);

  /// Runs one dispatch of the given phase (CCTOUCHBEGAN .. CCTOUCHCANCELLED).
  void touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex);

  void touchesBegan(CCSet* touches, CCEvent* pEvent) override;
  void touchesMoved(CCSet* touches, CCEvent* pEvent) override;
  void touchesEnded(CCSet* touches, CCEvent* pEvent) override;
  void touchesCancelled(CCSet* touches, CCEvent* pEvent) override;

 protected:
  void forceRemoveDelegate(CCTouchDelegate* pDelegate);
  void forceAddHandler(CCTouchHandler* pHandler, CCArray* pArray);
  void forceRemoveAllDelegates();
  // Adds now, or after the running dispatch when one is under way.
  void addHandler(CCTouchHandler* pHandler, CCArray* pArray);

  CCArray* m_pTargetedHandlers;
  CCArray* m_pStandardHandlers;

  bool m_bLocked;
  bool m_bToAdd;
  bool m_bToRemove;
  CCArray* m_pHandlersToAdd;
  ccCArray* m_pHandlersToRemove;

  bool m_bToQuit;
  bool m_bDispatchEvents;

  /// Phase codes by phase index.
  int m_sHandlerHelperData[ccTouchMax];
};

NS_CC_END
