#include "Controller/TKMineManager.h"

#include "Controller/TKGameController.h"
#include "Model/TKModelRows.h"
#include "Model/TKWishWell.h"
#include "Model/TKWorkshop.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "View/Iso/TKIsoMine.h"
#include "View/Iso/TKIsoWishingWell.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

namespace {
const int kMine = 230025;
const int kWishWell = 240004;

void addToStage(CCNode* view) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage != nullptr) stage->addIsoObject(view, TKGameIsoStageLayer::kBuildingTag, 0, false);
}
}  // namespace

TKMineManager* TKMineManager::shared() {
  static TKMineManager* s_manager = [] {
    auto* made = new TKMineManager();
    made->init();
    return made;
  }();
  return s_manager;
}

void TKMineManager::addLockedMine() {
  TKWorkshop* model = TKWorkshop::create();
  model->isoX = -40;
  model->isoY = 52;
  model->itemId = kMine;
  model->level = 0;
  model->dataId = -1;
  model->buildingRow = TKModelRows::building(kMine);
  model->workshopRow = model->buildingRow;
  TKIsoMine* view = TKIsoMine::create();
  if (view == nullptr) return;
  view->initData(model);
  view->initSkin();
  setMine(view);
  addToStage(view);
}

void TKMineManager::addLockedWishWell() {
  TKGameController* controller = TKGameController::shared();
  CCDictionary* settings = controller->getWishWellDic();
  if (settings == nullptr) return;
  // A friend's farm shows the placeholder only when the friend has no
  // well; the own farm when it has none (the own flag says nothing about a
  // friend's farm, and testing it there stacked a second well on the
  // friend's one).
  const bool has = controller->isVisitFriendHome() ? neiborHasWishWill : hasWishWill;
  if (has) return;
  TKBuildingDefault* row = TKModelRows::building(kWishWell);
  if (row == nullptr) {
    CCLog("initEntity fail, item not found. ItemId=%s", "240004");
    return;
  }
  TKWishWell* model = TKWishWell::create();
  model->itemId = kWishWell;
  model->level = 0;
  model->dataId = -1;
  model->setWishWellData(settings);
  model->buildingRow = row;
  model->workshopRow = row;
  TKIsoWishingWell* view = TKIsoWishingWell::create();
  if (view == nullptr) return;
  view->initData(model);
  view->initSkin();
  addToStage(view);
}

}  // namespace TillKeep
