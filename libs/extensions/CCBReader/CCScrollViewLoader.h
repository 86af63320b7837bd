/*
 * Declares the loader registered under "CCScrollView". createCCNode makes the node, and the
 * handlers then receive it as pNode with each property's name and value. Besides the size and
 * nested-file handlers, it takes check, float and labeled integer properties.
 */
#pragma once
// Loader of "CCScrollView": the layout's content size is the view size; the nested file "container"
// is what scrolls.

#include "CCBReader/CCNodeLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCScrollViewLoader : public CCNodeLoader {
 public:
  static CCScrollViewLoader* loader();

 protected:
  ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader) override;
  // The size type is overridden so that the content size set in the layout becomes the view size,
  // as the header says.
  void onHandlePropTypeSize(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                            const char* pPropertyName, ::engine2d::CCSize pSize,
                            CCBReader* pCCBReader) override;
  // The node built from the nested layout file arrives already made, as pCCBFileNode.
  void onHandlePropTypeCCBFile(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                               const char* pPropertyName, ::engine2d::CCNode* pCCBFileNode,
                               CCBReader* pCCBReader) override;
  void onHandlePropTypeCheck(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                             const char* pPropertyName, bool pCheck,
                             CCBReader* pCCBReader) override;
  void onHandlePropTypeFloat(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                             const char* pPropertyName, float pFloat,
                             CCBReader* pCCBReader) override;
  void onHandlePropTypeIntegerLabeled(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                      const char* pPropertyName, int pIntegerLabeled,
                                      CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
