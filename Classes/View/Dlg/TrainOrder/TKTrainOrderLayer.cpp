/*
 * Implements the train station's order dialog. It shows one box per train order, the reward for
 * the selected box, and the buttons to load a box, ask friends for help, and send off or give up
 * the train. A single shared instance is created by shared() and destroyed through purgePopup.
 * Each onActive rebuilds the box sprites from the session's order list, joins the tick queue, and
 * subscribes once to kStationNote; that note refreshes the boxes after loads and refused help
 * requests. The departure commands end in nextOrdercallBack, giveUpSuccess or departureRefused.
 * These write the next train's orders, reward and start time into the session, and fly the paid
 * rewards to the station.
 */
#include "View/Dlg/TrainOrder/TKTrainOrderLayer.h"

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Controller/TKTrainManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"
#include "View/Dlg/TrainScore/TrainScoreUI.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Widget/TKTrainNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The tick queue key. It is added in onActive and removed by onClosedClick, close and the
// destructor.
const char* const kTick = "OrderTrain";
const char* const kStationNote = "TrainStation";
const int kTrainOrderType = 4;
const int kMerchantTrainEvent = 820003;
enum { kTrainFull = 1, kTrainBack = 2, kTrainLeave = 3 };

// Box places, row-major, four to a row.
const float kBoxX[4] = {165, 280, 395, 510};
// Box positions for index i are x = kBoxX[i % 4] and y = kBoxY[i / 4]. For example, box 5 is in
// column 1 and row 1, at (280, 346).
const float kBoxY[3] = {482, 346, 210};

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKGameVip* vip() {
  TKGameSession* s = session();
  return s != nullptr ? s->vip : nullptr;
}
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKTrainOrderUtil* cargo() { return TKTrainOrderUtil::shared(); }

CCArray* boxes() {
  TKGameSession* s = session();
  return s != nullptr ? s->getTrainOrderlist() : nullptr;
}

TKUserOrder* boxAt(int index) {
  CCArray* list = boxes();
  // Returns null for indexes outside the list, and for entries that are not TKUserOrder.
  if (list == nullptr || index < 0 || index >= static_cast<int>(list->count())) return nullptr;
  return dynamic_cast<TKUserOrder*>(list->objectAtIndex(index));
}

std::string valueOf(CCDictionary* dict, const char* key) {
  auto* value = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  // A missing key, or a value that is not a CCString, reads as "0". Labels then show 0, and atoi
  // gives 0.
  return value != nullptr ? value->getCString() : "0";
}

void setLabel(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) label->setString(value.c_str());
}

void setFrame(CCSprite* sprite, const std::string& name) {
  if (sprite == nullptr) return;
  if (CCSpriteFrame* frame =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(name.c_str())) {
    sprite->setDisplayFrame(frame);
  }
}

TKItemDefault* itemRow(const std::string& id) {
  // Looks up the item's row by the numeric id. A non-numeric id becomes 0 through atoi.
  return dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(atoi(id.c_str())));
}

// Data of a reply: the "data" entry of the command's answer.
CCDictionary* replyData(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* item = reply != nullptr ? reply->getResultData() : nullptr;
  return item != nullptr ? dynamic_cast<CCDictionary*>(item->objectForKey("data")) : nullptr;
}

}  // namespace

TKTrainOrderLayer* TKTrainOrderLayer::s_shared = nullptr;

TKTrainOrderLayer* TKTrainOrderLayer::shared() {
  if (s_shared == nullptr) {
    // The shared instance owns the reference from new. Only purgePopup releases it, and the
    // destructor clears the pointer if it is still this instance.
    s_shared = new TKTrainOrderLayer();
    s_shared->init();
  }
  return s_shared;
}

// Reports whether the shared instance exists without creating it, unlike shared().
bool TKTrainOrderLayer::exists() { return s_shared != nullptr; }

TKTrainOrderLayer::TKTrainOrderLayer() {
  setCCBFileName("trainOrderUI.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKTrainOrderLayer");
  // The box list is retained for the life of the layer and released in the destructor.
  m_boxCells = CCArray::create();
  m_boxCells->retain();
}

