/*
 * Declares a layer loader that overrides createCCNode and three handlers of CCNodeLoader whose
 * base versions only log the property as unexpected. Its check handling is inherited unchanged
 * from CCLayerLoader.
 */
#pragma once
// Loader of "CCLayerColor": colour, opacity and blending.

#include "CCBReader/CCLayerLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCLayerColorLoader : public CCLayerLoader {
 public:
  static CCLayerColorLoader* loader();

 protected:
  ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader) override;
  void onHandlePropTypeColor3(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                              const char* pPropertyName, ::engine2d::ccColor3B pCCColor3B,
                              CCBReader* pCCBReader) override;
  void onHandlePropTypeByte(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                            const char* pPropertyName, unsigned char pByte,
                            CCBReader* pCCBReader) override;
  // src and dst hold the two ints read from the file, cast straight to GLenum.
  void onHandlePropTypeBlendFunc(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                 const char* pPropertyName, ::engine2d::ccBlendFunc pCCBlendFunc,
                                 CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
