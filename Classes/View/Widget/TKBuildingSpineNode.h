#pragma once
// Animated decorations placed with a start delay; the caller names both the
// skeleton file and the animation.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKBuildingSpineNode : public TKSkeletonNode {
 public:
  static TKBuildingSpineNode* create();
  /// A non-zero delay becomes the skeleton's start delay; a fresh entry
  /// starts its event window at 0.5 s.
  void setState(std::string fileName, std::string animationName, float delay, bool loop);

 private:
  std::string m_fileName;
  std::string m_animationName;
};

}  // namespace TillKeep