TKTrainOrderLayer::~TKTrainOrderLayer() {
  if (s_shared == this) s_shared = nullptr;
  TKGameController::shared()->removeGameTickQueue(kTick);
  NotifyUtil::shared()->removeAllObservers(this);
  CC_SAFE_RELEASE(m_closeBtn);
  CC_SAFE_RELEASE(m_okBtn);
  CC_SAFE_RELEASE(m_askHelpBtn);
  CC_SAFE_RELEASE(m_finishAllBtn);
  CC_SAFE_RELEASE(m_titleTF);
  CC_SAFE_RELEASE(m_timeTipTF);
  CC_SAFE_RELEASE(m_leftTimeTF);
  CC_SAFE_RELEASE(m_itemNumTF);
  CC_SAFE_RELEASE(m_coinNumTF);
  CC_SAFE_RELEASE(m_expNumTF);
  CC_SAFE_RELEASE(m_finishAllTF);
  CC_SAFE_RELEASE(m_totalExpTF);
  CC_SAFE_RELEASE(m_ticketNum);
  CC_SAFE_RELEASE(m_trainScoreTxt);
  CC_SAFE_RELEASE(m_expImg);
  CC_SAFE_RELEASE(m_ticketImg);
  CC_SAFE_RELEASE(m_imgIcon);
  CC_SAFE_RELEASE(m_singleLayer);
  CC_SAFE_RELEASE(m_allLayer);
  CC_SAFE_RELEASE(m_boxCells);
}

bool TKTrainOrderLayer::init() { return true; }

void TKTrainOrderLayer::purgePopup() {
  // Calls for any instance other than the shared one are ignored, so the shared reference is
  // released at most once.
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

void TKTrainOrderLayer::initData(TKIsoEntity* station, TKIsoTrain* train) {
  m_station = dynamic_cast<TKIsoUnmoveable*>(station);
  m_train = train;
  // The cargo rules are told the station, so loads made from this dialog act on it.
  cargo()->setbuilding(m_station);
}

void TKTrainOrderLayer::initialize() {
  TKGameVip* card = vip();
  // The VIP badge is added to the help button only for an active VIP card.
  if (m_askHelpBtn != nullptr && card != nullptr && card->isVip()) {
    CCSprite* badge = TKTextureController::shared()->createSpriteTryFromSheet("isvip.png");
    const CCSize size = m_askHelpBtn->getContentSize();
    badge->setPosition(CCPoint(size.width - 269, size.height / 1.7f));
    m_askHelpBtn->addChild(badge);
  }
}

// -- layout ----------------------------------------------------------------------------

bool TKTrainOrderLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // Each ccb member name binds one retained member, and the destructor releases all of them.
  // Unknown names return false.
  if (name == "closeBtn")
    bindRetainedMember(m_closeBtn, node);
  else if (name == "okBtn")
    bindRetainedMember(m_okBtn, node);
  else if (name == "askHelpBtn")
    bindRetainedMember(m_askHelpBtn, node);
  else if (name == "finishAllBtn")
    bindRetainedMember(m_finishAllBtn, node);
  else if (name == "titleTF")
    bindRetainedMember(m_titleTF, node);
  else if (name == "timeTipTF")
    bindRetainedMember(m_timeTipTF, node);
  else if (name == "leftTimeTF")
    bindRetainedMember(m_leftTimeTF, node);
  else if (name == "itemNumTF")
    bindRetainedMember(m_itemNumTF, node);
  else if (name == "coinNumTF")
    bindRetainedMember(m_coinNumTF, node);
  else if (name == "expNumTF")
    bindRetainedMember(m_expNumTF, node);
  else if (name == "finishAllTF")
    bindRetainedMember(m_finishAllTF, node);
  else if (name == "totalExpTF")
    bindRetainedMember(m_totalExpTF, node);
  else if (name == "ticketNum")
    bindRetainedMember(m_ticketNum, node);
  else if (name == "trainScoreTxt")
    bindRetainedMember(m_trainScoreTxt, node);
  else if (name == "expImg")
    bindRetainedMember(m_expImg, node);
  else if (name == "ticketImg")
    bindRetainedMember(m_ticketImg, node);
  else if (name == "imgIcon")
    bindRetainedMember(m_imgIcon, node);
  else if (name == "singleLayer")
    bindRetainedMember(m_singleLayer, node);
  else if (name == "allLayer")
    bindRetainedMember(m_allLayer, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler TKTrainOrderLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtnClick") return cccontrol_selector(TKTrainOrderLayer::onClosedClick);
  if (n == "onloadCargoClick") return cccontrol_selector(TKTrainOrderLayer::onloadCargoClick);
  if (n == "onAskHelpClick") return cccontrol_selector(TKTrainOrderLayer::onAskHelpClick);
  if (n == "onFinishAllClick") return cccontrol_selector(TKTrainOrderLayer::onFinishAllClick);
  return nullptr;
}

// -- opening -----------------------------------------------------------------------------

void TKTrainOrderLayer::onActive() {
  // The cells are cleared first, and old box sprites are removed by tags 0 to kMaxBoxes - 1, so
  // reopening the dialog never shows boxes twice.
  m_boxCells->removeAllObjects();
  onGameTick();
  setLabel(m_titleTF, text("LoadCargo"));
  setLabel(m_timeTipTF, text("TrainLeave"));
  setLabel(m_finishAllTF, text("CompleteOrder"));
  setLabel(m_ticketNum, "1");
  if (m_singleLayer != nullptr) m_singleLayer->setVisible(false);
  if (m_expImg != nullptr) {
    setFrame(m_expImg, "star.png");
    CommUtil::disableSprite(m_expImg);
  }
  TKGameSession* s = session();
  if (s != nullptr) {
    setLabel(m_totalExpTF, valueOf(cargo()->parseCargoStr(s->trainOrderReward, 2), "exp"));
  }
  updateFinishBtnState();
  CCNode* root = getDisplyObject();
  for (int i = 0; i < TKTrainOrderUtil::kMaxBoxes; ++i) {
    if (root != nullptr && root->getChildByTag(i) != nullptr) root->removeChildByTag(i, true);
  }
  CCArray* list = boxes();
  const int count = list != nullptr ? static_cast<int>(list->count()) : 0;
  for (int i = 0; i < count && i < TKTrainOrderUtil::kMaxBoxes; ++i) {
    TKUserOrder* order = boxAt(i);
    if (order == nullptr) continue;
    CCNode* box = createOrderCell(order, cargo()->parseCargoStr(order->orderInput, 1), i);
    if (box == nullptr) continue;
    // Boxes loaded by a friend pulse (scale up by 1.1, then by 1/1.1) until the owner taps them
    // and sends the thank-you letter. Visitors see no pulse.
    if (order->helpedUid != 0 && !visiting()) {
      box->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::create(
          CCScaleBy::create(0.9f, 1.1f), CCScaleBy::create(0.9f, 1.0f / 1.1f), nullptr))));
    }
    m_boxCells->addObject(box);
  }
  TKGameController::shared()->addGameTickQueue(kTick, this);
  if (m_allLayer != nullptr) m_allLayer->setVisible(!visiting());
  // The flag keeps repeated openings from subscribing twice. close() clears it when it
  // unsubscribes.
  if (!m_observing) {
    // The cargo rules post this after every answer to a load.
    NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKTrainOrderLayer::onTrainStation),
                                      kStationNote, nullptr);
    m_observing = true;
  }
  // Runs after the cells exist, so a train that is already fully loaded shows the full state at
  // once.
  updateAllLoadStatus();
}

