/*
 * Map entity for the tutorial neighbour. init names him "Bush", initSkin builds and retains his
 * TKBushNode skin, and onMap finds him on the stage by kItemId. setNPCState switches between walk
 * and wait, and onEnterFrame passes him to renderScene each frame only while he walks. dispose
 * gives back a map touch lock he still holds and releases the skin. A tap removes the tutorial
 * arrow and posts "BushIsClicked".
 */
#include "NewTutorial/TKBushNpc.h"

#include "Controller/TKGameController.h"
#include "Controller/TKTScrollControl.h"
#include "Model/TKEntity.h"
#include "NewTutorial/TKTANewManager.h"
#include "Util/NotifyUtil.h"
#include "Util/TKLayerUtil.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKBushNode.h"

using namespace engine2d;

namespace TillKeep {

TKBushNpc* TKBushNpc::create() {
  auto* npc = new TKBushNpc();
  if (!npc->init()) {
    delete npc;
    return nullptr;
  }
  npc->autorelease();
  return npc;
}

// Only the first entity with item id 3 is checked; when it is another class, the cast yields null.
TKBushNpc* TKBushNpc::onMap() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return nullptr;
  CCArray* found = stage->getEntitiesByItemId(kItemId);
  if (found == nullptr || found->count() == 0) return nullptr;
  return dynamic_cast<TKBushNpc*>(found->objectAtIndex(0));
}

TKBushNpc::~TKBushNpc() { CC_SAFE_RELEASE(npcNode); }

bool TKBushNpc::init() {
  if (!TKIsoEntity::init()) return false;
  setClassName("TKBushNpc");
  npcName = "Bush";
  return true;
}

// A skin from an earlier call is detached and released first, so initSkin can run again without
// leaving two nodes. The new node is retained here and released in dispose or the destructor. The
// content box is offset -w/2 across and h-25 up.
void TKBushNpc::initSkin() {
  if (npcNode != nullptr) {
    if (npcNode->getParent() != nullptr) npcNode->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE_NULL(npcNode);
  }
  npcNode = TKBushNode::create();
  npcNode->retain();
  npcNode->setState(npcName, 0, true);
  npcState = "walk";
  npcNode->setPosition(CCPoint(0, -32));
  setSkin(npcNode);
  addChild(npcNode);
  setPositionByModel();
  const float w = npcNode->getWidth();
  const float h = npcNode->getHeight();
  setDisplayContentSize(w, h);
  setContentPosition(getPosition());
  setContentPositionOffset(-w / 2, h - 25, true);
  TKIsoEntity::initSkin();
}

// Touch is restored only while the flag is set, and the flag is cleared first, so a second dispose
// does not unlock again.
void TKBushNpc::dispose() {
  if (holdsMapLock) {
    holdsMapLock = false;
    TKTScrollControl::setScenceTouch(true, true);
  }
  TKIsoEntity::dispose();
  CC_SAFE_RELEASE_NULL(npcNode);
}

// Bounds are inclusive: with isoX 10 and gridWidth 2, x from 10 to 12 counts, which is three
// columns.
bool TKBushNpc::checkOver(int x, int y) {
  if (m_model == nullptr) return false;
  return m_model->isoX <= x && x <= m_model->isoX + m_model->gridWidth && m_model->isoY <= y &&
         y <= m_model->isoY + m_model->gridHeight;
}

void TKBushNpc::onClick() {
  TKTANewManager::shared()->removeArrow();
  NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("BushIsClicked"));
}

// The name is always replaced. A state other than 0 or 1 clears the state word and leaves the skin
// unchanged.
void TKBushNpc::setNPCState(std::string name, int state, CCCallFunc*) {
  npcName = std::move(name);
  if (state == 0) {
    npcState = "walk";
  } else if (state == 1) {
    npcState = "wait";
  } else {
    npcState.clear();
    return;
  }
  if (npcNode != nullptr) npcNode->setState(npcName, state, true);
}

// The retain keeps him alive while dispose and removal from the parent run; release then drops
// that extra reference.
void TKBushNpc::removeNpc() {
  retain();
  stopAllActions();
  dispose();
  if (getParent() != nullptr) removeFromParentAndCleanup(true);
  release();
}

void TKBushNpc::onEnterFrame() {
  if (npcState == "walk" && getParent() != nullptr) {
    TKLayerUtil::shared()->renderScene(getParent(), this);
  }
}

}  // namespace TillKeep
