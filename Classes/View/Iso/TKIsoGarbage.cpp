/*
 * Runs the clearing of one obstacle on the farm stage. A tap passes the level check, hands the tap
 * to the patch if the tile is not expanded, bounces the obstacle and opens its tap menu. Dragging
 * that menu's own tool onto it spends one package item and calls doDestroyGarbageAction(0); buying
 * the tool calls it with 1. The clearing sends the server command and starts the felling picture
 * together. finishWhenDone removes the view only once both fellingDone and replyDone are set,
 * while a refusal stands the obstacle up again.
 */
#include "View/Iso/TKIsoGarbage.h"

#include <cstdlib>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKGarbages.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "Util/Net/TKNetCommand.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Widget/TKStandaloneProgressAnimation.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// The input tool ids whose accepted clearing also calls onMerchantsBack.
const int kMerchantTools[] = {100010, 100011};

bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// The drag tool when it was taken from `view`'s own menu, else null.
GameTool* ownTool(TKIsoEntity* view) {
  // A tool taken from another view's menu has a different target and gives null here, so
  // onFingerOver and checkOver ignore it.
  auto* tool = dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
  return tool != nullptr && tool->target == view ? tool : nullptr;
}

}  // namespace

// A failed init deletes the view at once; a good one is autoreleased, so the caller must retain or
// add it to keep it.
TKIsoGarbage* TKIsoGarbage::create() {
  auto* view = new TKIsoGarbage();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoGarbage");
  return view;
}

TKIsoGarbage::~TKIsoGarbage() = default;

bool TKIsoGarbage::init() {
  if (!TKIsoEntity::init()) {
    return false;
  }
  destroyAnimation = nullptr;
  isSwaying = false;
  return true;
}

TKGarbages* TKIsoGarbage::getGarbageModel() { return dynamic_cast<TKGarbages*>(m_model); }

TKGarbageDefault* TKIsoGarbage::getRow() {
  return m_model != nullptr ? m_model->garbageRow : nullptr;
}

// Decided by the row's exact name only; a model without a row is never a tree.
bool TKIsoGarbage::isTree() {
  TKGarbageDefault* row = getRow();
  if (row == nullptr) {
    return false;
  }
  const std::string& n = row->name;
  return n == "BigNormalTree" || n == "BigPinTree" || n == "SmallNormalTree" || n == "SmallPinTree";
}

// Cuts at the first colon: "exp:25" gives "25", "25" gives "25", "a:b:c" gives "b:c"; with no row
// the answer is "0".
std::string TKIsoGarbage::getCleanExp() {
  TKGarbageDefault* row = getRow();
  if (row == nullptr) {
    return "0";
  }
  const std::string& text = row->clean_output;
  const size_t colon = text.find(':');
  return colon == std::string::npos ? text : text.substr(colon + 1);
}

void TKIsoGarbage::initSkin() {
  CCNode* skin = CCNode::create();
  setSkin(skin);
  TKGarbageDefault* row = getRow();
  CCSprite* picture = nullptr;
  if (row != nullptr) {
    // With no row or no such picture, the skin stays an empty node with no size set.
    picture = CommUtil::imageToSprite((row->name + "_1_SW.png").c_str(), false);
  }
  if (picture != nullptr) {
    // The asset position parts are joined with commas and split on any of " ,:_|"; the first four
    // numbers fill a, and missing ones stay 0. For example "10,20" and "5,8" give a = {10,20,5,8}.
    int a[4] = {0, 0, 0, 0};
    std::string joined;
    for (const std::string& part : row->assetposinfoVec) {
      joined += part + ",";
    }
    CCArray* list = CCArray::create();
    CommUtil::splitStrByMultiSeps(joined, " ,:_|", list);
    for (unsigned int i = 0; i < list->count() && i < 4; ++i) {
      auto* s = dynamic_cast<CCString*>(list->objectAtIndex(i));
      a[i] = s != nullptr ? s->intValue() : 0;
    }
    const CCSize size = picture->getContentSize();
    picture->setAnchorPoint(CCPoint(0.5f, 0.0f));
    // The anchor is bottom-centre, so x = width/2 + a[2] - a[0] and y = a[1] - a[3] - height; a
    // 40x60 picture with a = {10,20,5,8} sits at (15, -48).
    picture->setPosition(CCPoint(size.width / 2 + a[2] - a[0], a[1] - a[3] - size.height));
    skin->addChild(picture);
  }
  if (m_model != nullptr) {
    setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  }
  if (picture != nullptr) {
    setDisplayContentSize(picture, true);
  }
  addChild(skin);
  TKIsoEntity::initSkin();
}