CCNode* TKTrainOrderLayer::createOrderCell(TKUserOrder* order, CCDictionary* cargoDict, int index) {
  const std::string itemId = valueOf(cargoDict, "itemId");
  CCNode* root = getDisplyObject();
  // Returns null when there is no root or the item is unknown. That box gets no cell and cannot be
  // tapped.
  if (root == nullptr || itemRow(itemId) == nullptr) return nullptr;
  CCSprite* box =
      TKTextureController::shared()->createSpriteTryFromSheet(cargo()->getCargoType(order).c_str());
  box->setScale(0.9f);
  // The tag is the order's index in the list. getBox, the touch handler and the animation flags
  // all find the box by it.
  box->setTag(index);
  CCSprite* icon = CommUtil::imageToSprite((itemId + ".png").c_str(), false);
  icon->setScale(0.6f);
  icon->setPosition(CCPoint(50, 69));
  box->addChild(icon, 0, kIconTag);
  CCLabelTTF* count =
      CCLabelTTF::create(valueOf(cargoDict, "needNum").c_str(), "SecOrigBB.ttf", 25);
  UIUtil::standardLabelTTF(count, "SecOrigBB.ttf", ccWHITE);
  count->setPosition(CCPoint(70, 38));
  box->addChild(count, 0, kCountTag);
  box->setPosition(CCPoint(kBoxX[index % 4], kBoxY[index / 4]));
  root->addChild(box, 5);
  // An empty orderOutput marks a loaded box. Its count is hidden; its icon becomes the helper's
  // portrait with a letter if a friend loaded it, and is hidden otherwise.
  if (order->orderOutput.empty()) {
    count->setVisible(false);
    if (order->helpedUid != 0 && !visiting()) {
      setFrame(icon, "DefaultPortrait.png");
      icon->setScale(0.8f);
      CCSprite* letter =
          TKTextureController::shared()->createSpriteTryFromSheet("sendThankLetter.png");
      letter->setPosition(CCPoint(0, 150));
      icon->addChild(letter);
    } else {
      icon->setVisible(false);
    }
  }
  return box;
}

void TKTrainOrderLayer::onGameTick() {
  setLabel(m_leftTimeTF, getReaminingTime());
  TKGameSession* s = session();
  if (s != nullptr) {
    setLabel(m_trainScoreTxt, std::to_string(TKTrainOrderUtil::completionScore(
                                  s->trainOrderStart, CommUtil::getCurrentTime())));
  }
}

std::string TKTrainOrderLayer::getReaminingTime() {
  TKGameSession* s = session();
  const int start = s != nullptr ? s->trainOrderStart : 0;
  // Counts down to trainOrderStart + kLoadingWindow, so the text goes negative once the loading
  // window has passed.
  return CommUtil::getClockTimeString(start + TKTrainOrderUtil::kLoadingWindow -
                                      CommUtil::getCurrentTime());
}

