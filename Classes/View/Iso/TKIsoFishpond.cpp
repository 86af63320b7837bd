/*
 * Drives a fishpond's view on the farm stage. It builds the pond's look from the model's lock and
 * rest state, and handles taps, unlocking and the paid speed-up through server commands whose
 * refusals roll the local changes back. Fishing starts when the bait tool moves over the pond
 * (onFingerOver), which swaps the tool for a rod, casts the bait, scatters the fish and then, from
 * the per-frame update, sends one random fish after the bait. While a fish is hooked, update pulls
 * the line and jerks the fish, and ringStep shrinks the ring until the catch, which ends in
 * doToolUpAction, the same teardown cleanup uses. The flags shared by noteCatchSent, switchScence
 * and onCatchRefused let a refused catch arrive either before or after the cool-down has started.
 */
#include "View/Iso/TKIsoFishpond.h"

#include <algorithm>
#include <cmath>

#include "Controller/CursorController.h"
#include "Controller/TKFishController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKFishpond.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Iso/TKIsoFish.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKFishNode.h"
#include "View/Widget/TKShowScrollingText.h"

using engine2d::CCArray;
using engine2d::CCCallFunc;
using engine2d::CCCallFuncO;
using engine2d::CCDelayTime;
using engine2d::CCDictionary;
using engine2d::CCEaseSineIn;
using engine2d::CCEaseSineOut;
using engine2d::CCInteger;
using engine2d::CCMoveTo;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCRotateBy;
using engine2d::CCSequence;
using engine2d::CCSpawn;
using engine2d::CCSprite;
using engine2d::CCString;

namespace TillKeep {

namespace {

// The single-precision number just below 0.5.
const float kHalfBelow = 0.49999997f;
// Square root of 3 over 2; it scales the footprint width into the water's reach in getWaterReach.
const float kSqrt3Half = 0.8660254f;
// The tile edge in points that both water-shape helpers multiply by the footprint size.
const float kTileWidth = 32.0f;
// The line pulls what it holds while longer than this.
const float kPullLength = 100.0f;
// The cooling fish swims this far below the pond's middle.
const float kCoolingDrop = 70.0f;
const int kCoolingLapsState = 4;

// Both lookups may return null, and every caller checks for that before use.
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// Yields null for any object that is not a TKNetResult, so the reply handlers fall back to their
// defaults.
CCDictionary* resultData(CCObject* result) {
  auto* r = dynamic_cast<TKNetResult*>(result);
  return r != nullptr ? r->getResultData() : nullptr;
}

// Returns `fallback` when the dictionary is null, the key is absent or the value is not a
// CCString, so a missing field never overwrites local state.
int intOf(CCDictionary* data, const char* key, int fallback) {
  auto* text = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey(key)) : nullptr;
  return text != nullptr ? CommUtil::toInt(text->getCString()) : fallback;
}

}  // namespace

