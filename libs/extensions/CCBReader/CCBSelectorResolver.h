#pragma once
// Resolves the callback names of a layout file to member functions of a
// target (the file's owner or its root node).

#include "GUI/CCControlExtension/CCInvocation.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCBSelectorResolver {
 public:
  virtual ~CCBSelectorResolver() = default;
  /// The menu handler named `pSelectorName`; null when the target has none.
  virtual ::engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(::engine2d::CCObject* pTarget,
                                                                     const char* pSelectorName) = 0;
  /// The function of a timeline callback keyframe; null by default.
  virtual ::engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(::engine2d::CCObject* pTarget,
                                                                   const char* pSelectorName);
  /// The control handler named `pSelectorName`; null when the target has none.
  virtual SEL_CCControlHandler onResolveCCBCCControlSelector(::engine2d::CCObject* pTarget,
                                                             const char* pSelectorName) = 0;
};

NS_CC_EXT_END