void TKIsoGarbage::onClick() {
  // No tap works while visiting a friend, for a model with a data id below 1, or while a clearing
  // is under way.
  if (visiting() || m_model == nullptr || m_model->dataId < 1 || isDestroying) {
    return;
  }
  if (isTree()) {
    TKAudioEngine::shared()->playEffect("TreeClick", false);
  }
  // The tree sound plays before this check, so a tap stopped here is still heard.
  if (levelCheck_function(5,
                          TKLocalization::sharedLocalization()->getRawText("levelInfo_garbage"))) {
    return;
  }
  // An obstacle on a tile that is not expanded passes the tap to that tile's patch entity and
  // shows no menu of its own.
  TKTile* tile = TKTileManager::shared()->getTile(m_model->isoX, m_model->isoY, 1);
  if (tile != nullptr && !tile->getisExpaned()) {
    if (TKIsoEntity* patch = tile->getexpanedEntity()) {
      patch->onClick();
    }
    return;
  }
  // The scale is reset first so quick repeated taps do not stack; the bounce of 1.1, 0.9 and 1.05,
  // each undone, lasts 0.34 s.
  setScale(1.0f);
  CCActionInterval* a = CCScaleBy::create(0.06f, 1.0f, 1.1f);
  CCActionInterval* b = CCScaleBy::create(0.06f, 1.0f, 0.9f);
  CCActionInterval* c = CCScaleBy::create(0.05f, 1.0f, 1.05f);
  runAction(CCSequence::create(a, a->reverse(), b, b->reverse(), c, c->reverse(), nullptr));
  if (TKGarbageDefault* row = getRow()) {
    ClickTips::shared()->show(this, row->id);
  }
}

CCArray* TKIsoGarbage::currentActionTools() {
  TKGarbages* model = getGarbageModel();
  const int input = model != nullptr ? model->getInputId() : 0;
  // One pair: the tool's item id, then its kind.
  CCArray* tools =
      CCArray::create(CCString::createWithFormat("%d", input), CCInteger::create(0), nullptr);
  // The first element holds the pairs of usable tools, the second an empty list.
  return CCArray::create(tools, CCArray::create(), nullptr);
}

void TKIsoGarbage::onFingerOver() {
  GameTool* tool = ownTool(this);
  // Only a kind-0 tool whose item id matches this obstacle's input id clears it.
  if (tool == nullptr || tool->kind != 0 || isDestroying) {
    return;
  }
  TKGarbages* model = getGarbageModel();
  const int toolId = tool->item != nullptr ? tool->item->id : 0;
  if (model == nullptr || toolId != model->getInputId()) {
    return;
  }
  TKGameSession* s = session();
  // The clearing starts only if the package holds the item, but the cursor is dropped either way,
  // so a drag without the item just ends.
  if (s != nullptr && s->packageItemIsEnough(toolId, 1)) {
    s->updatePackageItemCountById(toolId, -1);
    doDestroyGarbageAction(0);
  }
  CursorController::shared()->removeCursor();
}

// A bought tool takes no package item, so a refusal gives none back.
void TKIsoGarbage::buyNeedSourceBack() { doDestroyGarbageAction(1); }