// Two-phase construction: a failed init deletes the object and returns null; on success the view
// is handed to the autorelease pool.
TKIsoFishpond* TKIsoFishpond::create() {
  auto* view = new TKIsoFishpond();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

TKIsoFishpond::~TKIsoFishpond() = default;

bool TKIsoFishpond::init() {
  if (!TKIsoEntity::init()) return false;
  setClassName("TKIsoFishpond");
  return true;
}

void TKIsoFishpond::cleanup() {
  // A pond taken off the map mid-cast takes its rod and bait with it.
  if (baitCast || hook || updating) doToolUpAction(nullptr);
  // Runs after the fishing teardown so the rod, bait and update are gone before the base class
  // detaches the node.
  TKIsoEntity::cleanup();
}

TKFishpond* TKIsoFishpond::getModel() { return dynamic_cast<TKFishpond*>(m_model); }

bool TKIsoFishpond::onOwnFarm() { return !TKGameController::shared()->isVisitFriendHome(); }

void TKIsoFishpond::initData(TKEntity* model) { TKIsoEntity::initData(model); }

// -- look ------------------------------------------------------------------------

void TKIsoFishpond::clearLook() {
  // Fish carry tags 0 to fishCount-1, the same tags getFish looks up.
  for (int i = 0; i < fishCount; ++i) {
    if (CCNode* fish = getChildByTag(i)) fish->removeFromParentAndCleanup(true);
  }
  // Loops rather than removing once, so that every node tagged as the resting fish goes, however
  // many there are.
  while (CCNode* cooling = getChildByTag(kCoolingFishTag)) {
    cooling->removeFromParentAndCleanup(true);
  }
  // The container holds the cast bait, so removing it also drops any bait left on the water.
  if (fishContainer != nullptr) {
    fishContainer->removeFromParentAndCleanup(true);
    fishContainer = nullptr;
  }
}

void TKIsoFishpond::initSkin() {
  // A second build replaces the first look rather than adding to it.
  clearLook();
  // A fresh container each build; it is added above the fish (z 1 against 0), so the bait draws
  // over them.
  fishContainer = CCNode::create();
  TKFishpond* pond = getModel();
  // A locked pond gets no fish at all; an open pond shows either the lone resting fish or the full
  // stock.
  if (pond != nullptr && !pond->getIslock()) {
    if (pond->isProducing()) {
      if (TKFishNode* cooling = TKFishNode::create()) {
        cooling->setState("Swimming", kCoolingLapsState, true, nullptr);
        // The resting fish sits 70 points below the footprint's middle, in the view's own
        // coordinates.
        cooling->setPosition(getCenterPt() + CCPoint(0, -kCoolingDrop));
        addChild(cooling, 0, kCoolingFishTag);
      }
    } else {
      initFish();
    }
  }
  addChild(fishContainer, 1);
  // The view is placed at the model's grid cell each build, so a rebuild after a move also
  // repositions it.
  if (m_model != nullptr) setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  TKIsoEntity::initSkin();
}

void TKIsoFishpond::initFish() {
  TKFishpond* pond = getModel();
  TKBuildingDefault* row = pond != nullptr ? pond->buildingRow : nullptr;
  // No species list means no fish, and this also avoids taking the modulo by zero below.
  if (row == nullptr || row->input_idVec.empty()) return;
  const int n = static_cast<int>(row->input_idVec.size());
  for (int i = 0; i < fishCount; ++i) {
    TKIsoFish* fish = TKIsoFish::create();
    if (fish == nullptr) continue;
    // Each fish draws its species independently, so duplicates are possible; the ids are stored as
    // strings and converted here.
    fish->initData(CommUtil::toInt(row->input_idVec[TKFishController::random() % n]));
    fish->initSkin();
    fish->setFishpond(this);
    // The position is set before addChild, so a fish never shows at the origin first.
    fish->setPosition(getRandPosInEllipse());
    addChild(fish, 0, i);
    fish->noBaitFishMove();
  }
}

// Returns a point relative to the view. With integer halves, a 5-wide footprint uses x+2, and
// subtracting the origin's screen point removes the view's own placement.
CCPoint TKIsoFishpond::getCenterPt() {
  if (m_model == nullptr) return CCPoint(0, 0);
  const int x = m_model->isoX;
  const int y = m_model->isoY;
  return TKMap::gridToOpengl(x + getWidth() / 2, y + getHeight() / 2) - TKMap::gridToOpengl(x, y);
}

// The water's middle lies straight below the view's origin. For a height of 4: y = -(32 * 4 *
// 0.49999997), just above -64.
CCPoint TKIsoFishpond::getWaterCentre() {
  return CCPoint(0, -(kTileWidth * static_cast<float>(getHeight()) * kHalfBelow));
}

// The reach is widest along the horizontal and 40% shorter along the vertical. For a width of 4:
// 32 * 4 * 0.866 ≈ 110.9 at theta 0, and about 66.5 at theta π/2.
float TKIsoFishpond::getWaterReach(float theta) {
  return kTileWidth * static_cast<float>(getWidth()) * kSqrt3Half *
         (1.0f - 0.4f * std::fabs(std::sin(theta)));
}

// Picks a uniform angle, then a radius that is uniform along the reach rather than over the area,
// so the points gather more densely near the middle.
CCPoint TKIsoFishpond::getRandPosInEllipse() {
  const float u1 = TKFishController::uniform();
  const float u2 = TKFishController::uniform();
  const float theta = 2.0f * static_cast<float>(M_PI) * u1;
  const float r = u2 * getWaterReach(theta);
  return getWaterCentre() + CCPoint(r * std::cos(theta), r * std::sin(theta));
}

// Tags outside 0..fishCount-1 give null; this covers chosenFish's -1 once fishing has ended.
TKIsoFish* TKIsoFishpond::getFish(int tag) {
  if (tag < 0 || tag >= fishCount) return nullptr;
  return dynamic_cast<TKIsoFish*>(getChildByTag(tag));
}

// -- taps, tools, cool-down ------------------------------------------------------

void TKIsoFishpond::onClick() {
  // Visitors to another farm get no response from a tap.
  if (!onOwnFarm()) return;
  TKFishpond* locked = getModel();
  if (locked != nullptr && locked->getIslock()) {
    askToUnlock();
    return;
  }
  // The short scrolling hint appears on every tap of an unlocked pond, whether or not the menu
  // follows.
  TKShowScrollingText::create(TKLocalization::sharedLocalization()->getRawText("diaoyuinfo1"),
                              CCPoint(0, 0), 3.0f, engine2d::ccc3(0, 0, 0), 32.0f);
  // An open pond offers its bait (or the speed-up of its rest) in the tap
  // menu.
  TKFishpond* pond = getModel();
  if (pond != nullptr && !pond->getIslock() && m_model->buildingRow != nullptr) {
    ClickTips::shared()->show(this, m_model->itemId);
  }
}

// Returns a pair of arrays, usable and locked, each filled with (item id string, tool kind) pairs.
CCArray* TKIsoFishpond::currentActionTools() {
  CCArray* usable = CCArray::create();
  CCArray* locked = CCArray::create();
  // A bait row counts only when its map_item_id matches this pond's building id; 0 stands in when
  // there is no model.
  const int pondId = m_model != nullptr ? TKModelRows::idOf(m_model->buildingRow) : 0;
  TKPlayer* me = player();
  const int level = me != nullptr ? me->level : 0;
  std::vector<int> usableIds;
  for (int id : {kBaitItem}) {
    TKItemDefault* row = TKModelRows::item(id);
    if (row == nullptr || row->map_item_id != pondId) continue;
    // Items at or below the player's level are usable; otherwise an item is listed as locked only
    // when it unlocks within 5 levels. At level 10, an unlock level of 14 is listed and 16 is not.
    if (level >= row->unlock_level) {
      usableIds.push_back(id);
    } else if (row->unlock_level <= level + 5 && locked->count() == 0) {
      locked->addObject(CCString::create(std::to_string(id)));
      locked->addObject(CCInteger::create(kBaitTool));
    }
  }
  std::sort(usableIds.begin(), usableIds.end());
  for (int id : usableIds) {
    usable->addObject(CCString::create(std::to_string(id)));
    usable->addObject(CCInteger::create(kBaitTool));
  }
  return CCArray::create(usable, locked, nullptr);
}

int TKIsoFishpond::getLeftTime() {
  TKFishpond* pond = getModel();
  return pond != nullptr ? pond->getProductTimeLeft() : 0;
}

int TKIsoFishpond::getTotalTime() {
  return m_model != nullptr ? TKModelRows::cdTimeOf(m_model->buildingRow) : 0;
}

CCObject* TKIsoFishpond::getCurProduct() {
  return m_model != nullptr ? m_model->buildingRow : nullptr;
}

// The whole rest is removed at once: moving the start back by the full cool-down time ends it. The
// price is spent locally before the server confirms.
void TKIsoFishpond::speedUpProducing(int cash) {
  TKFishpond* pond = getModel();
  if (pond == nullptr || pond->getIslock()) return;
  // Both the old and the new start are kept, so a refusal can restore the rest only if nothing
  // else has moved the start since.
  const int before = pond->plantTime;
  pond->plantTime -= getTotalTime();
  const int sped = pond->plantTime;
  if (player() != nullptr) player()->updateCashAndCoin(cash, 0);
  // The cash cost goes through the shared input path as an "id:amount" entry, with the base
  // class's buildInputBack as its callback.
  BuildingUtil::buildingInput(
      this, CCArray::create(CCString::create("100020:" + std::to_string(cash)), nullptr),
      engine2d::CCCallFuncND::create(this, callfuncND_selector(TKIsoEntity::buildInputBack),
                                     nullptr));
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("FishCmd");
  command->add("action", "calmDown");
  command->add("tid", TKModelRows::idOf(pond->buildingRow));
  command->add("cost_p", cash);
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  // The lambdas capture `this`; undo->keep(this) is what ties the pond's lifetime to the pending
  // command.
  undo->onRefused = [this, before, sped, cash](TKNetResult*) {
    undoCalmDown(before, sped, cash);
  };
  undo->onReply = [this, cash](TKNetResult* result) { onCalmDownReply(cash, result); };
  undo->attachTo(command);
  command->doSend();
}

// Spending and refunding both go through updateCashAndCoin, with the spent amount positive. If the
// server charges 12 where 10 was spent, another 2 is taken; if it charges 8, 2 is returned.
void TKIsoFishpond::onCalmDownReply(int cash, CCObject* result) {
  // The price the server charged and the pond's new start are the true ones.
  CCDictionary* data = resultData(result);
  // A missing price falls back to the local one, and a negative price is clamped to 0.
  const int price = std::max(0, intOf(data, "cost_p", cash));
  if (price != cash && player() != nullptr) player()->updateCashAndCoin(price - cash, 0);
  auto* ponds = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("fishpond")) : nullptr;
  if (ponds != nullptr && onOwnFarm()) TKFishController::shared()->setFishpondText(ponds);
}

