// Stand-in until the real class lands.

#include "Util/UIUtil.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

engine2d::CCNode* UIUtil::getContainerByTag(int) {
  pendingFeature("UI containers");
  return nullptr;
}

}  // namespace TillKeep
