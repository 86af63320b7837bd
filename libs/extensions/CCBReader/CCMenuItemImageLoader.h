/*
 * Declares a menu item loader that overrides createCCNode and the sprite frame handler, which
 * CCNodeLoader only logs. The frame passed in can be null when reading its two names fails or when
 * spriteFrameFor returns null.
 */
#pragma once
// Loader of "CCMenuItemImage": the normal, selected and disabled frames.

#include "CCBReader/CCMenuItemLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCMenuItemImageLoader : public CCMenuItemLoader {
 public:
  static CCMenuItemImageLoader* loader();

 protected:
  ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader) override;
  void onHandlePropTypeSpriteFrame(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                   const char* pPropertyName,
                                   ::engine2d::CCSpriteFrame* pCCSpriteFrame,
                                   CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
