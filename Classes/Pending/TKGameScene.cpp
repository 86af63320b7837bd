// Stand-in until the real class lands: no game scene yet.

#include "View/Layer/TKGameScene.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

engine2d::CCScene* TKGameScene::scene() {
  pendingFeature("game scene");
  return nullptr;
}

}  // namespace TillKeep
