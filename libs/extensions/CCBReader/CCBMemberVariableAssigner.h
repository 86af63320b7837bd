#pragma once
// Takes the named nodes and the custom properties of a layout file into the
// members of a target (the file's owner, its root node or the node itself).

#include "base_nodes/CCNode.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCBValue;

class CCBMemberVariableAssigner {
 public:
  virtual ~CCBMemberVariableAssigner() = default;
  /// True when the target took `pNode` as its member `pMemberVariableName`.
  virtual bool onAssignCCBMemberVariable(::engine2d::CCObject* pTarget,
                                         const char* pMemberVariableName,
                                         ::engine2d::CCNode* pNode) = 0;
  /// True when the target took the custom property; false by default.
  virtual bool onAssignCCBCustomProperty(::engine2d::CCObject* pTarget,
                                         const char* pMemberVariableName, CCBValue* pCCBValue);
};

NS_CC_EXT_END
