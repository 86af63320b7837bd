#pragma once
// The root node of what the director shows.

#include "base_nodes/CCNode.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// A scene fills the window: its content size is the director's window size,
/// it is anchored at its centre, and its origin sits at its position.
class CCScene : public CCNode {
 public:
  CCScene();
  ~CCScene() override;

  /// Takes the director's window size as content size.
  bool init() override;

  static CCScene* create();
};

NS_CC_END
