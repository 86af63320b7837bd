/*
 * Declares a node loader that derives from CCNodeLoader and overrides createCCNode plus five
 * property handlers. CCNodeLoader::parseProperties parses each record and then calls the matching
 * onHandlePropType method. The base versions of these five only log the name as unexpected, so
 * these overrides are the only place such properties can take effect.
 */
#pragma once
// Loader of "CCLabelBMFont": font file, text, colour, opacity and blending.

#include "CCBReader/CCNodeLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCLabelBMFontLoader : public CCNodeLoader {
 public:
  static CCLabelBMFontLoader* loader();

 protected:
  ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader) override;
  void onHandlePropTypeColor3(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                              const char* pPropertyName, ::engine2d::ccColor3B pCCColor3B,
                              CCBReader* pCCBReader) override;
  void onHandlePropTypeByte(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                            const char* pPropertyName, unsigned char pByte,
                            CCBReader* pCCBReader) override;
  void onHandlePropTypeBlendFunc(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                 const char* pPropertyName, ::engine2d::ccBlendFunc pCCBlendFunc,
                                 CCBReader* pCCBReader) override;
  // pFntFile arrives with the reader's CCB root path already prepended by parseProperties, and it
  // points into a temporary string that lives only for this call.
  void onHandlePropTypeFntFile(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                               const char* pPropertyName, const char* pFntFile,
                               CCBReader* pCCBReader) override;
  void onHandlePropTypeText(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                            const char* pPropertyName, const char* pText,
                            CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