void TKIsoGarbage::doDestroyGarbageAction(int useCash) {
  TKGarbages* model = getGarbageModel();
  TKGarbageDefault* row = getRow();
  if (model == nullptr || row == nullptr || isDestroying) {
    return;
  }
  const int input = model->getInputId();
  // The input display runs only while the view is on the stage.
  if (getParent() != nullptr) {
    CCArray* entries = CCArray::create(CCString::createWithFormat("%d:1", input), nullptr);
    entries->retain();  // buildInputBack releases them
    BuildingUtil::buildingInput(
        this, entries,
        TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::buildInputBack), entries));
  }
  // Both flags are reset here so finishWhenDone waits for this clearing's own felling and reply.
  isDestroying = true;
  fellingDone = false;
  replyDone = false;
  usedCash = useCash;
  if (m_skin != nullptr) {
    // Stops a running sway so the skin is still when it is hidden.
    m_skin->stopAllActions();
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/GarbageTreeDestroy");
  command->add("useCash", useCash);
  command->add("dataid", model->dataId);
  command->add("itemtype", row->type);
  command->add("itemid", row->id);
  // The clearing ends when both the felling and the server's yes are in; a
  // refusal stands the obstacle up again.
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoGarbage::onDestroyDone), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoGarbage::onDestroyRefused), nullptr));
  command->doSend();
  // Without a felling picture, showDestroyProgressBar marks the felling done at once and only the
  // reply is awaited.
  showDestroyProgressBar();
}

void TKIsoGarbage::onDestroyDone(CCObject* response) {
  TKGarbages* model = getGarbageModel();
  const int input = model != nullptr ? model->getInputId() : 0;
  for (int id : kMerchantTools) {
    if (input == id) {
      onMerchantsBack(response);
    }
  }
  replyDone = true;
  finishWhenDone();
}

void TKIsoGarbage::onDestroyRefused(CCObject* /*response*/) {
  if (isDestroying) {
    TKGarbages* model = getGarbageModel();
    // usedCash 0 means onFingerOver spent a package item, so one is returned. The isDestroying
    // check makes any later refusal do nothing.
    if (usedCash == 0 && model != nullptr && session() != nullptr) {
      session()->updatePackageItemCountById(model->getInputId(), 1);
    }
    if (destroyAnimation != nullptr) {
      destroyAnimation->removeFromParentAndCleanup(true);
      destroyAnimation = nullptr;
    }
    if (m_skin != nullptr) {
      m_skin->setVisible(true);
    }
    isDestroying = false;
    fellingDone = false;
  }
}

void TKIsoGarbage::onMerchantsBack(CCObject* /*response*/) {
  if (session() != nullptr) {
    session()->publicMerchants(830001);
  }
}

void TKIsoGarbage::showDestroyProgressBar() {
  TKGarbageDefault* row = getRow();
  // An empty animation name skips the picture and counts the felling as finished.
  if (row == nullptr || row->destoryAni.empty()) {
    destroyCollect();
    return;
  }
  if (m_skin != nullptr) {
    m_skin->setVisible(false);
  }
  destroyAnimation = TKStandaloneProgressAnimation::create();
  std::string animation = row->destoryAni;
  destroyAnimation->setState(
      animation, CCCallFunc::create(this, callfunc_selector(TKIsoGarbage::destroyCollect)));
  const int x = m_model->isoX;
  const int y = m_model->isoY;
  // d runs from the obstacle's origin cell to the far corner of its footprint; e is a per-kind
  // nudge, and any other name, SmallPinTree included, keeps (0,20) and the little fall sound.
  const CCPoint d =
      TKMap::gridToOpengl(x + row->gridWidth, y + row->gridHeight) - TKMap::gridToOpengl(x, y);
  CCPoint e(0, 20);
  const char* effect = "LittleTreeFall";
  if (row->name == "BigNormalTree") {
    e = CCPoint(0, -5);
    effect = "TreeFall";
  } else if (row->name == "BigPinTree") {
    e = CCPoint(-5, 30);
    effect = "TreeFall";
  } else if (row->name == "SmallNormalTree") {
    e = CCPoint(0, 0);
  }
  destroyAnimation->setPosition(d + e);
  addChild(destroyAnimation);
  TKAudioEngine::shared()->playEffect(effect, false);
}

