#pragma once
// A fruit tree's growth stage.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKFruitNode : public TKSkeletonNode {
 public:
  static TKFruitNode* create();
  /// Plays `name` + "_1", "_2", "_3", "_1HALF", "_2HALF", "_3HALF" for
  /// states 1-6, the name alone otherwise, once, from the skeleton `name`.
  void setState(std::string name, int state);

 private:
  std::string m_fileName;
  int m_state = 0;
};

}  // namespace TillKeep
