/*
 * Declares a loader that overrides createCCNode and the check handler. The base check handler sets
 * visible and ignoreAnchorPointForPosition and stores any other check as a custom property.
 */
#pragma once
// Loader of "CCLayer": touch and accelerometer switches.

#include "CCBReader/CCNodeLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCLayerLoader : public CCNodeLoader {
 public:
  static CCLayerLoader* loader();

 protected:
  ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader) override;
  void onHandlePropTypeCheck(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                             const char* pPropertyName, bool pCheck,
                             CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