void TKTrainOrderLayer::onTrainStation(CCObject* /*object*/) {
  // Ignores notes while the dialog is not shown, since the observer can outlive a close that did
  // not go through close().
  if (!isRunning()) return;
  updateFinishBtnState();
  updateCargoSurface();
  updateAllLoadStatus();
}

// -- state of the boxes ---------------------------------------------------------------

CCNode* TKTrainOrderLayer::getBox(int index) {
  // Finds a cell by its tag, not by its position in m_boxCells, because boxes without a cell leave
  // gaps in the indexes.
  for (unsigned int i = 0; i < m_boxCells->count(); ++i) {
    auto* box = static_cast<CCNode*>(m_boxCells->objectAtIndex(i));
    if (box->getTag() == index) return box;
  }
  return nullptr;
}

CCPoint TKTrainOrderLayer::getOrderBoxPosition(int index) {
  CCNode* box = getBox(index);
  // Returns (0, 0) when the box has no cell or is not attached to a parent.
  if (box == nullptr || box->getParent() == nullptr) return CCPoint(0, 0);
  return box->getParent()->convertToWorldSpace(box->getPosition());
}

bool TKTrainOrderLayer::hasLoadAllCargo() {
  CCArray* list = boxes();
  const int count = list != nullptr ? static_cast<int>(list->count()) : 0;
  for (int i = 0; i < count; ++i) {
    TKUserOrder* order = boxAt(i);
    // Any box still holding an output is unloaded. An empty list counts as fully loaded.
    if (order != nullptr && !order->orderOutput.empty()) return false;
  }
  return true;
}

bool TKTrainOrderLayer::canGiveUpTrainOrder() {
  CCArray* list = boxes();
  const int count = list != nullptr ? static_cast<int>(list->count()) : 0;
  for (int i = 0; i < count; ++i) {
    TKUserOrder* order = boxAt(i);
    // Giving up is allowed only while no box is loaded and none is marked for help. An empty list
    // also allows it.
    if (order != nullptr && (order->orderOutput.empty() || order->helped == 1)) return false;
  }
  return true;
}

int TKTrainOrderLayer::helpLimit() {
  // The VIP card's train-help function adds its figure while it runs, as
  // the server counts.
  TKGameVip* card = vip();
  return kHelpRequests + (card != nullptr && card->isVip() ? card->getFuncMax(kVipHelpFunction) : 0);
}

int TKTrainOrderLayer::getRemainingHelpTime() {
  int marked = 0;
  CCArray* list = boxes();
  const int count = list != nullptr ? static_cast<int>(list->count()) : 0;
  for (int i = 0; i < count; ++i) {
    TKUserOrder* order = boxAt(i);
    if (order != nullptr && order->helped == 1) ++marked;
  }
  const int left = helpLimit() - marked;
  // The result is floored at 0. For example, a limit of 3 with 4 marked boxes gives 0.
  return left > 0 ? left : 0;
}

void TKTrainOrderLayer::updateFinishBtnState() {
  if (m_finishAllBtn == nullptr) return;
  // The button is enabled when the train can leave (all boxes loaded) or can be given up (nothing
  // loaded or marked).
  if (hasLoadAllCargo() || canGiveUpTrainOrder()) {
    m_finishAllBtn->setEnabled(true);
    updateAllLoadStatus();
  } else {
    m_finishAllBtn->setEnabled(false);
  }
}

void TKTrainOrderLayer::updateCargoSurface() {
  TKUserOrder* order = boxAt(m_selectedBox);
  auto* box = dynamic_cast<CCSprite*>(getBox(m_selectedBox));
  if (order == nullptr || box == nullptr) return;
  // The frame comes from the cargo rules for the order's current state. A loaded box also hides
  // its icon and count.
  setFrame(box, cargo()->getCargoType(order));
  if (order->orderOutput.empty()) {
    if (CCNode* icon = box->getChildByTag(kIconTag)) icon->setVisible(false);
    if (CCNode* count = box->getChildByTag(kCountTag)) count->setVisible(false);
  }
}

void TKTrainOrderLayer::updateAllLoadStatus() {
  CCArray* list = boxes();
  // Does nothing unless there is at least one box and every box is loaded.
  if (list == nullptr || list->count() == 0 || !hasLoadAllCargo()) return;
  if (m_finishAllBtn != nullptr) m_finishAllBtn->setEnabled(true);
  if (m_expImg != nullptr) CommUtil::enableSprite(m_expImg);
  showRewardTicketImage();
  TKIsoTrain* train = TKTrainManager::shared()->gettrain();
  if (train != nullptr && train->getTrainNode() != nullptr) {
    train->getTrainNode()->setState(kTrainFull, false, nullptr);
  }
}

