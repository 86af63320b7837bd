/*
 * Builds the guide character as an iso entity whose skin is a retained spin node. initSkin must
 * run before a state shows anything, because setNPCState re-inits the node only when it exists.
 * States 1 and 2 loop; states 14 and 15 play once and hand the stored callback to the node.
 * removeNpc tears the character down, and onEnterFrame re-renders her within her parent only while
 * she walks.
 */
#include "Tutorial/TKTNpc.h"

#include "Model/TKPlayerNpc.h"
#include "Util/TKLayerUtil.h"
#include "View/Widget/TKNpcSpinNode.h"

using namespace engine2d;

namespace TillKeep {

TKTNpc* TKTNpc::create() {
  auto* npc = new TKTNpc();
  if (!npc->init()) {
    delete npc;
    return nullptr;
  }
  npc->autorelease();
  return npc;
}

TKPlayerNpc* TKTNpc::guideModel(int x, int y, const std::string& skin) {
  TKPlayerNpc* model = TKPlayerNpc::create();
  model->isoX = x;
  model->isoY = y;
  model->setbaseCacheKey(skin);
  model->setType("ORDER_NPC");
  CCDictionary* info = CCDictionary::create();
  info->setObject(CCString::create("0,25,0,0"), "idle");
  model->setassetposinfo(info);
  return model;
}

TKTNpc::~TKTNpc() {
  CC_SAFE_RELEASE(stateCallback);
  CC_SAFE_RELEASE(npcNode);
}

bool TKTNpc::init() {
  if (!TKIsoEntity::init()) return false;
  setClassName("TKTNpc");
  npcName = "Girl";
  return true;
}

void TKTNpc::initSkin() {
  if (npcNode != nullptr) {
    // Any earlier node is detached and released first, so calling initSkin again replaces the
    // skeleton instead of stacking another.
    if (npcNode->getParent() != nullptr) npcNode->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE_NULL(npcNode);
  }
  npcNode = TKNpcSpinNode::create();
  npcNode->retain();
  npcNode->init(npcName, 2, true, nullptr);
  // The node is started in loop mode 2, matching the "walk" word set here.
  npcState = "walk";
  npcNode->setPosition(CCPoint(0, -32));
  setSkin(npcNode);
  addChild(npcNode);
  setPositionByModel();
  const float w = npcNode->getWidth();
  const float h = npcNode->getHeight();
  setDisplayContentSize(w, h);
  setContentPosition(getPosition());
  // For a 100x150 node the content offset is (-50, 125): centred horizontally and raised by the
  // height minus 25.
  setContentPositionOffset(-w / 2, h - 25, true);
  TKIsoEntity::initSkin();
}

void TKTNpc::setNPCState(int state, CCCallFunc* callback) {
  // Any earlier callback is released on every state change, including to 1 or 2, which take none.
  CC_SAFE_RELEASE_NULL(stateCallback);
  if (callback != nullptr) {
    callback->retain();
    stateCallback = callback;
  }
  switch (state) {
    case 1:
      npcState = "wait";
      if (npcNode != nullptr) npcNode->init(npcName, 1, true, nullptr);
      break;
    case 2:
      npcState = "walk";
      if (npcNode != nullptr) npcNode->init(npcName, 2, true, nullptr);
      break;
    case 14:
      npcState = "hello";
      if (npcNode != nullptr) npcNode->init(npcName, 14, false, stateCallback);
      break;
    case 15:
      npcState = "look";
      if (npcNode != nullptr) npcNode->init(npcName, 15, false, stateCallback);
      break;
    default:
      npcState.clear();
      break;
  }
}

void TKTNpc::removeNpc() {
  // Kept alive until the end: dispose and the removal may drop the last
  // references to the character.
  retain();
  CC_SAFE_RELEASE_NULL(stateCallback);
  stopAllActions();
  dispose();
  CC_SAFE_RELEASE_NULL(npcNode);
  if (getParent() != nullptr) removeFromParentAndCleanup(true);
  release();
}

void TKTNpc::onEnterFrame() {
  // Runs only in the walk state and only while she is attached to a parent.
  if (npcState == "walk" && getParent() != nullptr) {
    TKLayerUtil::shared()->renderScene(getParent(), this);
  }
}

}  // namespace TillKeep
