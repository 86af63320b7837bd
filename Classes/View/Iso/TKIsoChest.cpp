/*
 * Places a chest view on a free map spot, opens the cash chest dialog on a tap or a shake, and
 * plays the chest node's answer before taking the chest off the player. initData moves the model
 * to getChestPosition, which draws its start from the injectable random source. The dialog calls
 * chestNodeManage back with its result, and _realyToDestory clears the chest manager and removes
 * the entity.
 */
#include "View/Iso/TKIsoChest.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "Controller/PetManger.h"
#include "Controller/TKChestManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTileManager.h"
#include "View/Dlg/Chest/CashChestUI.h"
#include "View/Dlg/HerdingDog/TKHerdingDogLayer.h"
#include "View/Widget/TKChestNode.h"
#include "View/Widget/TKShowScrollingText.h"

using engine2d::CCArray;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCString;

namespace TillKeep {

namespace {

// The lowest row a chest may reach into.
const int kLastChestRow = 69;
// A new player's chest, and the spot when the search finds none.
const CCPoint kNewPlayerSpot(65, 23);
const CCPoint kFallbackSpot(40, 25);

// A function-local static, so it exists before any caller; when empty, std::rand is used.
std::function<float()>& randomSource() {
  static std::function<float()> source;
  return source;
}

float nextRandom() {
  if (randomSource()) return randomSource()();
  // Scaled into [0, 1), so the start cell stays below the range it multiplies.
  return static_cast<float>(std::rand()) / (static_cast<float>(RAND_MAX) + 1.0f);
}

bool visitingFriend() { return TKGameController::shared()->isVisitFriendHome(); }

bool isNewPlayer() {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  return session != nullptr && session->isNew == 1;
}

// The first four numbers of a placement list.
void placement(const std::vector<std::string>& list, float a[4]) {
  // Missing entries read as 0.
  for (int i = 0; i < 4; ++i) {
    a[i] = i < static_cast<int>(list.size()) ? static_cast<float>(std::atof(list[i].c_str())) : 0;
  }
}

}  // namespace

void TKIsoChest::setRandomSource(std::function<float()> source) {
  randomSource() = std::move(source);
}

TKIsoChest* TKIsoChest::create() {
  auto* view = new TKIsoChest();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoChest");
  return view;
}

bool TKIsoChest::init() {
  if (!TKIsoEntity::init()) return false;
  isClicked = false;
  chestNode = nullptr;
  return true;
}

// No model or no row gives 0, and a 0-sided footprint tests no tile, so checkPosition returns 1.
int TKIsoChest::footprintWidth() const {
  TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr;
  return row != nullptr ? std::max(0, row->gridWidth) : 0;
}

int TKIsoChest::footprintHeight() const {
  TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr;
  return row != nullptr ? std::max(0, row->gridHeight) : 0;
}

void TKIsoChest::initData(TKEntity* model) {
  // The chest's row has no footprint of its own: it takes one cell.
  if (model != nullptr && model->buildingRow != nullptr && model->buildingRow->gridWidth <= 0) {
    model->buildingRow->gridWidth = 1;
    model->buildingRow->gridHeight = 1;
  }
  TKIsoEntity::initData(model);
  if (m_model == nullptr) return;
  const engine2d::CCRect footprint = footprintRect;
  // The model's own position is replaced by the searched one before its tiles are taken.
  const CCPoint p = getChestPosition();
  m_model->isoX = static_cast<int>(p.x);
  m_model->isoY = static_cast<int>(p.y);
  initTiles();
  // The lazy skin is asked for over the footprint found before the move.
  footprintRect = footprint;
  if (m_model->buildingRow != nullptr) setAnimationName(m_model->buildingRow->base_cache_key);
}

int TKIsoChest::checkPosition(CCPoint p) {
  const int w = footprintWidth();
  const int h = footprintHeight();
  const int px = static_cast<int>(p.x);
  const int py = static_cast<int>(p.y);
  bool bad = false;
  for (int i = 0; i < w; ++i) {
    for (int j = 0; j < h; ++j) {
      TKTile* tile = TKTileManager::shared()->getTile(px + i, py + j, 1);
      if (tile == nullptr) return -1;
      // Rows past kLastChestRow count as blocked, as do tiles with an owner.
      if (tile->getOwner() != nullptr || py + j > kLastChestRow) bad = true;
    }
  }
  return bad ? -1 : 1;
}

CCPoint TKIsoChest::getChestPosition() {
  // A new player's chest always goes to the same spot, without a search.
  if (isNewPlayer()) return kNewPlayerSpot;
  // Start ranges: a 1x1 chest gets rx = MAPTILE_MAX_X - 7 and ry = MAPTILE_MAX_Y - 31.
  const int rx = TKMap::MAPTILE_MAX_X - 6 - footprintWidth();
  const int ry = TKMap::MAPTILE_MAX_Y - 30 - footprintHeight();
  const int ix = static_cast<int>(static_cast<float>(rx) * nextRandom());
  const int iy = static_cast<int>(static_cast<float>(ry) * nextRandom());
  auto probe = [this](int x, int y) { return checkPosition(CCPoint(x, y)); };

  if (rx - ix >= 1) {
    // Down the diagonal from the start, to the first blocked spot.
    for (int j = 0; j < ry - iy; ++j) {
      const int found = probe(ix + j, iy + j);
      if (found == 1) return CCPoint(ix + j, iy + j);
      break;
    }
    // Along the start's row to the right; after a blocked spot, row 0.
    int k = 0;
    for (int j = 0; j < rx - ix; ++j) {
      if (probe(ix + j, iy - k) == 1) return CCPoint(ix + j, iy - k);
      k = iy;
    }
  }
  if (ix > 0) {
    for (int k = 0; k < ix; ++k) {
      const int x = ix - k;
      for (int j = 0; j < ry - iy; ++j) {
        if (probe(x, iy + j) == 1) return CCPoint(x, iy + j);
        break;
      }
      for (int j = 0; j < iy; ++j) {
        if (probe(x, iy - j) == 1) return CCPoint(x, iy - j);
        break;
      }
    }
  }
  // Used when every probe fails.
  return kFallbackSpot;
}

void TKIsoChest::initSkin() {
  CCNode* skin = CCNode::create();
  setSkin(skin);
  float a[4] = {0, 0, 0, 0};
  if (TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr) {
    // An animation name that holds "destory" picks the destroyed placement numbers.
    const bool destroyed = getAnimationName().find("destory") != std::string::npos;
    placement(destroyed ? row->destoryassetposinfoVec : row->assetposinfoVec, a);
  }
  chestNode = TKChestNode::create();
  if (chestNode != nullptr) {
    chestNode->init("chest", 0, true, nullptr);
    skin->addChild(chestNode);
  }
  // Old children go before the new skin is added, so a repeated initSkin leaves a single skin.
  removeAllChildrenWithCleanup(true);
  addChild(skin);
  skin->setAnchorPoint(CCPoint(0, 0));
  const float cw = chestNode != nullptr ? chestNode->getWidth() : 0;
  const float ch = chestNode != nullptr ? chestNode->getHeight() : 0;
  // Offsets as in the row's placement list: a = {10, 20, 5, 0} and a 60x40 node give (5 + 30 - 10,
  // 20 - 0 - 20) = (25, 0).
  skin->setPosition(CCPoint(a[2] + cw * 0.5f - a[0], a[1] - a[3] - ch * 0.5f));
  if (auto* sparkle = engine2d::CCParticleSystemQuad::create("Chest_Star.plist")) {
    sparkle->setPosition(CCPoint(0, 0));
    sparkle->setPositionType(engine2d::kCCPositionTypeGrouped);
    addChild(sparkle);
  }
  setPositionByModel();
  // The touch area is 1.4 times the node's width and 1.5 times its height, shifted left by half
  // that width and up by 0.3 of that height.
  setDisplayContentSize(cw * 1.4f, ch * 1.5f);
  setContentPosition(getPosition());
  setContentPositionOffset(-cw * 1.4f * 0.5f, ch * 1.5f * 0.3f, true);
  TKIsoEntity::initSkin();
}

void TKIsoChest::dispose() {
  removeAllChildrenWithCleanup(true);
  chestNode = nullptr;
  TKIsoEntity::dispose();
}

// A free flag of 0 for the current home, whether the player's own or a friend's, means the chest
// costs.
bool TKIsoChest::needToPay() { return TKChestManager::shared()->freeFlag(visitingFriend()) == 0; }

void TKIsoChest::onClick() {
  // Only the first tap acts, and it counts even when no chest is ready.
  if (isClicked) return;
  isClicked = true;
  if (TKChestManager::shared()->getHasChest() != 1) return;
  CashChestUI* dialog = CashChestUI::shared();
  if (dialog == nullptr) return;
  dialog->setPaid(needToPay());
  dialog->show(this, engine2d::CCCallFuncO::create(
                         this, callfuncO_selector(TKIsoChest::chestNodeManage), nullptr));
  TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
}

void TKIsoChest::onShake() {
  TKStaticData* settings = TKStaticData::shared();
  // A shake after the first marks the dog as found and opens the chest; the first shake only sets
  // the flag and shows the herding dog popup.
  if (settings->getIsShaked() != 0) {
    if (CashChestUI* dialog = CashChestUI::shared()) dialog->setDogFound(1);
    onClick();
  } else {
    settings->setIsShaked(1);
    if (TKHerdingDogLayer* dog = TKHerdingDogLayer::shared()) {
      TKPopupManager::shared()->showPopup(dog, true, nullptr, nullptr, true);
    }
  }
  // Animals are pushed on every shake.
  PetManger::shared()->pushAnimals();
}

void TKIsoChest::chestNodeManage(CCObject* result) {
  auto removeAfter = engine2d::CCCallFuncO::create(
      this, callfuncO_selector(TKIsoChest::_realyToDestory), nullptr);
  auto* opened = dynamic_cast<engine2d::CCBool*>(result);
  // Without a node, a null or false result removes the chest at once and true keeps it.
  if (chestNode == nullptr) {
    // No skeleton to play: the outcome applies at once.
    if (opened == nullptr || !opened->getValue()) _realyToDestory(nullptr);
    return;
  }
  // Null plays state 2, and false plays state 1 with the give-up sound; both remove the chest when
  // they end. True plays state 3 and keeps the chest.
  if (opened == nullptr) {
    chestNode->setState(2, false, removeAfter);
  } else if (opened->getValue()) {
    chestNode->setState(3, false, nullptr);
  } else {
    chestNode->setState(1, false, removeAfter);
    TKAudioEngine::shared()->playEffect("ChestGiveUp", false);
  }
}

void TKIsoChest::_realyToDestory(CCObject*) {
  TKChestManager* manager = TKChestManager::shared();
  // Only on the player's own farm: a new player is told about visiting chests, and a stored
  // chest's data is cleared.
  if (!visitingFriend()) {
    if (isNewPlayer()) {
      TKShowScrollingText::create(
          TKLocalization::sharedLocalization()->getText("visitingChest", nullptr), CCPoint(0, 0),
          3.0f, engine2d::ccc3(0, 0, 0), 32.0f);
    }
    if (manager->getchest() != nullptr) manager->clearData();
  }
  // Unset in every case, so the manager no longer points at this view.
  manager->setchest(nullptr);
  chestNode = nullptr;
  if (TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer()) {
    // Removal is skipped when there is no active player.
    player->removeTKIsoEntity(this, true);
  }
}

}  // namespace TillKeep
