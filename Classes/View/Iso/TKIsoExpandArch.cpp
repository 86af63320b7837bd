/*
 * Draws one expansion-arch building on the isometric map and handles its taps and ticks. initData
 * sets the locked picture, then doBuy swaps in the row's own picture once TKExpandArchManager
 * reports the id unlocked, and initSkin builds the sprite or decoration node from whichever name
 * is left. A tap on a locked arch opens the purchase dialog. On an unlocked arch other than the
 * beach chair or water slides, a tap calls an animal to the boat and runs the click action. While
 * the boat arch is unlocked, each tick counts down a random delay before calling an animal as
 * well.
 */
#include "View/Iso/TKIsoExpandArch.h"

#include <cstdlib>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKEntity.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "View/Dlg/BuyExpandArch/TKBuyExpandArchUI.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Layer/TKExpandArchManager.h"
#include "View/Widget/TKDecorationNode.h"

using namespace engine2d;

namespace TillKeep {

namespace {

const int kBeachChair = 240005;
const int kWaterSlides = 240006;
const int kBoatArch = 240007;

bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

// The three display steps of a sprite look.
void fitDisplay(TKIsoSprite* view, CCSprite* sprite) {
  view->setDisplayContentSize(sprite->getContentSize());
  view->setContentPositionOffset(sprite);
  view->adjustByAnchorPoint(sprite->getAnchorPoint());
}

}  // namespace

TKIsoExpandArch* TKIsoExpandArch::create() {
  auto* view = new TKIsoExpandArch();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

// The countdown starts at a random 20 to 59 ticks, because rand() % 40 gives 0 to 39.
TKIsoExpandArch::TKIsoExpandArch() : m_boatCountdown(std::rand() % 40 + 20) {}

TKIsoExpandArch::~TKIsoExpandArch() = default;

bool TKIsoExpandArch::init() {
  if (!TKIsoEntity::init()) {
    return false;
  }
  setClassName("TKIsoExpandArch");
  return true;
}

void TKIsoExpandArch::initData(TKEntity* model) {
  TKIsoEntity::initData(model);
  if (m_model != nullptr) {
    m_model->setState();
  }
  // The locked picture is set first so that doBuy only replaces it when the id is unlocked; a
  // missing row leaves it locked.
  setAnimationName(kLockedImage);
  doBuy();
  initTiles();
}

void TKIsoExpandArch::doBuy() {
  if (row() != nullptr && !TKExpandArchManager::shared()->isLock(itemId())) {
    // The picture name is the row's name plus ".png", and initSkin compares it with the locked
    // picture to choose its branch.
    setAnimationName(row()->name + ".png");
  }
}

void TKIsoExpandArch::initSkin() {
  if (m_model == nullptr || row() == nullptr) {
    return;
  }
  // Every earlier child is dropped, so a second call after doBuy rebuilds the skin from scratch.
  removeAllChildrenWithCleanup(true);
  CCNode* skin = CCNode::create();
  setSkin(skin);
  const int id = itemId();
  int x = m_model->isoX;
  int y = m_model->isoY;
  if (getAnimationName() == kLockedImage) {
    if (CCSprite* sprite = CCSprite::create(kLockedImage)) {
      // The locked picture is shifted from the grid point by a fixed pixel offset.
      sprite->setPosition(TKMap::gridToOpengl(x, y) + CCPoint(-31.3f, -61.0f));
      skin->addChild(sprite);
      fitDisplay(this, sprite);
    }
  } else if (row()->isSpin == 0 || row()->isSpin == -1) {
    if (CCSprite* sprite = CCSprite::create(getAnimationName().c_str())) {
      // The display box is reset so that the earlier look's size and offset do not carry into
      // fitDisplay.
      boundBox = CCRect();
      hasDisplaySize = false;
      contentOffset = CCPoint(0, 0);
      CCPoint offset(0, 0);
      // Only these two pictures are nudged by fixed pixel offsets; every other picture sits on the
      // grid point.
      if (getAnimationName() == "Beach_chair.png") {
        offset = CCPoint(-29, -4);
      } else if (getAnimationName() == "The_water_slides.png") {
        offset = CCPoint(54, 26);
      }
      sprite->setPosition(TKMap::gridToOpengl(x, y) + offset);
      skin->addChild(sprite);
      fitDisplay(this, sprite);
    }
  } else {
    TKDecorationNode* node = TKDecorationNode::create();
    // The new node is retained before the old one is released, so m_decorationNode holds exactly
    // one reference.
    CC_SAFE_RETAIN(node);
    CC_SAFE_RELEASE(m_decorationNode);
    m_decorationNode = node;
    node->setState_Decoration(rowName(), 0, true, nullptr);
    node->setTag(id);
    setSkin(node);
    // The boat arch is placed at a fixed grid cell, whatever the model's own position.
    if (id == kBoatArch) {
      x = 18;
      y = 119;
    }
    placeDecorationNode(node, x, y);
  }
  addChild(m_skin);
  TKIsoEntity::initSkin();
}

bool TKIsoExpandArch::checkOver(int gx, int gy) {
  if (m_model == nullptr) {
    return false;
  }
  TKRect r;
  getIsoRect(r);
  // The test reaches one cell past the rect on the low x and y sides. For r.x = 10 and width 3, gx
  // from 9 to 12 counts as over.
  return gx >= r.x - 1 && gx < r.x + r.width && gy >= r.y - 1 && gy < r.y + r.height;
}

void TKIsoExpandArch::onClick() {
  if (visiting() || row() == nullptr) {
    return;
  }
  // A true result from the level check ends the tap before the lock test, so neither the dialog
  // nor the interaction runs.
  if (levelCheck_function(row()->unlock_level,
                          TKLocalization::sharedLocalization()->getRawText(row()->name.c_str()))) {
    return;
  }
  const int id = itemId();
  if (TKExpandArchManager::shared()->isLock(id)) {
    if (TKBuyExpandArchUI* dialog = TKBuyExpandArchUI::shared()) {
      dialog->setItemID(id);
      TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
    }
    return;
  }
  // Once unlocked, these two arches do nothing on a tap.
  if (id == kBeachChair || id == kWaterSlides) {
    return;
  }
  doInteraction_boat();
  doOnClickAction();
}

void TKIsoExpandArch::onGameTick() {
  if (TKExpandArchManager::shared()->isLock(kBoatArch)) {
    return;
  }
  // One tick is spent per call. At zero the delay is drawn again and an animal is called.
  if (m_boatCountdown > 0) {
    --m_boatCountdown;
    return;
  }
  m_boatCountdown = std::rand() % 40 + 20;
  doInteraction_boat();
}

void TKIsoExpandArch::doInteraction_boat() {
  if (row() == nullptr || row()->interaction != "allAnimal" || m_model == nullptr) {
    return;
  }
  CCArray* animals = PetManger::shared()->getCanPlayBoatArr();
  if (animals == nullptr || animals->count() == 0) {
    return;
  }
  auto* animal = dynamic_cast<TKIsoPet*>(
      animals->objectAtIndex(static_cast<unsigned int>(std::rand()) % animals->count()));
  if (animal != nullptr) {
    animal->runToBoatPlay(std::to_string(itemId()), m_model->dataId);
  }
}

}  // namespace TillKeep