void TKIsoFishpond::undoCalmDown(int before, int sped, int cash) {
  // Gives back exactly what speedUpProducing took.
  if (cash != 0 && player() != nullptr) player()->updateCashAndCoin(-cash, 0);
  // The pond rests again unless another command changed its start since.
  TKFishpond* pond = getModel();
  if (pond != nullptr && pond->plantTime == sped) pond->plantTime = before;
}

// Called every game tick. It does nothing during a cast or hook, so the fishing fish are never
// replaced mid-catch.
void TKIsoFishpond::onGameTick() {
  TKFishpond* pond = getModel();
  if (pond == nullptr || pond->getIslock() || baitCast || hook || updating) return;
  // The resting fish shows until the model stops producing; then initSkin swaps in a new stock.
  if (getChildByTag(kCoolingFishTag) != nullptr && !pond->isProducing()) initSkin();
}

void TKIsoFishpond::askToUnlock() {
  TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr;
  TKPlayer* me = player();
  // unlockPending stops a second question or command while one is open or in flight. Cancel,
  // close, refusal and reply each clear it.
  if (row == nullptr || me == nullptr || unlockPending) return;
  // A true result from the level check ends the tap here, before coins are checked.
  if (levelCheck_function(row->unlock_level,
                          TKLocalization::sharedLocalization()->getRawText("levelInfo_fishpond"))) {
    return;
  }
  // A negative coin cost counts as free.
  const int price = std::max(0, row->coin_cost);
  if (me->coin < price) {
    TKRechargeLayer::showLackCoin(price - me->coin);
    return;
  }
  // Set only once every check has passed, so an early return never leaves the flag stuck.
  unlockPending = true;
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  confirm->setInfo(TKLocalization::sharedLocalization()->getTextEx(
      "fishpondUnlockConfirm", std::to_string(price).c_str()));
  confirm->setOkTextStr(TKLocalization::sharedLocalization()->getRawText("ok"));
  confirm->setCancelTextStr(TKLocalization::sharedLocalization()->getRawText("cancel"));
  confirm->setType(TKConfirmLayer::NORMAL);
  // Cancel and close share one handler, so dismissing the question by either way frees the pond
  // for another try.
  confirm->setOkFunction(CCCallFunc::create(this, callfunc_selector(TKIsoFishpond::sendUnlock)));
  confirm->setCancelFunction(
      CCCallFunc::create(this, callfunc_selector(TKIsoFishpond::cancelUnlock)));
  confirm->setCloseFunction(
      CCCallFunc::create(this, callfunc_selector(TKIsoFishpond::cancelUnlock)));
  TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
}

