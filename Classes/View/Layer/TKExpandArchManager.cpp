/*
 * Tracks which expansion arches are unlocked, as a comma-joined string of item ids, and places the
 * still-locked ones on the stage. shared() builds the single instance once. addUnlockArch() asks
 * isLock() about each of the three ids. For a locked one it reads the configuration row, builds a
 * model at the row's iso position and hands the arch to the stage's building layer.
 */
#include "View/Layer/TKExpandArchManager.h"

#include "Controller/TKGameController.h"
#include "Model/TKEntity.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

const int TKExpandArchManager::kArchIds[3] = {240005, 240006, 240007};

TKExpandArchManager* TKExpandArchManager::shared() {
  // The lambda runs once, on the first call, so init() runs once too.
  static TKExpandArchManager* s_instance = [] {
    auto* manager = new TKExpandArchManager();
    manager->init();
    return manager;
  }();
  return s_instance;
}

bool TKExpandArchManager::isLock(int itemId) {
  // Locked means the id's decimal text occurs nowhere in the string. With ",240005,240007", item
  // 240006 is locked and 240005 is not.
  return unlockBuildId.find(std::to_string(itemId)) == std::string::npos;
}

void TKExpandArchManager::addUnlockArch() {
  for (int id : kArchIds) {
    if (isLock(id)) {
      addUnlockArch(id);
    }
  }
}

void TKExpandArchManager::addUnlockArch(int itemId) {
  auto* row = dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(itemId));
  if (row == nullptr) {
    return;
  }
  CCArray* parts = CCArray::create();
  // iso_pos reads "x_y": "30_12" places the arch at isoX 30, isoY 12. A part that is not a string
  // gives 0.
  CommUtil::splitStrByMultiSeps(row->iso_pos, "_", parts);
  if (parts->count() < 2) {
    return;
  }
  auto* x = dynamic_cast<CCString*>(parts->objectAtIndex(0));
  auto* y = dynamic_cast<CCString*>(parts->objectAtIndex(1));
  TKEntity* model = TKEntity::create();
  model->isoX = x != nullptr ? x->intValue() : 0;
  model->isoY = y != nullptr ? y->intValue() : 0;
  model->level = 0;
  model->itemId = itemId;
  model->dataId = -1;
  model->buildingRow = row;
  TKIsoExpandArch* arch = TKIsoExpandArch::create();
  arch->initData(model);
  arch->initSkin();
  if (TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage()) {
    // Added untagged and without depth sorting (render false). With no stage, the arch is built
    // but placed nowhere.
    stage->addIsoObject(arch, TKGameIsoStageLayer::kBuildingTag, 0, false);
  }
}

}  // namespace TillKeep
