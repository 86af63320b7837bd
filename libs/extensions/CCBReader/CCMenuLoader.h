#pragma once
// Loader of "CCMenu": a layer loader that makes a menu.

#include "CCBReader/CCLayerLoader.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCMenuLoader : public CCLayerLoader {
 public:
  static CCMenuLoader* loader();

 protected:
  ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
