#pragma once
// Told when a node of a layout file is complete: its properties, bindings and
// children are in place, but it is not yet added to its parent.

#include "base_nodes/CCNode.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCNodeLoader;

class CCNodeLoaderListener {
 public:
  virtual ~CCNodeLoaderListener() = default;
  virtual void onNodeLoaded(::engine2d::CCNode* pNode, CCNodeLoader* pNodeLoader) = 0;
};

NS_CC_EXT_END
