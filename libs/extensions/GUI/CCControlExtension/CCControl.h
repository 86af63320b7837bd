#pragma once
// The base of the touch controls: a control state, the enabled, selected and
// highlighted flags, and a target-action table per control event.

#include "GUI/CCControlExtension/CCInvocation.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

NS_CC_EXT_BEGIN

/// Control events: single bits; a set of events is their bitwise or.
enum {
  CCControlEventTouchDown = 1 << 0,         ///< a touch begins on the control
  CCControlEventTouchDragInside = 1 << 1,   ///< a move inside while highlighted
  CCControlEventTouchDragOutside = 1 << 2,  ///< a move outside while not highlighted
  CCControlEventTouchDragEnter = 1 << 3,    ///< a move that comes back inside
  CCControlEventTouchDragExit = 1 << 4,     ///< a move that leaves
  CCControlEventTouchUpInside = 1 << 5,     ///< the touch ends inside
  CCControlEventTouchUpOutside = 1 << 6,    ///< the touch ends outside
  CCControlEventTouchCancel = 1 << 7,       ///< the touch is cancelled
  CCControlEventValueChanged = 1 << 8,      ///< the ninth event; no control here sends it
};
typedef unsigned int CCControlEvent;

/// The number of control events (bits 0 to 8).
enum { kControlEventTotalNumber = 9 };

/// Control states.
enum {
  CCControlStateNormal = 1 << 0,
  CCControlStateHighlighted = 1 << 1,
  CCControlStateDisabled = 1 << 2,
};
typedef unsigned int CCControlState;

class CCControl : public ::engine2d::CCLayerRGBA {
 public:
  CCControl();
  ~CCControl() override;

  /// The layer's init, then state normal, enabled, not selected, not
  /// highlighted, touch priority 1 and an empty dispatch table.
  bool init() override;
  void onEnter() override;
  void onExit() override;
  /// A targeted delegate at the touch priority that swallows the touches it
  /// claims.
  void registerWithTouchDispatcher() override;

  /// Also passes the flag to every child that is a CCRGBAProtocol.
  virtual void setOpacityModifyRGB(bool bOpacityModifyRGB) override;
  virtual bool isOpacityModifyRGB() override;

  virtual CCControlState getState() { return m_eState; }
  /// State normal when enabled, disabled otherwise; then needsLayout().
  virtual void setEnabled(bool bEnabled);
  virtual bool isEnabled();
  virtual void setSelected(bool bSelected);
  virtual bool isSelected();
  virtual void setHighlighted(bool bHighlighted);
  virtual bool isHighlighted();
  /// Whether a touch holds the control now (it began inside and has not
  /// ended); the base asks its highlight.
  virtual bool isTouchHeld();
  /// Whether every ancestor is visible.
  bool hasVisibleParents();
  /// Lays the control out again for its state; nothing in the base.
  virtual void needsLayout();

  /// Calls the invocations of every event set in `controlEvents`, event by
  /// event in bit order, each list in registration order.
  virtual void sendActionsForControlEvents(CCControlEvent controlEvents);
  /// One invocation per event set in `controlEvents` (the target is not
  /// retained: remove its registrations before it goes).
  virtual void addTargetWithActionForControlEvents(::engine2d::CCObject* target,
                                                   SEL_CCControlHandler action,
                                                   CCControlEvent controlEvents);
  /// Removes the matching invocations of every event set. A null target
  /// matches any target and a null action any action; both null empty the
  /// event's list.
  virtual void removeTargetWithActionForControlEvents(::engine2d::CCObject* target,
                                                      SEL_CCControlHandler action,
                                                      CCControlEvent controlEvents);

  /// The touch in this control's node space.
  virtual ::engine2d::CCPoint getTouchLocation(::engine2d::CCTouch* touch);
  /// Whether the touch lies in the bounding box (in the parent's space).
  virtual bool isTouchInside(::engine2d::CCTouch* touch);

 protected:
  /// The invocation list of one event bit, made on first use.
  ::engine2d::CCArray* dispatchListforControlEvent(CCControlEvent controlEvent);
  void addTargetWithActionForControlEvent(::engine2d::CCObject* target, SEL_CCControlHandler action,
                                          CCControlEvent controlEvent);
  void removeTargetWithActionForControlEvent(::engine2d::CCObject* target,
                                             SEL_CCControlHandler action,
                                             CCControlEvent controlEvent);

  bool m_bOpacityModifyRGB;
  CCControlState m_eState;
  bool m_bEnabled;
  bool m_bSelected;
  bool m_bHighlighted;
  /// Event bit -> CCArray of CCInvocation; owned.
  ::engine2d::CCDictionary* m_pDispatchTable;
};

NS_CC_EXT_END
