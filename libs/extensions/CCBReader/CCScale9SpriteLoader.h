/*
 * Declares the loader registered under "CCScale9Sprite". createCCNode makes the node, and each
 * handler then receives it as pNode with its property's name and value. Frame, colour, opacity and
 * blending each have a handler of their own type. The preferred size and the insets that the
 * header lists arrive through the size and float handlers.
 */
#pragma once
// Loader of "CCScale9Sprite": frame, colour, opacity, preferred size and the four insets. The
// layout's content size is ignored: the preferred size sizes it.

#include "CCBReader/CCNodeLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCScale9SpriteLoader : public CCNodeLoader {
 public:
  static CCScale9SpriteLoader* loader();

 protected:
  ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader) override;
  void onHandlePropTypeSpriteFrame(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                   const char* pPropertyName,
                                   ::engine2d::CCSpriteFrame* pCCSpriteFrame,
                                   CCBReader* pCCBReader) override;
  void onHandlePropTypeColor3(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                              const char* pPropertyName, ::engine2d::ccColor3B pCCColor3B,
                              CCBReader* pCCBReader) override;
  // Opacity arrives as one unsigned byte, so its range is 0 to 255.
  void onHandlePropTypeByte(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                            const char* pPropertyName, unsigned char pByte,
                            CCBReader* pCCBReader) override;
  void onHandlePropTypeBlendFunc(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                 const char* pPropertyName, ::engine2d::ccBlendFunc pCCBlendFunc,
                                 CCBReader* pCCBReader) override;
  // The size type is overridden so that the layout's content size does not size the node, as the
  // header says; the preferred size does.
  void onHandlePropTypeSize(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                            const char* pPropertyName, ::engine2d::CCSize pSize,
                            CCBReader* pCCBReader) override;
  void onHandlePropTypeFloat(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                             const char* pPropertyName, float pFloat,
                             CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
