#pragma once
// Workshops and the wishing well.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKWorkshopNode : public TKSkeletonNode {
 public:
  static TKWorkshopNode* create();
  /// States 0-9 (see the source). The click states 0 and 3 slow the skeleton
  /// to half speed, and it stays so for later states.
  void setState(std::string fileName, int state, bool loop);
  /// The state set last (0 before any).
  int getState() const { return m_state; }

 private:
  std::string m_fileName;
  int m_state = 0;
};

}  // namespace TillKeep