void TKTrainOrderLayer::showRewardTicketImage() {
  TKGameSession* s = session();
  if (s == nullptr || m_ticketImg == nullptr) return;
  CCDictionary* reward = cargo()->parseCargoStr(s->trainOrderReward, 2);
  auto* package = dynamic_cast<CCDictionary*>(reward->objectForKey("packageReward"));
  // A ticket image is chosen only when the package reward holds exactly one id. Ids other than the
  // four listed leave the ccb frame unchanged.
  if (package == nullptr || package->count() != 1) return;
  CCArray* ids = package->allKeys();
  const std::string id = static_cast<CCString*>(ids->objectAtIndex(0))->getCString();
  const char* image = id == "100030"   ? "greenTicket.png"
                      : id == "100026" ? "blueTicket.png"
                      : id == "100027" ? "pinkTicket.png"
                      : id == "100028" ? "goldTicket.png"
                                       : nullptr;
  if (image != nullptr) setFrame(m_ticketImg, image);
}

// -- taps --------------------------------------------------------------------------------

bool TKTrainOrderLayer::ccTouchBegan(CCTouch* touch, CCEvent* /*event*/) {
  for (unsigned int i = 0; i < m_boxCells->count(); ++i) {
    auto* box = static_cast<CCNode*>(m_boxCells->objectAtIndex(i));
    // Only the first box under the touch gets the tap.
    if (CommUtil::isTouchInside(box, touch)) {
      onOrderCellClicked(box->getTag());
      break;
    }
  }
  // Returns true for every touch, so the layer claims touches even outside the boxes.
  return true;
}

void TKTrainOrderLayer::onOrderCellClicked(int index) {
  // The selection is recorded before the loading check, so the load and help buttons act on the
  // tapped box even while it is loading.
  m_selectedBox = index;
  if (cargo()->isLoading(index)) return;
  initSingleCargoOutput(index);
  TKUserOrder* order = boxAt(index);
  // Visitors get no bounce except on boxes the owner marked for help.
  if (visiting() && (order == nullptr || order->helped != 1)) return;
  // A box that is still bouncing is not bounced again; bounceEnded clears its flag.
  if (index >= 0 && index < TKTrainOrderUtil::kMaxBoxes && m_boxAnimating[index] != 1) {
    bounce(getBox(index), index);
  }
}

void TKTrainOrderLayer::bounce(CCNode* node, int flagIndex) {
  if (node == nullptr) return;
  // A flag index of -1 marks the single output image, which uses m_outputImageReady instead of a
  // box flag.
  if (flagIndex >= 0) m_boxAnimating[flagIndex] = 1;
  CCActionInterval* squeeze = CCScaleBy::create(0.1f, 0.8f);
  // The box shrinks to 0.8 over 0.1 seconds, grows back by the reverse action, then calls
  // bounceEnded.
  node->runAction(CCSequence::create(
      squeeze, static_cast<CCActionInterval*>(squeeze->reverse()),
      CCCallFuncN::create(this, callfuncN_selector(TKTrainOrderLayer::bounceEnded)), nullptr));
}

void TKTrainOrderLayer::bounceEnded(CCNode* node) {
  if (node == m_imgIcon) {
    m_outputImageReady = true;
  } else if (node != nullptr && node->getTag() >= 0 &&
             node->getTag() < TKTrainOrderUtil::kMaxBoxes) {
    m_boxAnimating[node->getTag()] = 0;
  }
}

