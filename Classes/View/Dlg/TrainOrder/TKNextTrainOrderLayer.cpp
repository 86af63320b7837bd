/*
 * Shows the countdown until the next train and the items its orders ask for, and lets the player
 * bring the train back at once for kSpeedUpCash. initData stores the train, and the ccb loader
 * binds the labels and buttons through the two resolver methods. initialize then fills them and
 * joins the game tick queue; onGameTick redraws the clock each tick until onClose or the
 * destructor leaves the queue. The speed-up charges the player first, sends "order/OrderSpeedUp",
 * and on success returns the train, restarts the order clock and schedules a reminder; on refusal
 * it refunds the charge.
 */
#include "View/Dlg/TrainOrder/TKNextTrainOrderLayer.h"

#include <algorithm>
#include <set>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTrainManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKLocalNotification.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Key under which this dialog is in the game tick queue. Adding and removing must use the same
// key.
const char* const kTick = "nextTrainOrder";
const int kTrainOrderType = 4;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

}  // namespace

TKNextTrainOrderLayer* TKNextTrainOrderLayer::create() {
  // The new layer is autoreleased, so whoever shows it must hold it.
  auto* layer = new TKNextTrainOrderLayer();
  layer->autorelease();
  return layer;
}

TKNextTrainOrderLayer::TKNextTrainOrderLayer() {
  setCCBFileName("nextTrainOrder.ccbi");
  setClassName("TKNextTrainOrderLayer");
}

TKNextTrainOrderLayer::~TKNextTrainOrderLayer() {
  // The tick queue holds this layer, so it is removed here as well as in onClose.
  TKGameController::shared()->removeGameTickQueue(kTick);
  CC_SAFE_RELEASE(m_imgIcon1);
  CC_SAFE_RELEASE(m_imgIcon2);
  CC_SAFE_RELEASE(m_imgIcon3);
  CC_SAFE_RELEASE(m_titleTF);
  CC_SAFE_RELEASE(m_timeTF);
  CC_SAFE_RELEASE(m_gemNumTF);
  CC_SAFE_RELEASE(m_closeBtn);
  CC_SAFE_RELEASE(m_speedBtn);
}

TKNextTrainOrderLayer* TKNextTrainOrderLayer::initData(TKIsoTrain* train) {
  // Returns this so that create()->initData(train) can be chained. A null train makes speedSuccess
  // fall back to the train manager's train.
  m_train = train;
  return this;
}

bool TKNextTrainOrderLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                      CCNode* node) {
  // Each name from the ccbi file maps to one member, and each bound member is released in the
  // destructor. Unknown names return false so the loader can handle them elsewhere.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "imgIcon1")
    bindRetainedMember(m_imgIcon1, node);
  else if (name == "imgIcon2")
    bindRetainedMember(m_imgIcon2, node);
  else if (name == "imgIcon3")
    bindRetainedMember(m_imgIcon3, node);
  else if (name == "titleTF")
    bindRetainedMember(m_titleTF, node);
  else if (name == "timeTF")
    bindRetainedMember(m_timeTF, node);
  else if (name == "gemNumTF")
    bindRetainedMember(m_gemNumTF, node);
  else if (name == "closeBtn")
    bindRetainedMember(m_closeBtn, node);
  else if (name == "speedBtn")
    bindRetainedMember(m_speedBtn, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler TKNextTrainOrderLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                          const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  // Only these two ccb selector names connect to handlers; any other name gets null.
  if (n == "onCloseBtnClick") return cccontrol_selector(TKNextTrainOrderLayer::onClosedClick);
  if (n == "onSpeedUpTrain") return cccontrol_selector(TKNextTrainOrderLayer::onSpeedUpClick);
  return nullptr;
}

void TKNextTrainOrderLayer::initialize() {
  if (m_titleTF != nullptr) {
    m_titleTF->setFontSize(35);
    UIUtil::fitLabelText(m_titleTF, text("nextTrainOrder"), false);
  }
  if (m_timeTF != nullptr) m_timeTF->setString(getReaminingTime().c_str());
  if (m_gemNumTF != nullptr) m_gemNumTF->setString(std::to_string(kSpeedUpCash).c_str());
  if (m_speedBtn != nullptr) {
    m_speedBtn->setTitleForState(CCString::create(text("GetNow")), CCControlStateNormal);
  }
  // Icons are set only when exactly three distinct item ids come back; any other count leaves the
  // ccb's images in place.
  CCArray* items = parseOrderItems();
  if (items->count() == 3) {
    for (int i = 0; i < 3; ++i) {
      CCSprite* icon = getIcon(i);
      const std::string image =
          static_cast<CCString*>(items->objectAtIndex(i))->getCString() + std::string(".png");
      CCSpriteFrame* frame =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(image.c_str());
      if (icon != nullptr && frame != nullptr) icon->setDisplayFrame(frame);
    }
  }
  TKGameController::shared()->addGameTickQueue(kTick, this);
}

std::string TKNextTrainOrderLayer::getReaminingTime() {
  TKGameSession* s = session();
  const int start = s != nullptr ? s->trainOrderStart : 0;
  // The result is negative once trainOrderStart has passed. For example, a start of 1000 at a
  // current time of 940 gives 60 seconds. Without a session the start is taken as 0.
  return CommUtil::getClockTimeString(start - CommUtil::getCurrentTime());
}

CCArray* TKNextTrainOrderLayer::parseOrderItems() {
  // A std::set drops duplicate ids and sorts them as text, so "120" comes before "99".
  std::set<std::string> ids;
  TKGameSession* s = session();
  CCArray* list = s != nullptr ? s->getTrainOrderlist() : nullptr;
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    auto* order = dynamic_cast<TKUserOrder*>(list->objectAtIndex(i));
    if (order == nullptr) continue;
    CCDictionary* cargo = TKTrainOrderUtil::shared()->parseCargoStr(order->orderInput, 1);
    const std::string id = cargo->valueForKey("itemId")->getCString();
    // Orders whose cargo has no item id are left out.
    if (!id.empty()) ids.insert(id);
  }
  CCArray* out = CCArray::create();
  for (const std::string& id : ids) out->addObject(CCString::create(id));  // text order
  return out;
}