// Checks the lock and the purse again, since either may have changed while the question was open.
void TKIsoFishpond::sendUnlock() {
  TKFishpond* pond = getModel();
  TKBuildingDefault* row = pond != nullptr ? pond->buildingRow : nullptr;
  TKPlayer* me = player();
  if (row == nullptr || me == nullptr || !pond->getIslock()) {
    unlockPending = false;
    return;
  }
  const int price = std::max(0, row->coin_cost);
  if (me->coin < price) {
    unlockPending = false;
    TKRechargeLayer::showLackCoin(price - me->coin);
    return;
  }
  // The coins are spent before sending; the refusal handler below returns exactly `price`.
  me->updateCashAndCoin(0, price);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("FishCmd");
  command->add("action", "unlock");
  command->add("tid", pond->itemId);
  // A refusal gives the coins back and is told by the short notice alone.
  command->setUndoesRefusal(true);
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  // Runs when the server refuses: the coins taken above are returned and the flag is cleared.
  undo->onRefused = [this, price](TKNetResult*) {
    if (TKPlayer* payer = player()) payer->updateCashAndCoin(0, -price);
    unlockPending = false;
  };
  undo->onReply = [this](TKNetResult* result) {
    unlockPending = false;
    CCDictionary* data = resultData(result);
    // The server's purse after the opening is the true one.
    auto* coins = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("coin")) : nullptr;
    TKPlayer* payer = player();
    if (coins != nullptr && payer != nullptr) {
      // Aligns the local purse with the server's: a local 90 against the server's 80 spends
      // another 10.
      payer->updateCashAndCoin(0, payer->coin - CommUtil::toInt(coins->getCString()));
    }
    unlockFishPond();
    auto* ponds = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("fishpond")) : nullptr;
    if (ponds != nullptr && onOwnFarm()) TKFishController::shared()->setFishpondText(ponds);
  };
  undo->attachTo(command);
  command->doSend();
}