void TKTrainOrderLayer::initSingleCargoOutput(int index) {
  TKUserOrder* order = boxAt(index);
  if (order == nullptr) return;
  // A box is closed to this view when it is loaded, or when a visitor looks at a box the owner did
  // not mark.
  const bool closed = order->orderOutput.empty() || (visiting() && order->helped != 1);
  if (closed) {
    if (order->helpedUid != 0 && !visiting()) {
      // A friend loaded this box: one thank-you letter.
      TKPlayer* me = player();
      TKNetCommand* command = TKNetCommand::create();
      command->setCommand("ThanksLetterCmd");
      command->add("action", "sendLetter");
      command->add("count", me != nullptr ? me->giftCard : 0);
      command->add("dataid", order->dataId);
      command->add("fgameuid", order->helpedUid);
      command->doSend();
      // The helper is cleared after one letter, so tapping again sends nothing more. The pulse
      // stops and the box's scale returns to 0.9.
      order->helpedUid = 0;
      if (CCNode* box = getBox(m_selectedBox)) {
        box->stopAllActions();
        box->setScale(0.9f);
        if (CCNode* icon = box->getChildByTag(kIconTag)) icon->setVisible(false);
      }
    }
    if (m_singleLayer != nullptr) m_singleLayer->setVisible(false);
    return;
  }
  if (m_singleLayer != nullptr) m_singleLayer->setVisible(true);
  CCDictionary* reward = cargo()->parseCargoStr(order->orderOutput, 2);
  CCDictionary* cargoDict = cargo()->parseCargoStr(order->orderInput, 1);
  setLabel(m_coinNumTF, valueOf(reward, "coin"));
  setLabel(m_expNumTF, valueOf(reward, "exp"));
  const std::string itemId = valueOf(cargoDict, "itemId");
  TKGameSession* s = session();
  const int have = s != nullptr ? s->getItemCountInPackageById(itemId) : 0;
  // The label shows package count over need, for example "3/5".
  setLabel(m_itemNumTF, std::to_string(have) + "/" + valueOf(cargoDict, "needNum"));
  if (itemRow(itemId) == nullptr) return;
  if (m_imgIcon != nullptr) {
    setFrame(m_imgIcon, itemId + ".png");
    m_imgIcon->setScale(1.0f);
    // The output image bounces only after its previous bounce has ended.
    if (m_outputImageReady) {
      m_outputImageReady = false;
      bounce(m_imgIcon, -1);
    }
  }
  if (visiting()) {
    if (m_askHelpBtn != nullptr) m_askHelpBtn->setVisible(false);
  } else {
    if (m_askHelpBtn != nullptr) m_askHelpBtn->setVisible(true);
    updateAskHelpBtnTitle(order);
  }
}

void TKTrainOrderLayer::updateAskHelpBtnTitle(TKUserOrder* order) {
  if (m_askHelpBtn == nullptr || order == nullptr) return;
  const int limit = helpLimit();
  const int left = getRemainingHelpTime();
  // The count shown is the number used out of the limit. For example, a limit of 3 with 1 left
  // shows "(2/3)".
  const std::string title = std::string(text("AskForHelp")) + "(" + std::to_string(limit - left) +
                            "/" + std::to_string(limit) + ")";
  // Asking is allowed only for a box not yet marked, and while any requests are left.
  const bool can = order->helped != 1 && left != 0;
  // The count makes the title long: its font fits the button.
  UIUtil::setButtonTitle(m_askHelpBtn, title.c_str(), 0.88f, 0.7f, false, true);
  m_askHelpBtn->setEnabled(can);
}

// -- buttons ------------------------------------------------------------------------------

bool TKTrainOrderLayer::isCargoEnough(const std::string& cargoText) {
  CCDictionary* cargoDict = cargo()->parseCargoStr(cargoText, 1);
  const std::string itemId = valueOf(cargoDict, "itemId");
  const int need = atoi(valueOf(cargoDict, "needNum").c_str());
  TKGameSession* s = session();
  const int have = s != nullptr ? s->getItemCountInPackageById(itemId) : 0;
  if (have >= need) return true;
  CCDictionary* lack = CCDictionary::create();
  // The shortfall is keyed by item id; for example, a need of 5 with 3 in the package gives "2".
  lack->setObject(CCString::create(std::to_string(need - have)), itemId);
  // Its purchase ends in the station's cash load; the answer tells this dialog.
  TKWarnLayer::shared()->show(m_station, lack, true, true);
  return false;
}

void TKTrainOrderLayer::onloadCargoClick(CCObject* /*sender*/, unsigned int /*event*/) {
  TKUserOrder* order = boxAt(m_selectedBox);
  if (order == nullptr || order->orderOutput.empty() || cargo()->isLoading(m_selectedBox)) return;
  if (visiting() && order->helped != 1) return;
  // The cargo rules get the box before the check, so a purchase from the warning acts on this box.
  cargo()->setselectIndex(m_selectedBox);
  if (!isCargoEnough(order->orderInput)) return;
  cargo()->loadCargo(false);
  if (m_singleLayer != nullptr) m_singleLayer->setVisible(false);
  // The finish button stays disabled until the station note after the load answer calls
  // updateFinishBtnState again.
  if (m_finishAllBtn != nullptr) m_finishAllBtn->setEnabled(false);
  updateAllLoadStatus();
  if (auto* box = dynamic_cast<CCSprite*>(getBox(m_selectedBox))) {
    // The box shows a closed label at once, before the server answers the load.
    setFrame(box, visiting() ? "closeLabel_visit.png" : "closeLabel.png");
    if (CCNode* icon = box->getChildByTag(kIconTag)) icon->setVisible(false);
    if (CCNode* count = box->getChildByTag(kCountTag)) count->setVisible(false);
  }
}

