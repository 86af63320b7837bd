#pragma once
// A layer that tracks one touch at a time over its items and activates the
// item under the finger when it is lifted.

#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCMenuItem;

typedef enum {
  kCCMenuStateWaiting = 0,
  kCCMenuStateTrackingTouch = 1,
} tCCMenuState;

/// Default touch priority of menus: ahead of ordinary handlers.
enum { kCCMenuHandlerPriority = -128 };

/// The menu fills the window and its origin lies at the window's centre:
/// an item at (0, 0) is drawn in the middle of the screen.
class CCMenu : public CCLayerRGBA {
 public:
  CCMenu();
  ~CCMenu() override;

  static CCMenu* create();
  /// A null-terminated list of items.
  static CCMenu* create(CCMenuItem* item, ...);
  static CCMenu* createWithArray(CCArray* pArrayOfItems);
  static CCMenu* createWithItem(CCMenuItem* item);

  bool init() override;
  /// Items are added with their index as z order.
  bool initWithArray(CCArray* pArrayOfItems);

  void addChild(CCNode* child) override;
  void addChild(CCNode* child, int zOrder) override;
  void addChild(CCNode* child, int zOrder, int tag) override;
  void removeChild(CCNode* child, bool cleanup) override;
  /// Forgets the tracked item too; it gets no further calls.
  void removeAllChildrenWithCleanup(bool cleanup) override;
  using CCLayerRGBA::removeChild;

  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
  void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
  void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
  void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
  void onExit() override;

  void setOpacityModifyRGB(bool bValue) override { CC_UNUSED_PARAM(bValue); }
  bool isOpacityModifyRGB() override { return false; }

  virtual bool isEnabled() { return m_bEnabled; }
  virtual void setEnabled(bool value) { m_bEnabled = value; }

  /// The first enabled visible item (in child order) under the touch.
  CCMenuItem* itemForTouch(CCTouch* touch);
  CCMenuItem* getSelectedItem() { return m_pSelectedItem; }
  tCCMenuState getState() const { return m_eState; }

 protected:
  bool m_bEnabled;
  tCCMenuState m_eState;
  CCMenuItem* m_pSelectedItem;
};

NS_CC_END