void TKIsoGarbage::destroyCollect() {
  // Only the pointer is dropped here; the picture is not removed by this method.
  destroyAnimation = nullptr;
  fellingDone = true;
  finishWhenDone();
}

void TKIsoGarbage::finishWhenDone() {
  // Either event may arrive first. Needing isDestroying stops a refused clearing from being
  // collected.
  if (!fellingDone || !replyDone || !isDestroying) {
    return;
  }
  // Removing the view from its parent may drop its last reference, so it is held until collect,
  // dispose and removal are over.
  retain();  // the parent may hold the last reference
  collect();
  dispose();
  clearDisplayObject();
  release();
}

void TKIsoGarbage::collect() {
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(CCString::create(getCleanExp()), "exp");
  reward->retain();  // handed to addValueForPlayer
  BuildingUtil::buildingCollect(
      this, reward,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
      true, CCPoint(0, 0));
}

void TKIsoGarbage::clearDisplayObject() {
  if (getParent() != nullptr) {
    getParent()->removeChild(this, true);
  }
}

void TKIsoGarbage::onGameTick() {
  // A sway starts only for a tree in view with a skin, and never while one is still running.
  if (!isInViewPort() || isSwaying || !isTree() || m_skin == nullptr) {
    return;
  }
  isSwaying = true;
  const int r = std::rand();
  CCActionInterval* a = CCSpawn::create(CCSkewBy::create(2.5f, 2.0f, 0.0f),
                                        CCMoveBy::create(2.5f, CCPoint(2, 0)), nullptr);
  CCActionInterval* b = CCSpawn::create(CCSkewBy::create(2.5f, -2.0f, 0.0f),
                                        CCMoveBy::create(2.5f, CCPoint(-2, 0)), nullptr);
  // The start is delayed 0 to 4.5 s in steps of 0.5 (r % 10), then four 2.5 s moves follow. The
  // callback at the end clears isSwaying so a later tick can sway again.
  m_skin->runAction(CCSequence::create(
      CCDelayTime::create(static_cast<float>(r % 10) * 0.5f), a, a->reverse(), b, b->reverse(),
      CCCallFunc::create(this, callfunc_selector(TKIsoGarbage::swayActionCallback)), nullptr));
}

void TKIsoGarbage::swayActionCallback() { isSwaying = false; }

bool TKIsoGarbage::checkOver(int gx, int gy) {
  if (m_model == nullptr) {
    return false;
  }
  // While this view's own tool is dragged with a drawn cursor, any grid point inside the drawn
  // bounds counts as over it.
  if (ownTool(this) != nullptr && CursorController::getDrawnCursor() != nullptr) {
    if (getBoundBox().containsPoint(TKMap::gridToOpengl(gx, gy))) {
      return true;
    }
  }
  TKGarbageDefault* row = getRow();
  const int w = row != nullptr ? row->gridWidth : 1;
  const int h = row != nullptr ? row->gridHeight : 1;
  const int x = m_model->isoX;
  const int y = m_model->isoY;
  // Both ends are inclusive: a 2x2 obstacle at (5,5) answers for gx and gy from 5 to 7.
  return gx >= x && gx <= x + w && gy >= y && gy <= y + h;
}

void TKIsoGarbage::clearTiles() {
  // Tiles now owned by another entity keep their owner; the list is emptied either way.
  for (TKTile* tile : tiles) {
    if (tile->getOwner() == this) {
      tile->setOwner(nullptr);
    }
  }
  tiles.clear();
}

void TKIsoGarbage::dispose() {
  // Both the bounce on the view and the sway on the skin are stopped before the base dispose, so
  // no sway callback reaches a disposed view.
  stopAllActions();
  if (m_skin != nullptr) {
    m_skin->stopAllActions();
  }
  TKIsoEntity::dispose();
}

}  // namespace TillKeep
