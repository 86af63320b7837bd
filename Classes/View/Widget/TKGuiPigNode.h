#pragma once
// The little pig of the HUD.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKGuiPigNode : public TKSkeletonNode {
 public:
  static TKGuiPigNode* create();
  /// Plays the animation `name` of the skeleton `name` at 0.8 speed.
  void setState_littlePig(std::string name, bool loop);

 private:
  std::string m_name;
};

}  // namespace TillKeep