// Applied once the server accepts the unlock.
void TKIsoFishpond::unlockFishPond() {
  TKFishpond* pond = getModel();
  if (pond == nullptr) return;
  pond->setIslock(false);
  // A start one full cool-down in the past means the pond begins with no rest left. For a
  // cool-down of 3600, the start is now minus 3600.
  pond->plantTime = CommUtil::getCurrentTime() - getTotalTime();
  // Only the farm's owner records the pond with the fish controller.
  if (onOwnFarm()) TKFishController::shared()->noteOwnPond(pond->itemId, pond->plantTime);
  // Rebuilds the look, which now stocks fish because the pond is no longer locked.
  initSkin();
}

// Both catch flags reset per catch. The returned start is what onCatchRefused later restores if
// the server turns the catch down.
int TKIsoFishpond::noteCatchSent() {
  TKFishpond* pond = getModel();
  catchSwitched = false;
  catchRefused = false;
  return pond != nullptr ? pond->plantTime : 0;
}

// This switch and the server's answer can arrive in either order. If the refusal comes first, the
// start it restored is kept; if it comes later, onCatchRefused rebuilds the look itself.
void TKIsoFishpond::switchScence() {
  TKFishpond* pond = getModel();
  if (pond == nullptr) return;
  // A catch the server refused already starts no cool-down: the pond is
  // stocked again.
  if (!catchRefused) pond->plantTime = CommUtil::getCurrentTime();
  catchSwitched = true;
  catchRefused = false;
  // Keeps the pond alive while its fish are removed and the look is rebuilt.
  retain();
  // The fish are removed explicitly before initSkin, which also clears them.
  for (int i = 0; i < fishCount; ++i) {
    if (CCNode* fish = getChildByTag(i)) fish->removeFromParentAndCleanup(true);
  }
  initSkin();
  release();
}

// Sets package counts to the server's absolute values through deltas: holding 5 baits when the
// server says 3 applies -2.
void TKIsoFishpond::onCatchAnswered(CCObject* result) {
  CCDictionary* data = resultData(result);
  TKGameSession* game = session();
  // An id of 0 or less or a count of -1 (the field's default) skips the update, so a partial reply
  // touches only what it names.
  auto setCount = [game](int id, int count) {
    if (game == nullptr || id <= 0 || count < 0) return;
    game->updatePackageItemCountById(id, count - game->getItemCountInPackageById(id));
  };
  setCount(intOf(data, "bid", 0), intOf(data, "baitCount", -1));
  setCount(intOf(data, "fid", 0), intOf(data, "count", -1));
  auto* ponds = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("fishpond")) : nullptr;
  if (ponds != nullptr && onOwnFarm()) {
    TKFishController::shared()->setFishpondText(ponds);
    TKFishpond* pond = getModel();
    // Each parsed entry pairs a pond's item id with its start; only this pond's entry is applied.
    for (const auto& entry : TKFishController::parseFishpond(ponds->getCString())) {
      if (pond != nullptr && entry.first == pond->itemId) pond->plantTime = entry.second;
    }
  }
}

// Restores the start saved by noteCatchSent.
void TKIsoFishpond::onCatchRefused(int plantTime) {
  // No catch: the pond does not rest and is stocked again.
  TKFishpond* pond = getModel();
  if (pond == nullptr) return;
  pond->plantTime = plantTime;
  // catchSwitched starts true, so a refusal with no switch pending redraws at once, and only once
  // the look has been built.
  if (!catchSwitched) {
    catchRefused = true;  // the caught fish is still on show
  } else if (isSkinInitialized()) {
    initSkin();
  }
}

// -- fishing ---------------------------------------------------------------------

CCNode* TKIsoFishpond::getFishRod() {
  // The returned node is new each call; its caller adds it to the cursor container.
  CCNode* rod = CCNode::create();
  CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet("fishRode1.png");
  if (sprite != nullptr) {
    const engine2d::CCSize size = sprite->getContentSize();
    sprite->setAnchorPoint(CCPoint(0, 0.5f));
    // The anchor and offset put the rod's right end at the node's origin, which is where the line
    // is drawn from.
    sprite->setPosition(CCPoint(-size.width, size.height / 2));
    rod->addChild(sprite, 0, kRodSpriteTag);
  }
  return rod;
}

