/*
 * Puts the locked train on the player's farm. The singleton fetches the train's building row, or a
 * copy of it with a fixed 17 by 5 footprint, and builds a workshop model at a fixed grid spot. It
 * then makes a train view and adds it to the iso stage. isAdded and isLockedTrain are set before
 * any check, so they stay set even when placement stops early, for example on a friend's farm or
 * when there is no row.
 */
#include "Controller/TKTrainManager.h"

#include "Controller/TKGameController.h"
#include "Model/TKWorkshop.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

TKTrainManager* TKTrainManager::shared() {
  // The lambda runs once, on the first call, so init runs once.
  static TKTrainManager* s_instance = [] {
    auto* manager = new TKTrainManager();
    manager->init();
    return manager;
  }();
  return s_instance;
}

TKBuildingDefault* TKTrainManager::trainRow() {
  auto* row = dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(kTrainId));
  if (row == nullptr) return nullptr;
  // A row that already measures 17 by 5 is returned as is and is not copied.
  if (row->gridWidth == kWidth && row->gridHeight == kHeight) return row;
  // A row with another footprint: the train gets a copy with its own, and
  // every other reader keeps the configuration as it stands.
  TKBuildingDefault* copy = TKBuildingDefault::create(std::to_string(kTrainId));
  if (copy == nullptr) return nullptr;
  copy->gridWidth = kWidth;
  copy->gridHeight = kHeight;
  // The grid text is kept in step with the fields, here "17,5".
  copy->grid = std::to_string(kWidth) + "," + std::to_string(kHeight);
  return copy;
}

void TKTrainManager::addLockedTrain() {
  isAdded = true;
  isLockedTrain = true;
  TKGameController* controller = TKGameController::shared();
  if (controller->isVisitFriendHome()) return;
  TKBuildingDefault* row = trainRow();
  if (row == nullptr) return;
  TKWorkshop* model = TKWorkshop::create();
  if (model == nullptr) return;
  model->buildingRow = row;
  model->workshopRow = row;
  model->gridWidth = kWidth;
  model->gridHeight = kHeight;
  model->level = 0;
  model->isoX = kGridX;
  model->isoY = kGridY;
  model->itemId = kTrainId;
  model->dataId = -1;
  TKIsoTrain* view = TKIsoTrain::create();
  if (view == nullptr) return;
  // A copied row lives as long as the view.
  if (row != TKDatabaseDefault::shared()->objectForKey(kTrainId)) view->keepRow(row);
  train = view;
  view->initData(model);
  view->initSkin();
  // Without an iso stage the view is built and set as the train but not added to any stage.
  if (TKGameIsoStageLayer* stage = controller->getIsoStage()) {
    stage->addIsoObject(view, TKGameIsoStageLayer::kBuildingTag, 0, false);
  }
}

}  // namespace TillKeep