void TKTrainOrderLayer::onAskHelpClick(CCObject* /*sender*/, unsigned int /*event*/) {
  TKUserOrder* order = boxAt(m_selectedBox);
  // Requests are refused for visitors, boxes already marked or loaded, and when no requests are
  // left.
  if (order == nullptr || visiting() || order->helped == 1 || order->orderOutput.empty() ||
      getRemainingHelpTime() == 0) {
    return;
  }
  if (m_finishAllBtn != nullptr) m_finishAllBtn->setEnabled(false);
  // The box is marked locally before sending, so the title and surface update at once.
  order->helped = 1;
  updateAskHelpBtnTitle(order);
  updateCargoSurface();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/OrderMark");
  command->add("ordertype", order->orderType);
  command->add("itemindex", order->dataId);
  TKGameVip* card = vip();
  // A VIP use is asked for and counted only when the card's help function is available.
  if (card != nullptr && card->isFuncAvailable(kVipHelpFunction)) {
    command->add("useVipCard", 1);
    card->addFuncUsed(kVipHelpFunction);
  }
  // A refused request is no request: the box is open again.
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(order);
  undo->onRefused = [order](TKNetResult*) {
    order->helped = 0;
    // The note makes onTrainStation redraw the buttons and boxes in their unmarked state.
    NotifyUtil::shared()->postNotification(kStationNote);
  };
  undo->attachTo(command);
  command->doSend();
}

void TKTrainOrderLayer::onClosedClick(CCObject* /*sender*/, unsigned int /*event*/) {
  TKGameController::shared()->removeGameTickQueue(kTick);
  close();
}

void TKTrainOrderLayer::close() {
  TKGameController::shared()->removeGameTickQueue(kTick);
  // Stops observing station notes until the next onActive subscribes again.
  if (m_observing) {
    NotifyUtil::shared()->removeObserver(this, kStationNote);
    m_observing = false;
  }
  GameUIFactory::close();
}

// -- departure ----------------------------------------------------------------------------

void TKTrainOrderLayer::onFinishAllClick(CCObject* /*sender*/, unsigned int /*event*/) {
  // Both states are read before closing. An empty list is both full and give-up-able, and sends
  // the train off.
  const bool giveUp = canGiveUpTrainOrder();
  const bool full = hasLoadAllCargo();
  onClosedClick(nullptr, 0);
  // Giving up asks for confirmation first. A train that is neither full nor give-up-able only
  // closes the dialog.
  if (giveUp && !full) {
    TKConfirmLayer* confirm = TKConfirmLayer::shared();
    confirm->setInfo(text("giveUpTrainOrder"));
    confirm->setOkTextStr(text("ok"));
    confirm->setCancelTextStr(text("cancel"));
    confirm->setType(TKConfirmLayer::NORMAL);
    confirm->setOkFunction(
        CCCallFunc::create(this, callfunc_selector(TKTrainOrderLayer::giveUpTrainOrder)));
    confirm->setCancelFunction(nullptr);
    confirm->setCloseFunction(nullptr);
    TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
  } else if (full) {
    sendOff();
  }
}

void TKTrainOrderLayer::giveUpTrainOrder() {
  // The train is sent away on screen before the server answers; departureRefused brings it back.
  if (m_train != nullptr) m_train->trainLeave(kTrainBack);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/OrderDelete");
  command->add("ordertype", kTrainOrderType);
  command->add("itemindex", 0);
  command->add("order_input", "");
  command->add("ore_order_count", 0);
  command->add("userDelete", 1);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKTrainOrderLayer::giveUpSuccess), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKTrainOrderLayer::departureRefused), nullptr));
  command->doSend();
}

void TKTrainOrderLayer::replaceTrain(CCDictionary* orders, const std::string* reward,
                                     const int* start) {
  TKGameSession* s = session();
  // A null reward or start leaves that session value unchanged. The order list is always replaced
  // while a session exists.
  if (s == nullptr) return;
  s->initTrainOrderList(orders);
  if (reward != nullptr) s->trainOrderReward = *reward;
  if (start != nullptr) s->trainOrderStart = *start;
}

void TKTrainOrderLayer::giveUpSuccess(CCObject* result) {
  CCDictionary* data = replyData(result);
  if (data == nullptr) return;
  auto* orders = dynamic_cast<CCDictionary*>(data->objectForKey("trainOrderlist"));
  // The reward and start are replaced only when the answer holds both; otherwise only the order
  // list changes.
  if (data->objectForKey("trainOrderReward") != nullptr &&
      data->objectForKey("trainOrderStart") != nullptr) {
    const std::string reward = data->valueForKey("trainOrderReward")->getCString();
    const int start = data->valueForKey("trainOrderStart")->intValue();
    replaceTrain(orders, &reward, &start);
  } else {
    replaceTrain(orders, nullptr, nullptr);
  }
}

void TKTrainOrderLayer::sendOff() {
  // Order data counts as missing until an answer arrives. A refusal or an answer without a train
  // sets the flag back.
  cargo()->setorderDataExist(false);
  // The ranking asks the server again next time.
  TrainScoreUI::shared()->setscoreChanged(1);
  if (m_train != nullptr) m_train->trainLeave(kTrainLeave);
  // The reward and the score fly when the server has paid them.
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/OrderGetReward");
  command->add("ordertype", kTrainOrderType);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKTrainOrderLayer::nextOrdercallBack), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKTrainOrderLayer::departureRefused), nullptr));
  command->doSend();
}

