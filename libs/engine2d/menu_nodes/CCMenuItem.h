#pragma once
// Activatable menu entries: the plain item and the items that show one of
// three images.

#include "base_nodes/CCNode.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCSpriteFrame;

/// Tags of the image children of a CCMenuItemSprite.
enum {
  kCCNormalTag = 1,
  kCCSelectedTag = 2,
  kCCDisabledTag = 3,
};

/// A node that calls its target's selector with itself when activated. The
/// target is not retained.
class CCMenuItem : public CCNodeRGBA {
 public:
  CCMenuItem();
  ~CCMenuItem() override;

  static CCMenuItem* create();
  static CCMenuItem* create(CCObject* rec, SEL_MenuHandler selector);
  bool initWithTarget(CCObject* rec, SEL_MenuHandler selector);

  /// The item's box in its parent's space (scale and rotation ignored).
  CCRect rect();

  /// Calls the selector when the item is enabled.
  virtual void activate();
  virtual void selected();
  virtual void unselected();
  virtual void registerScriptTapHandler(int nHandler);
  virtual void unregisterScriptTapHandler();
  int getScriptTapHandler() { return m_nScriptTapHandler; }
  virtual bool isEnabled();
  virtual void setEnabled(bool value);
  virtual bool isSelected();

  void setTarget(CCObject* rec, SEL_MenuHandler selector);

  void setOpacityModifyRGB(bool bValue) override { CC_UNUSED_PARAM(bValue); }
  bool isOpacityModifyRGB() override { return false; }

 protected:
  bool m_bSelected;
  bool m_bEnabled;
  CCObject* m_pListener;
  SEL_MenuHandler m_pfnSelector;
  int m_nScriptTapHandler;
};

/// An item showing one of three child nodes: normal, selected (while
/// pressed) and disabled.
class CCMenuItemSprite : public CCMenuItem {
 public:
  CCMenuItemSprite();

  static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite,
                                  CCNode* disabledSprite = nullptr);
  static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                  SEL_MenuHandler selector);
  static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite,
                                  CCNode* disabledSprite, CCObject* target,
                                  SEL_MenuHandler selector);
  bool initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                            CCObject* target, SEL_MenuHandler selector);

  virtual CCNode* getNormalImage();
  virtual void setNormalImage(CCNode* image);
  virtual CCNode* getSelectedImage();
  virtual void setSelectedImage(CCNode* image);
  virtual CCNode* getDisabledImage();
  virtual void setDisabledImage(CCNode* image);

  void selected() override;
  void unselected() override;
  void setEnabled(bool bEnabled) override;

  void setOpacityModifyRGB(bool bValue) override { CC_UNUSED_PARAM(bValue); }
  bool isOpacityModifyRGB() override { return false; }

 protected:
  virtual void updateImagesVisibility();

  CCNode* m_pNormalImage;
  CCNode* m_pSelectedImage;
  CCNode* m_pDisabledImage;
};

/// A sprite item whose images come from sprite frames.
class CCMenuItemImage : public CCMenuItemSprite {
 public:
  CCMenuItemImage() {}

  /// An enabled item without images.
  static CCMenuItemImage* create();
  bool init() override;

  void setNormalSpriteFrame(CCSpriteFrame* frame);
  void setSelectedSpriteFrame(CCSpriteFrame* frame);
  void setDisabledSpriteFrame(CCSpriteFrame* frame);
};

NS_CC_END