void TKNextTrainOrderLayer::onGameTick() {
  if (m_timeTF != nullptr) m_timeTF->setString(getReaminingTime().c_str());
}

void TKNextTrainOrderLayer::onClosedClick(CCObject* /*sender*/, unsigned int /*event*/) {
  close();
}

void TKNextTrainOrderLayer::onClose() {
  GameUIFactory::onClose();
  TKGameController::shared()->removeGameTickQueue(kTick);
}

void TKNextTrainOrderLayer::onSpeedUpClick(CCObject* /*sender*/, unsigned int /*event*/) {
  TKPlayer* me = player();
  // When the player is missing or short of points, a scrolling message is shown and nothing is
  // charged or sent.
  if (me == nullptr || !me->playerPointIsEnough(kSpeedUpCash)) {
    TKShowScrollingText::create(text("moneyNotEnough"), CCPoint(0, 0), 3.0f, ccBLACK, 32.0f);
    return;
  }
  // The retain/release pair keeps the layer alive while close() runs inside this handler.
  retain();  // the answer comes after the dialog has closed
  onClosedClick(nullptr, 0);
  // The charge is made before the request is sent; speedRefused undoes it by passing the negative
  // of the same figure.
  me->updateCashAndCoin(kSpeedUpCash, 0);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/OrderSpeedUp");
  command->add("ordertype", kTrainOrderType);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKNextTrainOrderLayer::speedSuccess), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKNextTrainOrderLayer::speedRefused), nullptr));
  command->doSend();
  release();
}

void TKNextTrainOrderLayer::speedSuccess(CCObject* /*result*/) {
  // Falls back to the train manager's train when initData was given none.
  TKIsoTrain* train = m_train != nullptr ? m_train : TKTrainManager::shared()->gettrain();
  if (train != nullptr) train->trainBack();
  TKGameSession* s = session();
  // Back at the station from now on (the server's start is its own now,
  // which may run a moment ahead of this clock).
  if (s != nullptr) s->trainOrderStart = CommUtil::getCurrentTime();
  // No reminder is scheduled while the player is visiting a friend's home.
  if (!TKGameController::shared()->isVisitFriendHome()) {
    TKLocalNotification::shared()->send(text("trainIsGoing"), kReminderSeconds, "trainIsGoing");
  }
}

void TKNextTrainOrderLayer::speedRefused(CCObject* /*result*/) {
  // Passes the negative charge, which reverses the charge made in onSpeedUpClick.
  if (TKPlayer* me = player()) me->updateCashAndCoin(-kSpeedUpCash, 0);
}

}  // namespace TillKeep
