/*
 * Declares the button loader as a CCControlLoader whose overrides take over node creation and the
 * handling of checks, strings, TTF fonts, scaled floats, points, sizes, sprite frames and colours.
 */
#pragma once
// Loader of "CCControlButton": titles, fonts, sizes, colours and backgrounds per state ("|1"
// normal, "|2" highlighted, "|3" disabled), the zoom switch, the label anchor and the preferred
// size.

#include "CCBReader/CCControlLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCControlButtonLoader : public CCControlLoader {
 public:
  // Gives the loader object that is registered for this class in the loader library.
  static CCControlButtonLoader* loader();

 protected:
  ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader) override;
  // Each handler receives the node that createCCNode made, its parent, the property name and the
  // value the reader decoded for it; the name decides which button setting receives the value.
  void onHandlePropTypeCheck(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                             const char* pPropertyName, bool pCheck,
                             CCBReader* pCCBReader) override;
  void onHandlePropTypeString(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                              const char* pPropertyName, const char* pString,
                              CCBReader* pCCBReader) override;
  // Being marked override, a handler whose signature drifts from the CCControlLoader virtual fails
  // to compile instead of quietly becoming a new overload that is never called.
  void onHandlePropTypeFontTTF(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                               const char* pPropertyName, const char* pFontTTF,
                               CCBReader* pCCBReader) override;
  void onHandlePropTypeFloatScale(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                  const char* pPropertyName, float pFloatScale,
                                  CCBReader* pCCBReader) override;
  void onHandlePropTypePoint(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                             const char* pPropertyName, ::engine2d::CCPoint pPoint,
                             CCBReader* pCCBReader) override;
  void onHandlePropTypeSize(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                            const char* pPropertyName, ::engine2d::CCSize pSize,
                            CCBReader* pCCBReader) override;
  // The reader looks up the frame before this call, so the handler only decides which state's
  // background it becomes.
  void onHandlePropTypeSpriteFrame(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                   const char* pPropertyName,
                                   ::engine2d::CCSpriteFrame* pCCSpriteFrame,
                                   CCBReader* pCCBReader) override;
  void onHandlePropTypeColor3(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                              const char* pPropertyName, ::engine2d::ccColor3B pCCColor3B,
                              CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
