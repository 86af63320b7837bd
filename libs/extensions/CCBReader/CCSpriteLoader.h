/*
 * Declares the loader registered under "CCSprite". createCCNode makes the node, and each handler
 * then receives it as pNode with its property's name and value. Properties of types not overridden
 * here go to the CCNodeLoader base's handlers.
 */
#pragma once
// Loader of "CCSprite": frame, flips, colour, opacity and blending.

#include "CCBReader/CCNodeLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCSpriteLoader : public CCNodeLoader {
 public:
  static CCSpriteLoader* loader();

 protected:
  ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader) override;
  void onHandlePropTypeSpriteFrame(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                   const char* pPropertyName,
                                   ::engine2d::CCSpriteFrame* pCCSpriteFrame,
                                   CCBReader* pCCBReader) override;
  // The flips arrive together through one bool pointer rather than as a single value.
  void onHandlePropTypeFlip(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                            const char* pPropertyName, bool* pFlip, CCBReader* pCCBReader) override;
  void onHandlePropTypeColor3(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                              const char* pPropertyName, ::engine2d::ccColor3B pCCColor3B,
                              CCBReader* pCCBReader) override;
  // Opacity comes as an unsigned byte, so its range is 0 to 255.
  void onHandlePropTypeByte(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                            const char* pPropertyName, unsigned char pByte,
                            CCBReader* pCCBReader) override;
  void onHandlePropTypeBlendFunc(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                 const char* pPropertyName, ::engine2d::ccBlendFunc pCCBlendFunc,
                                 CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
