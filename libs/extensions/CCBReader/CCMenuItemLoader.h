#pragma once
// The base of the menu item loaders (never registered itself): the callback and the enabled switch.

#include "CCBReader/CCNodeLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCMenuItemLoader : public CCNodeLoader {
 public:
 protected:
  void onHandlePropTypeBlock(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                             const char* pPropertyName, BlockData* pBlockData,
                             CCBReader* pCCBReader) override;
  void onHandlePropTypeCheck(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                             const char* pPropertyName, bool pCheck,
                             CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