// Runs only while the bait tool moves over the pond; from this point the tool is the rod, aimed at
// this pond.
void TKIsoFishpond::onFingerOver() {
  CursorController* cursor = CursorController::shared();
  auto* bait = dynamic_cast<GameTool*>(cursor->getCurrentTool());
  if (bait == nullptr || bait->kind != kBaitTool) return;
  // Kept for later readers through getBaitId; a bait with no item gives 0.
  baitId = bait->item != nullptr ? TKModelRows::idOf(bait->item) : 0;

  GameTool* rodTool = GameTool::create();
  rodTool->kind = kRodTool;
  rodTool->item = bait->item;
  rodTool->target = this;
  CCNode* rod = getFishRod();
  CCNode* container = UIUtil::getContainerByTag(kCursorContainer);
  if (container != nullptr) {
    // Any rod left from an earlier cast is removed, so the container never holds two rods.
    if (CCNode* old = container->getChildByTag(kRodNodeTag)) {
      old->removeFromParentAndCleanup(true);
    }
    container->addChild(rod, 0, kRodNodeTag);
    if (CursorController::getCurrentCursor() != nullptr) {
      rod->setPosition(CursorController::getCurrentCursor()->getPosition());
    }
  }
  rod->retain();  // the cursor controller's reference
  // The rod node becomes the cursor, so it follows the finger and update reads its position each
  // frame.
  cursor->setMinCursor(rod);
  cursor->setCurrentTool(rodTool);
  // Set before the fish scatter, so getFishBait and update already see the cast.
  baitCast = true;

  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  const CCPoint touch = stage != nullptr ? stage->getLastTouchPos() : CCPoint(0, 0);
  // The bait falls from 100 points above the touch, in pond coordinates.
  const CCPoint t = convertToNodeSpace(touch);
  // Rebuilt here if no look exists yet; otherwise the bait would have no parent.
  if (fishContainer == nullptr) {
    fishContainer = CCNode::create();
    addChild(fishContainer, 1);
  }
  if (CCNode* old = fishContainer->getChildByTag(kBaitTag)) old->removeFromParentAndCleanup(true);
  CCNode* baitSprite = TKTextureController::shared()->createSpriteTryFromSheet("taviad.png");
  if (baitSprite == nullptr) baitSprite = CCNode::create();
  baitSprite->setPosition(t + CCPoint(0, 100));
  fishContainer->addChild(baitSprite, 0, kBaitTag);
  // The fish flee as the bait drops, before one is sent after it.
  allFishEscape();
  // Falls for 0.5 s to the touch, arcs over 1 s through (-50, +80) to land 100 left of the touch
  // while turning once, waits 0.5 s, then calls the first fish over: 2 s in all.
  baitSprite->runAction(CCSequence::create(
      CCEaseSineIn::create(CCMoveTo::create(0.5f, t)),
      CCSpawn::create(
          CCSequence::create(CCEaseSineOut::create(CCMoveTo::create(0.5f, t + CCPoint(-50, 80))),
                             CCEaseSineIn::create(CCMoveTo::create(0.5f, t + CCPoint(-100, 0))),
                             nullptr),
          CCRotateBy::create(1.0f, -360.0f), nullptr),
      CCDelayTime::create(0.5f),
      CCCallFunc::create(this, callfunc_selector(TKIsoFishpond::fishBaitActCB)), nullptr));
}

void TKIsoFishpond::allFishEscape() {
  for (int i = 0; i < fishCount; ++i) {
    if (TKIsoFish* fish = getFish(i)) fish->fishMoveEscape();
  }
}

// Undoes the escape after a cast ends without a catch: full opacity, visible, swimming freely
// again.
void TKIsoFishpond::fishShowAll() {
  for (int i = 0; i < fishCount; ++i) {
    if (TKIsoFish* fish = getFish(i)) {
      fish->setOpacity(255);
      fish->setVisible(true);
      fish->noBaitFishMove();
    }
  }
}

void TKIsoFishpond::fishBaitActCB() {
  // The update is scheduled once per cast, and updating records it so the teardown can unschedule
  // it.
  if (!updating) {
    scheduleUpdate();
    updating = true;
  }
  oneFishFindBait();
}

void TKIsoFishpond::oneFishFindBait() {
  // Picks one of the three tags; update then moves this fish towards the bait every frame.
  chosenFish = TKFishController::random() % fishCount;
  // A resting or locked pond has no fish: the bait waits in vain.
  TKIsoFish* fish = getFish(chosenFish);
  if (fish == nullptr) return;
  fish->setHasWaitOneSec(false);
  fish->hasBaitFishMove();
}

// The end of the line: while hooked the fish itself is pulled, otherwise the floating bait.
CCNode* TKIsoFishpond::getFishBait() {
  if (hook) return getFish(chosenFish);
  if (baitCast && fishContainer != nullptr) return fishContainer->getChildByTag(kBaitTag);
  return nullptr;
}

