#pragma once
// The base of the control loaders (never registered itself): the enabled and selected switches and
// the control callback.

#include "CCBReader/CCNodeLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCControlLoader : public CCNodeLoader {
 public:
 protected:
  void onHandlePropTypeCheck(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                             const char* pPropertyName, bool pCheck,
                             CCBReader* pCCBReader) override;
  void onHandlePropTypeBlockCCControl(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                      const char* pPropertyName,
                                      BlockCCControlData* pBlockCCControlData,
                                      CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
