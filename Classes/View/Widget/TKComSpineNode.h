#pragma once
// A generic animated ornament of dialogs and the HUD: the skeleton file and
// its animation share one name.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKComSpineNode : public TKSkeletonNode {
 public:
  static TKComSpineNode* create();
  /// Index -1 plays the animation named like the file; no other index
  /// selects one. A non-zero delay becomes the start delay.
  void setState(std::string name, float delay, int animationIndex, bool loop);

 private:
  std::string m_name;
};

}  // namespace TillKeep