void TKTrainOrderLayer::nextOrdercallBack(CCObject* result) {
  TKGameSession* s = session();
  // Runs first, even for an answer with no data.
  if (s != nullptr) s->publicMerchants(kMerchantTrainEvent);
  CCDictionary* data = replyData(result);
  auto* train =
      data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("Train")) : nullptr;
  if (train == nullptr) {
    // An answer without the next train keeps the old one's data.
    cargo()->setorderDataExist(true);
    return;
  }
  // What the server paid, and the score it counted.
  auto* paid = dynamic_cast<CCDictionary*>(data->objectForKey("paid"));
  CCDictionary* rewards = CCDictionary::create();
  if (paid != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(paid, element) {
      const std::string key = element->getStrKey();
      auto* value = dynamic_cast<CCString*>(element->getObject());
      if (value == nullptr) continue;
      // A paid "item" becomes a package reward of one of that item id. Every other key is copied
      // as it is.
      if (key == "item") {
        CCDictionary* package = CCDictionary::create();
        package->setObject(CCString::create("1"), value->getCString());
        rewards->setObject(package, "packageReward");
      } else {
        rewards->setObject(CCString::create(value->getCString()), key);
      }
    }
  }
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(rewards, element) {
    CCDictionary* one = CCDictionary::create();
    one->setObject(element->getObject(), element->getStrKey());
    // Each reward is flown to the station on its own. The retained dictionary goes to rewardBack,
    // which passes it on for crediting or releases it.
    one->retain();  // handed to the station's crediting, or released
    BuildingUtil::buildingCollect(
        m_station, one,
        TKHandOverCall::create(this, callfuncND_selector(TKTrainOrderLayer::rewardBack), one), true,
        CCPoint(0, 0));
  }
  // The score flies only when the answer holds "trainScore"; scoreLanded only removes its icon.
  if (data->objectForKey("trainScore") != nullptr) {
    CCDictionary* score = CCDictionary::create();
    score->setObject(CCString::create(data->valueForKey("trainScore")->getCString()), "trainScore");
    BuildingUtil::buildingCollect(
        m_station, score,
        TKHandOverCall::create(this, callfuncND_selector(TKTrainOrderLayer::scoreLanded), nullptr),
        true, CCPoint(0, 0));
  }
  const std::string reward = train->valueForKey("trainOrderReward")->getCString();
  const int start = train->valueForKey("trainOrderStart")->intValue();
  // The next train's orders, reward and start replace the old ones in the session.
  replaceTrain(dynamic_cast<CCDictionary*>(train->objectForKey("trainOrderlist")), &reward, &start);
  cargo()->setorderDataExist(true);
  countForTheEvent();
}

void TKTrainOrderLayer::countForTheEvent() {
  // A train the server sent off in a running train-order event counts 1
  // for the player and 1 for all players, as the server counted it; the
  // player takes part from then on.
  TKGlobalActivityController* event = TKGlobalActivityController::shared();
  // Counts only during a "trainOrder" event whose end time has not passed.
  if (event->getActivityKind() != "trainOrder" ||
      CommUtil::getCurrentTime() >= event->getEndTime()) {
    return;
  }
  event->setUserNum(event->getUserNum() + 1);
  event->setAllTotalPoints(event->getAllTotalPoints() + 1);
  event->setContributed(1);
}

void TKTrainOrderLayer::rewardBack(CCNode* node, void* data) {
  // Credited where it landed (the train's when the dialog has no station):
  // the icon goes and the reward is released.
  TKIsoEntity* at = m_station != nullptr ? static_cast<TKIsoEntity*>(m_station)
                                         : static_cast<TKIsoEntity*>(m_train);
  // The station or train credits the reward and takes over both the icon and the retained data.
  // Only when neither exists is the reward dropped here.
  if (at != nullptr) {
    at->addValueForPlayer(node, data);
    return;
  }
  if (node != nullptr) node->removeFromParentAndCleanup(true);
  CC_SAFE_RELEASE(static_cast<CCObject*>(data));
}

void TKTrainOrderLayer::scoreLanded(CCNode* node, void* /*data*/) {
  if (node != nullptr) node->removeFromParentAndCleanup(true);
}

void TKTrainOrderLayer::departureRefused(CCObject* /*result*/) {
  // The server keeps the train and its orders: so does the screen.
  cargo()->setorderDataExist(true);
  // The train returns on screen, matching the server, which kept it.
  if (m_train != nullptr) m_train->trainBack();
}

}  // namespace TillKeep