CCPoint TKIsoFishpond::getBaitPosition() {
  CCNode* bait = fishContainer != nullptr ? fishContainer->getChildByTag(kBaitTag) : nullptr;
  return bait != nullptr ? bait->getPosition() : CCPoint(0, 0);
}

// Keeps the line's end inside the water. For a width of 4 at theta 0 the reach is about 110.9, so
// an end 150 out is pulled back to 110.9 along the same angle.
void TKIsoFishpond::adjustFishPosition() {
  CCNode* end = getFishBait();
  if (end == nullptr) return;
  const CCPoint o = getWaterCentre();
  const CCPoint e = end->getPosition();
  const float theta = std::atan2(e.y - o.y, e.x - o.x);
  const float reach = getWaterReach(theta);
  if (engine2d::ccpDistance(e, o) > reach) {
    end->setPosition(o + CCPoint(reach * std::cos(theta), reach * std::sin(theta)));
  }
}

CCNode* TKIsoFishpond::rodSprite() {
  CCNode* container = UIUtil::getContainerByTag(kCursorContainer);
  CCNode* rod = container != nullptr ? container->getChildByTag(kRodNodeTag) : nullptr;
  return rod != nullptr ? rod->getChildByTag(kRodSpriteTag) : nullptr;
}

// Expects a node that is not null; a node without a parent has its position taken as world space.
CCPoint TKIsoFishpond::toPond(CCNode* node) {
  CCNode* parent = node->getParent();
  const CCPoint world =
      parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
  return convertToNodeSpace(world);
}

// The line and ring logic run only while the rod sprite exists; the fish approach below runs as
// long as a bait lies on the water.
void TKIsoFishpond::update(float dt) {
  CCNode* rod = rodSprite();
  if ((baitCast || hook) && rod != nullptr) {
    CCNode* end = getFishBait();
    if (end == nullptr) return;
    const CCPoint t = end->getPosition();
    const CCPoint r = toPond(rod);
    const float d = engine2d::ccpDistance(r, t);
    // Within 100 points the end rests; beyond that it moves towards the rod each frame by 1.5
    // times the distance per second. At d 200 and 60 frames a second that is 5 points a frame.
    if (d > kPullLength) {
      const CCPoint goal = t + (r - t) * 0.7f;
      // The goal equals the end's spot only when the rod and the end coincide.
      if (!(t.x == goal.x && t.y == goal.y)) {
        const float angle = std::atan2(r.y - t.y, r.x - t.x);
        const float step = d * dt * 1.5f;
        end->setPosition(t + CCPoint(step * std::cos(angle), step * std::sin(angle)));
      }
    }
    if (hook) {
      const int draw = TKFishController::random();
      // A hooked fish jerks on draws divisible by 3 when near the rod and by 10 when pulled from
      // further away, jumping up to 30 points on each axis and facing the side it jumped to.
      const bool jerk = d > kPullLength ? draw % 10 == 0 : draw % 3 == 0;
      if (jerk) {
        const float jx = (2.0f * TKFishController::uniform() - 1.0f) * 30.0f;
        const float jy = (2.0f * TKFishController::uniform() - 1.0f) * 30.0f;
        end->setScaleX(jx < 0 ? -1.0f : 1.0f);
        end->setPosition(t + CCPoint(jx, jy));
      }
    }
    // Run after the pull and the jerk, so neither can leave the end outside the water.
    adjustFishPosition();
  }
  if (hook) {
    ringStep(dt);
    // A catch in ringStep runs the teardown, which clears updating; stopping here skips the
    // approach step for a fish that is no longer chosen.
    if (!updating) return;  // caught: fishing has ended
  }
  TKIsoFish* fish = getFish(chosenFish);
  CCNode* bait = fishContainer != nullptr ? fishContainer->getChildByTag(kBaitTag) : nullptr;
  if (fish != nullptr && bait != nullptr) fish->move(dt, bait->getPosition());
}

