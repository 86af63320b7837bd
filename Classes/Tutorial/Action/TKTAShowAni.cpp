/*
 * Shows a tutorial tap animation. initData splits the argument into name, skeleton file, target
 * and build-state filter, then calls fixAnimationPos to turn the target into a grid cell, or into
 * scaled screen points when there is no target. enterAction builds and retains the node, places
 * it, adds it to one of two containers and publishes the name to TKTAManager. While the node
 * lives, checkAction holds the step back; removeAni undoes enterAction and reports the close.
 */
#include "Tutorial/Action/TKTAShowAni.h"

#include <cstdlib>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKHitAnimalMananger.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Tutorial/TKTACommon.h"
#include "Tutorial/TKTAManager.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKTutorialNode.h"

using namespace engine2d;

namespace TillKeep {

namespace {
const char* const kClick = "Tutorial_Click";

// True when the container already holds a tutorial node under that tag, meaning an animation is
// up.
bool holdsTutorialNode(int containerTag, int childTag) {
  CCNode* container = UIUtil::getContainerByTag(containerTag);
  if (container == nullptr) return false;
  return dynamic_cast<TKTutorialNode*>(container->getChildByTag(childTag)) != nullptr;
}

// The first two numbers of the building's footprint.
void footprint(TKEntity* model, int& w, int& h) {
  // A "grid" value with at least two comma parts wins, so "2,2,1" gives 2 by 2; otherwise the
  // row's gridWidth and gridHeight are used, with negatives made 0.
  w = h = 0;
  if (model == nullptr || model->buildingRow == nullptr) return;
  std::vector<std::string> parts;
  CommUtil::splitStr(model->buildingRow->grid, ",", parts);
  if (parts.size() >= 2) {
    w = atoi(parts[0].c_str());
    h = atoi(parts[1].c_str());
  } else {
    w = model->buildingRow->gridWidth > 0 ? model->buildingRow->gridWidth : 0;
    h = model->buildingRow->gridHeight > 0 ? model->buildingRow->gridHeight : 0;
  }
}

std::vector<TKEntity*> buildingsOf(const std::string& itemId) {
  std::vector<TKEntity*> out;
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (player == nullptr) return out;
  CCArray* models = player->getBuildingByItemId(itemId);
  for (unsigned i = 0; models != nullptr && i < models->count(); ++i) {
    if (auto* m = dynamic_cast<TKEntity*>(models->objectAtIndex(i))) out.push_back(m);
  }
  return out;
}

TKIsoNewAnimal* tutorialAnimal() {
  TKIsoNewAnimal* animal = PetManger::shared()->getTApet();
  return animal != nullptr && animal->getModel() != nullptr ? animal : nullptr;
}
}  // namespace

TKTAShowAni* TKTAShowAni::create() {
  auto* a = new TKTAShowAni();
  a->init();
  a->autorelease();
  return a;
}

TKTAShowAni::~TKTAShowAni() { CC_SAFE_RELEASE(node); }

// True holds the step back: an animation already shown in either container or held here, a
// targetless animation outside the shop, or an argument equal to the stored name.
bool TKTAShowAni::checkAction(std::string arg) {
  if (holdsTutorialNode(1400, kMapTag) || holdsTutorialNode(2600, kScreenTag)) return true;
  if (node != nullptr) return true;
  if (arg.find(',') == std::string::npos) {
    // An animation without a target is shown only inside the shop.
    TKPopup* current = TKPopupManager::shared()->getCurrentPopup();
    if (dynamic_cast<ShopUI*>(current) == nullptr) return true;
  }
  return arg == aniName;
}

void TKTAShowAni::initData(std::string arg) {
  target.clear();
  stateFilter = -1;
  // Any argument naming the tap animation uses the shared "Tutorial_Click" skeleton, while the
  // name keeps the full text, e.g. "Tutorial_Click_3".
  const bool click = arg.find(kClick) != std::string::npos;
  if (arg.find(',') == std::string::npos) {
    aniName = arg;
    fileName = click ? kClick : arg;
  } else {
    std::vector<std::string> items;
    CommUtil::splitStr(arg, ",", items);
    if (items.size() >= 2) {
      fileName = click ? std::string(kClick) : items[0];
      aniName = items[0];
      target = items[1];
    }
    // A third item filters plots by build state; -1 means none was given.
    if (items.size() >= 3) stateFilter = atoi(items[2].c_str());
  }
  fixAnimationPos();
}

void TKTAShowAni::fixAnimationPos() {
  posX = posY = 0;
  // For this id a non-tap skeleton sits on a fixed cell. When the session's isNew is set, the tap
  // goes to a fixed cell chosen by stateFilter 4 or 2, and any other filter stays at (0, 0).
  // Otherwise the default cell is replaced by the first owned plot in the wanted state, offset by
  // its footprint.
  if (target == "220001") {
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    if (fileName != kClick) {
      posX = 48, posY = 21;
    } else if (session != nullptr && session->isNew != 0) {
      if (stateFilter == 4) {
        posX = 41, posY = 20;
      } else if (stateFilter == 2) {
        posX = 40, posY = 19;
      }
    } else {
      posX = 40, posY = 19;
      for (TKEntity* plot : buildingsOf(target)) {
        if (static_cast<int>(plot->getBuildState()) != stateFilter) continue;
        int w = 0, h = 0;
        footprint(plot, w, h);
        posX = plot->isoX + w;
        posY = plot->isoY + h;
        break;
      }
    }
    return;
  }
  if (target == "10010") {
    if (TKIsoNewAnimal* animal = tutorialAnimal()) {
      posX = animal->getModel()->isoX + 1;
      posY = animal->getModel()->isoY + 2;
      return;
    }
  }
  if (target == "farmlandAnimal") {
    if (TKEntity* pest = TKHitAnimalMananger::shared()->getFarmlandAnimal()) {
      posX = pest->isoX + 1;
      posY = pest->isoY + 1;
      return;
    }
  }
  // Any other target uses the far corner of its first owned building: a 2 by 2 at (30, 20) gives
  // (32, 22), and a tap moves half a footprint further to (33, 23). With none owned the cell stays
  // (0, 0).
  if (!target.empty()) {
    std::vector<TKEntity*> owned = buildingsOf(target);
    if (!owned.empty()) {
      int w = 0, h = 0;
      footprint(owned[0], w, h);
      posX = owned[0]->isoX + w;
      posY = owned[0]->isoY + h;
      if (fileName == kClick) {
        posX += w / 2;
        posY += h / 2;
      }
    }
    return;
  }
  // With no target, screen points are scaled by the popup scale; at scale 1 on a wide screen the
  // default lands at (220, 14).
  const float s = TKPopupManager::shared()->getPopupScale();
  const bool wide = TKTACommon::getRatioType() == 1;
  if (aniName == "Tutorial_Click_3") {
    posX = static_cast<int>(s * 520);
    posY = static_cast<int>(s * (wide ? 60 : 150));
  } else {
    posX = static_cast<int>(s * 220);
    posY = static_cast<int>(s * (wide ? 14 : 10));
  }
}

CCPoint TKTAShowAni::getAniPosition(TKIsoEntity* entity, int gx, int gy, bool useGiven) {
  if (entity != nullptr && entity->getModel() != nullptr && entity->getParent() != nullptr) {
    const CCPoint p = useGiven
                          ? TKMap::gridToOpengl(gx, gy)
                          : TKMap::gridToOpengl(entity->getModel()->isoX, entity->getModel()->isoY);
    return entity->getParent()->convertToWorldSpace(p);
  }
  const CCSize design = CCEGLView::sharedOpenGLView()->getDesignResolutionSize();
  return CCPoint(design.width / 2, design.height / 2);
}

void TKTAShowAni::enterAction() {
  TKTutorialNode* made = TKTutorialNode::create();
  made->setState_Tutorial(fileName, true, nullptr);
  const float s = TKPopupManager::shared()->getPopupScale();
  CCPoint position(0, 0);
  if (target.empty()) {
    position = CCPoint(static_cast<float>(posX), static_cast<float>(posY));
    made->setScale(s);
  } else {
    TKIsoEntity* entity = nullptr;
    if (target == "10010") {
      entity = tutorialAnimal();
    }
    if (entity == nullptr) {
      TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
      CCArray* found = stage != nullptr ? stage->getEntitiesByItemId(target) : nullptr;
      if (found != nullptr && found->count() > 0) {
        entity = dynamic_cast<TKIsoEntity*>(found->objectAtIndex(0));
      }
    }
    // With no entity found the position stays (0, 0); wide screens draw map taps 10% larger.
    if (entity != nullptr) position = getAniPosition(entity, posX, posY, true);
    made->setScale(TKTACommon::getRatioType() == 1 ? s * 1.1f : s);
  }
  CCNode* container = nullptr;
  // The pest tap goes in the map container at its grid point, replacing the world point found
  // above; every other tap goes in the screen container.
  if (target == "farmlandAnimal") {
    position = TKMap::gridToOpengl(posX, posY);
    container = UIUtil::getContainerByTag(1400);
    if (container != nullptr) container->addChild(made, kMapTag, kMapTag);
  } else {
    container = UIUtil::getContainerByTag(2600);
    if (container != nullptr) container->addChild(made, kScreenTag, kScreenTag);
  }
  // Without a container the node is neither retained nor recorded, so node stays null and
  // checkAction does not block on it.
  if (container == nullptr) return;
  // Held while shown: a container cleared with the map must not leave the
  // action pointing at a freed node.
  node = made;
  node->retain();
  node->setPosition(position);
  // Published last, because removeAni does nothing while the manager's name is empty.
  TKTAManager::shared()->setAniName(aniName);
}

void TKTAShowAni::removeAni() {
  // Clearing the name and releasing the node lets checkAction accept the next animation.
  if (node == nullptr || TKTAManager::shared()->getAniName().empty()) return;
  node->removeFromParentAndCleanup(true);
  NotifyUtil::shared()->postNotification(
      "TUTORIALNOTIFY", CCString::create("closeAni:" + TKTAManager::shared()->getAniName()));
  TKTAManager::shared()->setAniName("");
  CC_SAFE_RELEASE_NULL(node);
}

}  // namespace TillKeep
