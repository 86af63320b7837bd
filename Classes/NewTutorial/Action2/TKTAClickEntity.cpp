/*
 * A tutorial action that taps a map object for the player. initData reads a leading item id from
 * the argument. enterAction either forwards a click to the first iso entity with that id on the
 * stage or, when the id is 0, has the NPC manager click its NPC.
 */
#include "NewTutorial/Action2/TKTAClickEntity.h"

#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKNpcManager.h"
#include "Ext/TKPopupManager.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

TKTAClickEntity* TKTAClickEntity::create() {
  auto* a = new TKTAClickEntity();
  a->init();
  a->autorelease();
  return a;
}

// The argument is ignored, and the result is true exactly while a popup is current.
bool TKTAClickEntity::checkAction(std::string) {
  return TKPopupManager::shared()->getCurrentPopup() != nullptr;
}

// atoi stops at the first non-digit, so "230013,none" gives 230013 and text with no leading number
// gives 0.
void TKTAClickEntity::initData(std::string arg) { itemId = atoi(arg.c_str()); }

void TKTAClickEntity::enterAction() {
  if (itemId != 0) {
    clickEntity(itemId);
  } else {
    TKNpcManager::shared()->clickNpc();
  }
}

void TKTAClickEntity::clickEntity(int id) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return;
  CCArray* found = stage->getEntitiesByItemId(id);
  // Nothing happens when the stage is absent or holds no object with the id.
  if (found == nullptr || found->count() == 0) return;
  if (auto* entity = dynamic_cast<TKIsoEntity*>(found->objectAtIndex(0))) entity->onClick();
}

}  // namespace TillKeep
