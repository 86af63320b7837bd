// Developer-panel actions of decorations: clearing an obstacle without
// dragging its tool.

#include <functional>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKGameSession.h"
#include "Model/TKGarbages.h"
#include "View/Iso/TKIsoGarbage.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Every child of the stage's floor and building layers of class T.
template <class T>
void eachOnStage(const std::function<bool(T*)>& visit) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) {
    return;
  }
  // The floor layer is walked before the building layer. A visit that returns true ends the whole
  // walk, not just the current layer.
  for (CCNode* layer : {static_cast<CCNode*>(stage->getFloorLayer()),
                        static_cast<CCNode*>(stage->getBuildingLayer())}) {
    CCArray* children = layer != nullptr ? layer->getChildren() : nullptr;
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
      // Children that are not of class T fail the dynamic_cast and are skipped.
      if (auto* view = dynamic_cast<T*>(children->objectAtIndex(i))) {
        if (visit(view)) {
          return;
        }
      }
    }
  }
}

// Clears the first obstacle on the stage whose tool the package holds: one of that tool is taken
// from the package and the destroy action starts. Obstacles without a model or already being
// destroyed are passed over. Nothing happens when there is no session or no obstacle fits.
void clearAnObstacle() {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  eachOnStage<TKIsoGarbage>([session](TKIsoGarbage* obstacle) {
    TKGarbages* model = obstacle->getGarbageModel();
    if (model == nullptr || obstacle->getIsDestroying() || session == nullptr ||
        !session->packageItemIsEnough(model->getInputId(), 1)) {
      // Returning false moves the walk on to the next obstacle.
      return false;
    }
    session->updatePackageItemCountById(model->getInputId(), -1);
    obstacle->doDestroyGarbageAction(0);
    return true;
  });
}

}  // namespace

void addDevPanelDecoEntries() {
  TKDevPanel::addEntry("Decorations", "Clear an obstacle with its tool", clearAnObstacle);
}

}  // namespace TillKeep
