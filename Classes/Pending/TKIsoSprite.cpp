// Stand-in until the real class lands: the node's own bounding box.

#include "View/Iso/TKIsoSprite.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

engine2d::CCRect TKIsoSprite::getBoundBox() {
  pendingFeature("iso sprites");
  return boundingBox();
}

}  // namespace TillKeep