void TKIsoFishpond::ringStep(float dt) {
  // On the first hooked frame the bait's spot becomes the ring's centre and the bait is taken
  // away, since the fish now holds the line.
  if (!hookPointTaken) {
    CCNode* bait = fishContainer != nullptr ? fishContainer->getChildByTag(kBaitTag) : nullptr;
    if (bait == nullptr) return;
    baitCast = false;
    hookPointTaken = true;
    hookPoint = bait->getPosition();
    bait->removeFromParentAndCleanup(true);
  }
  TKIsoFish* fish = getFish(chosenFish);
  if (fish == nullptr) return;
  // Shrinks 180 points a second, 3 a frame at 60 frames a second; starting from 150, the catch
  // radius 50 is reached in about 34 frames if the fish stays close.
  ringRadius -= kRingShrinkPerSecond * dt;
  const CCPoint f = fish->getPosition();
  const float theta = std::atan2(f.y - hookPoint.y, f.x - hookPoint.x);
  const float dist = engine2d::ccpDistance(hookPoint, f);
  // The same vertical squash as the water's reach. A fish 40 points straight above the hook point,
  // with k 0.6, pushes the ring back out to 66.7.
  const float k = 1.0f - 0.4f * std::fabs(std::sin(theta));
  if (ringRadius * k < dist) ringRadius = dist / k;
  // White while the ring shrinks and red when the fish has pushed it out; previousRingRadius
  // starts at 0, so the first frame is red. Below 60 it turns green.
  ringColour = ringRadius < previousRingRadius ? kRingWhite : kRingRed;
  if (ringRadius < 60.0f) ringColour = kRingGreen;
  if (ringRadius < kRingCatch) {
    // Holds the fish across the die animation and the teardown, either of which may detach it.
    fish->retain();
    fish->fishMoveWaitForDie();
    // Set before the teardown, so that doToolUpAction skips showing the fish again for this catch.
    caught = true;
    doToolUpAction(nullptr);
    fish->release();
    return;
  }
  previousRingRadius = ringRadius;
}

// Draws over the base class's content: the line from the rod's tip to the line's end and, once the
// hook point is set, the faint catch circle of radius 50 and the coloured ring.
void TKIsoFishpond::draw() {
  TKIsoEntity::draw();
  CCNode* rod = rodSprite();
  if (!(baitCast || hook) || rod == nullptr) return;
  CCNode* end = getFishBait();
  if (end == nullptr) return;
  glLineWidth(1.0f);
  engine2d::ccDrawLine(toPond(rod), end->getPosition());
  if (!hook || !hookPointTaken) return;
  engine2d::ccDrawColor4B(255, 255, 255, 125);
  engine2d::ccDrawCircle(hookPoint, kRingCatch, 0, 50, false, 1.0f, 0.6f);
  switch (ringColour) {
    case kRingWhite:
      engine2d::ccDrawColor4B(255, 255, 255, 255);
      break;
    case kRingGreen:
      engine2d::ccDrawColor4B(0, 255, 0, 255);
      break;
    default:
      engine2d::ccDrawColor4B(255, 0, 0, 255);
      break;
  }
  // The ring is thick; the width is set back to 1 so later GL drawing is unaffected.
  glLineWidth(5.0f);
  engine2d::ccDrawCircle(hookPoint, ringRadius, 0, 70, false, 1.0f, 0.6f);
  glLineWidth(1.0f);
}

// Ends any cast: the update, the bait, the rod cursor and the rod tool, then resets the ring and
// hook state to their starting values.
void TKIsoFishpond::doToolUpAction(CCNode*) {
  baitCast = false;
  if (updating) {
    unscheduleUpdate();
    updating = false;
  }
  if (fishContainer != nullptr) {
    if (CCNode* bait = fishContainer->getChildByTag(kBaitTag))
      bait->removeFromParentAndCleanup(true);
  }
  if (CCNode* container = UIUtil::getContainerByTag(kCursorContainer)) {
    if (CCNode* rod = container->getChildByTag(kRodNodeTag)) {
      CursorController* cursor = CursorController::shared();
      // The cursor is cleared only when it is still this rod, so a cursor set elsewhere stays.
      if (CursorController::getCurrentCursor() == rod) cursor->setMinCursor(nullptr);
      rod->removeFromParentAndCleanup(true);
    }
  }
  // The rod is no longer the tool: lifting the finger later ends nothing.
  CursorController* cursor = CursorController::shared();
  auto* tool = dynamic_cast<GameTool*>(cursor->getCurrentTool());
  if (tool != nullptr && tool->kind == kRodTool && tool->target == this) {
    cursor->setCurrentTool(nullptr);
  }
  hook = false;
  // These resets make the next cast start with a fresh ring and no chosen fish.
  ringRadius = kRingStart;
  previousRingRadius = 0.0f;
  ringColour = kRingRed;
  hookPointTaken = false;
  hookPoint = CCPoint(0, 0);
  chosenFish = -1;
  baitId = 0;
  // Shows the remaining fish again only when no fish was caught; the catch path leaves its fish to
  // the die animation.
  if (!caught) fishShowAll();
  caught = false;
}

}  // namespace TillKeep
