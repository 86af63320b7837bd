#include "View/Iso/TKIsoPastureAnimal.h"

#include <cmath>
#include <cstdlib>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Support/TKLocalNotification.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKSpineNode.h"

using namespace engine2d;

namespace TillKeep {

namespace {

const int kGuideChick = 10002;
const int kHarvesting = 4;
const int kWalk = 3;
const int kGrow = 1;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
GameTool* heldTool() {
  return dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
}
int now() { return CommUtil::secondNow(); }

void send(TKNetCommand* command, CCObject* target, SEL_CallFuncO success, SEL_CallFuncO fail) {
  if (success != nullptr) command->setSuccessCallback(CCCallFuncO::create(target, success, nullptr));
  if (fail != nullptr) command->setFailCallback(CCCallFuncO::create(target, fail, nullptr));
  command->doSend();
}

}  // namespace

TKIsoPastureAnimal* TKIsoPastureAnimal::create() {
  auto* view = new TKIsoPastureAnimal();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoPastureAnimal");
  return view;
}

TKIsoPastureAnimal::~TKIsoPastureAnimal() { delete m_hitRect; }

bool TKIsoPastureAnimal::init() {
  // A plain node: the animal claims no tiles and has no deferred skin.
  if (!CCNode::init()) return false;
  m_pastureDataId = 0;
  m_walkSpeed = 30.0f;
  m_destIdx = 0;
  m_canWalk = true;
  m_isWalking = false;
  m_destPoint = CCPoint(0, 0);
  m_guideSpeedUp = false;
  return true;
}

void TKIsoPastureAnimal::initData(int itemIndex, int itemId, int feedTime, TKEntity* model) {
  CC_SAFE_RETAIN(model);
  CC_SAFE_RELEASE(m_model);
  m_model = model;
  m_itemIndex = itemIndex;
  m_animalItemId = itemId;
  m_feedTime = feedTime;
  m_animalRow = TKModelRows::animal(itemId);
  m_productRow = m_animalRow != nullptr && !m_animalRow->outputVec.empty()
                     ? TKModelRows::item(m_animalRow->outputVec[0])
                     : nullptr;
  m_growSeconds = m_animalRow != nullptr ? m_animalRow->grow_second : 0;
  if (needSpeSolve()) m_growSeconds = 20;
  if (m_spineNode == nullptr) {
    m_shownState = getState();
    m_spineNode = TKSpineNode::create();
    m_spineNode->init(m_animalItemId, m_shownState, static_cast<float>(std::rand() % 13) / 3.0f,
                      true, nullptr);
    m_spineNode->setPosition(CCPoint(0, 0));
    addChild(m_spineNode);
  }
  skinInitialized = true;
}

// -- state ------------------------------------------------------------------------

namespace {
// The end of a production, in a range no feed time from the server overflows.
long long readyAt(int feedTime, int growSeconds) {
  return static_cast<long long>(feedTime) + growSeconds;
}
}  // namespace

int TKIsoPastureAnimal::getState() {
  if (m_feedTime < 1) return 0;
  return now() < readyAt(m_feedTime, m_growSeconds) ? 1 : 2;
}
bool TKIsoPastureAnimal::isHarvestable() {
  return m_feedTime != 0 && now() >= readyAt(m_feedTime, m_growSeconds);
}
bool TKIsoPastureAnimal::isFeedable() { return m_feedTime < 1; }
bool TKIsoPastureAnimal::isProducing() {
  return m_feedTime > 0 && now() < readyAt(m_feedTime, m_growSeconds);
}
int TKIsoPastureAnimal::remainHarvestTime() {
  const long long left = static_cast<long long>(m_feedTime) + m_growSeconds - now();
  return left > 0 ? static_cast<int>(left) : 0;
}
bool TKIsoPastureAnimal::needSpeSolve() {
  return session() != nullptr && session()->useGuide1 != 0 && m_animalRow != nullptr &&
         m_animalRow->id == kGuideChick;
}

CCRect* TKIsoPastureAnimal::getRect() {
  if (m_hitRect == nullptr) m_hitRect = new CCRect();
  const CCPoint p = getPosition();
  float minX = 0, minY = 0, w = 50, h = 50;
  if (m_spineNode != nullptr) {
    minX = m_spineNode->getMinX();
    minY = m_spineNode->getMinY();
    w = m_spineNode->getWidth();
    h = m_spineNode->getHeight();
  }
  *m_hitRect = CCRect(p.x + minX - 10, p.y + minY - 10, w + 20, h + 20);
  return m_hitRect;
}

// -- tools ------------------------------------------------------------------------

void TKIsoPastureAnimal::onFingerOver() {
  GameTool* tool = heldTool();
  if (tool == nullptr) return;
  if (m_feedTime != 0) {
    if (now() >= readyAt(m_feedTime, m_growSeconds)) {
      if (tool->kind == 2 || tool->kind == 8) {
        if (canHarvest()) {
          showHarvestProgressBar();
        } else {
          Gui::shared()->showFullStorageLayer("machine");
        }
      }
      return;
    }
    if (m_feedTime > 0) return;
  }
  if (tool->kind != 3 || m_animalRow == nullptr) return;
  const int food = m_animalRow->input_id;
  const int count = session() != nullptr ? session()->getItemCountInPackageById(food) : 0;
  if (count >= 1) {
    if (tool->countLabel != nullptr) tool->countLabel->setString(std::to_string(count - 1).c_str());
    doFeed(false);
    if (tool->target == m_pasture) tool->setStart(true);
  } else if (!tool->getStart()) {
    _doFeedUseCash();
  }
}

// -- feeding ------------------------------------------------------------------------

void TKIsoPastureAnimal::doFeed(bool useCash) {
  if (m_animalRow == nullptr) return;
  const int food = m_animalRow->input_id;
  flyInput(std::to_string(food) + ":1");
  m_undoFeedTime = m_feedTime;
  m_undoFoodFromPackage = !useCash;
  m_feedTime = now();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/PastureFeed");
  command->add("packageStr", session() != nullptr ? session()->packageToStr() : "");
  command->add("itemid", m_animalRow->id);
  command->add("itemindex", m_itemIndex);
  command->add("dataid", m_pastureDataId);
  command->add("itemtype", "pasture");
  command->add("userCash", useCash ? 1 : 0);
  if (needSpeSolve()) {
    const std::string key = "Feed" + std::to_string(m_animalRow->id);
    command->add("guideKey1", key);
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create(key));
  }
  send(command, this, callfuncO_selector(TKIsoPastureAnimal::_netCB1),
       callfuncO_selector(TKIsoPastureAnimal::onFeedRefused));
  if (!useCash && session() != nullptr) session()->updatePackageItemCountById(food, -1);
  TKEntity* pastureModel = m_pasture != nullptr ? m_pasture->getModel() : nullptr;
  if (pastureModel != nullptr && pastureModel->buildingRow != nullptr &&
      !pastureModel->buildingRow->feed_sound.empty()) {
    TKAudioEngine::shared()->playSound(pastureModel->buildingRow->feed_sound);
  }
  if (m_productRow != nullptr) {
    TKLocalization* loc = TKLocalization::sharedLocalization();
    const std::string key = "notifytip08" + m_productRow->name;
    TKLocalNotification* notes = TKLocalNotification::shared();
    if (notes->getNotifyCount(key) < 1) {
      notes->send(loc->getTextEx("notifytip08", loc->getRawText(m_productRow->name.c_str())),
                  m_animalRow->grow_second, key);
    }
  }
}

void TKIsoPastureAnimal::_doFeedUseCash() {
  if (m_animalRow == nullptr) return;
  CCDictionary* need = CCDictionary::create();
  need->setObject(CCString::create("1"), std::to_string(m_animalRow->input_id));
  CursorController::shared()->removeCursor();
  TKWarnLayer::shared()->show(this, need, true, false);
}

void TKIsoPastureAnimal::buyNeedSourceBack() { _doFeedUseCashSuc(nullptr); }

void TKIsoPastureAnimal::_doFeedUseCashSuc(CCObject* /*sender*/) {
  if (m_animalRow == nullptr || player() == nullptr) return;
  TKItemDefault* food = TKModelRows::item(m_animalRow->input_id);
  const int price = food != nullptr ? std::max(0, food->cash_cost) : 0;
  if (player()->points < price) {
    TKShowScrollingText::create(
        TKLocalization::sharedLocalization()->getRawText("moneyNotEnough"), CCPoint(0, 0), 3.0f,
        ccBLACK, 32.0f);
    return;
  }
  player()->updateCashAndCoin(price, 0);
  m_undoCash = price;
  doFeed(true);
}

void TKIsoPastureAnimal::onFeedRefused(CCObject* /*result*/) {
  if (m_animalRow == nullptr) return;
  m_feedTime = m_undoFeedTime;
  if (m_undoFoodFromPackage && session() != nullptr) {
    session()->updatePackageItemCountById(m_animalRow->input_id, 1);
  } else if (m_undoCash > 0 && player() != nullptr) {
    player()->updateCashAndCoin(-m_undoCash, 0);
  }
  m_undoCash = 0;
  m_undoFoodFromPackage = false;
}

// -- harvesting ---------------------------------------------------------------------

bool TKIsoPastureAnimal::canHarvest() {
  TKPlayer* me = player();
  if (me == nullptr || session() == nullptr || m_animalRow == nullptr) return false;
  const int count = m_animalRow->outputVec.size() > 1 ? CommUtil::toInt(m_animalRow->outputVec[1])
                                                      : 1;
  if (count + session()->getMaterialItemNum() > me->materialMax) return false;
  if (visiting()) {
    if (me->visitEnergy < 1) return false;
    me->updatePlayerData("visitEnerge", -1);
    if (m_pasture != nullptr && m_pasture->getParent() != nullptr) {
      CCArray* entries = CCArray::create(CCString::create("100034:1"), nullptr);
      entries->retain();
      BuildingUtil::buildingInput(
          m_pasture, entries,
          TKHandOverCall::create(m_pasture, callfuncND_selector(TKIsoEntity::buildInputBack),
                                 entries));
    }
  }
  return true;
}

void TKIsoPastureAnimal::showHarvestProgressBar() {
  doHarvest();
  m_undoFeedTime = m_feedTime;
  m_feedTime = 0;
  if (m_spineNode != nullptr &&
      m_spineNode->init(m_animalItemId, kHarvesting, 0.0f, false,
                        CCCallFuncND::create(
                            this, callfuncND_selector(TKIsoPastureAnimal::onFinishedHarvest),
                            nullptr))) {
    return;
  }
  // Without a skeleton the product flies at once.
  onFinishedHarvest(this, nullptr);
}

void TKIsoPastureAnimal::doHarvest() {
  if (m_animalRow == nullptr) return;
  TKNetCommand* command = TKNetCommand::create();
  const bool friendFarm = visiting();
  command->setCommand(friendFarm ? "building/PastureFriendHarvest" : "building/PastureHarvest");
  command->add("packageStr", session() != nullptr ? session()->packageToStr() : "");
  command->add("itemid", m_animalRow->id);
  command->add("itemindex", m_itemIndex);
  if (!friendFarm) command->add("state", 1);
  command->add("dataid", m_pastureDataId);
  command->add("itemtype", "pasture");
  if (friendFarm) {
    TKPlayer* owner = TKGameController::shared()->getNeighbor();
    command->add("friendGameUid", owner != nullptr ? owner->gameuid : 0);
    send(command, this, callfuncO_selector(TKIsoPastureAnimal::_netCB6),
         callfuncO_selector(TKIsoPastureAnimal::onHarvestRefused));
    return;
  }
  if (session() != nullptr && session()->useGuide1 != 0) command->add("newbieCdTime", 20);
  if (needSpeSolve()) {
    const std::string key = "Harvest" + std::to_string(m_animalRow->id);
    command->add("guideKey1", key);
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create(key));
  }
  send(command, this, callfuncO_selector(TKIsoPastureAnimal::_netCB5),
       callfuncO_selector(TKIsoPastureAnimal::onHarvestRefused));
}

void TKIsoPastureAnimal::_netCB5(CCObject* result) {
  if (m_pasture != nullptr) m_pasture->harvestCallBack(result);
}

void TKIsoPastureAnimal::onFinishedHarvest(CCNode* /*node*/, void* /*data*/) {
  if (m_productRow == nullptr || m_animalRow == nullptr) return;
  TKIsoEntity* from = m_pasture != nullptr ? static_cast<TKIsoEntity*>(m_pasture) : this;
  CCDictionary* items = CCDictionary::create();
  items->setObject(CCString::create("1"), std::to_string(m_productRow->id));
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(items, "packageReward");
  m_undoProductCount = 1;
  reward->retain();
  BuildingUtil::buildingCollect(
      this, reward,
      TKHandOverCall::create(from, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
      true, CCPoint(0, 0));
  if (!visiting() && m_animalRow->output_exp > 0) {
    CCDictionary* exp = CCDictionary::create();
    exp->setObject(CCString::create(std::to_string(m_animalRow->output_exp)), "exp");
    exp->retain();
    BuildingUtil::buildingCollect(
        this, exp,
        TKHandOverCall::create(from, callfuncND_selector(TKIsoEntity::addValueForPlayer), exp),
        true, CCPoint(0, 0));
  }
}

void TKIsoPastureAnimal::onHarvestRefused(CCObject* /*result*/) {
  // The product stays with the animal: it is ready again and the package
  // gives the credited product back.
  if (m_feedTime == 0) m_feedTime = m_undoFeedTime;
  if (m_undoProductCount > 0 && m_productRow != nullptr && session() != nullptr) {
    session()->updatePackageItemCountById(m_productRow->id, -m_undoProductCount);
  }
  m_undoProductCount = 0;
  if (visiting() && player() != nullptr) player()->updatePlayerData("visitEnerge", 1);
}

// -- speed-up -----------------------------------------------------------------------

int TKIsoPastureAnimal::getSpeedPoint() {
  const int r = remainHarvestTime();
  if (r < 10 || m_growSeconds <= 0 || m_animalRow == nullptr) return 0;
  return static_cast<int>(std::ceil(static_cast<double>(r) / m_growSeconds * m_animalRow->speed_cash));
}

void TKIsoPastureAnimal::speedUpProducing(int cash) {
  if (m_animalRow == nullptr) return;
  if (numberOfRunningActions() > 0) {
    stopAllActions();
    // The stopped walk ends where the animal stands.
    m_canWalk = true;
    m_isWalking = false;
    if (m_model != nullptr) {
      const GridPoint cell = TKMap::openGlToGrid(getPosition());
      m_model->isoX = cell.x;
      m_model->isoY = cell.y;
    }
  }
  m_undoFeedTime = m_feedTime;
  m_undoCash = cash;
  m_feedTime = CommUtil::clampToInt(static_cast<long long>(now()) - m_growSeconds - 20);
  if (player() != nullptr) player()->updateCashAndCoin(cash, 0);
  flyInput("100020:" + std::to_string(cash));
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/PastureSpeedUp");
  command->add("speed_cash", cash);
  command->add("cashCost", cash);
  command->add("itemid", std::to_string(m_animalRow->id));
  command->add("itemindex", m_itemIndex);
  command->add("dataid", m_pastureDataId);
  command->add("itemtype", "pasture");
  const bool guide = needSpeSolve();
  if (guide) command->add("guideKey1", "Speed" + std::to_string(m_animalRow->id));
  send(command, this, nullptr, callfuncO_selector(TKIsoPastureAnimal::onSpeedUpRefused));
  if (guide) {
    newbieAction();
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("Speed10002"));
    m_guideSpeedUp = true;
  }
}

void TKIsoPastureAnimal::onSpeedUpRefused(CCObject* /*result*/) {
  m_feedTime = m_undoFeedTime;
  if (m_undoCash > 0 && player() != nullptr) player()->updateCashAndCoin(-m_undoCash, 0);
  m_undoCash = 0;
}

void TKIsoPastureAnimal::newbieAction() {
  const int v = CommUtil::toInt(TKTAConfig::shared()->getActionState("Speed10002"));
  if (v == -1 || v == 0) {
    TKTAConfig::shared()->setAction("Speed10002,1");
  } else if (v == 1) {
    TKTAConfig::shared()->setAction("Speed10002,2");
  } else if (v == 2) {
    TKTAConfig::shared()->setAction("Speed10002,3");
  }
}

// -- second tick and walking --------------------------------------------------------

void TKIsoPastureAnimal::onGameTick() {
  if (m_spineNode == nullptr) return;
  const int s = getState();
  if (s != m_shownState) {
    if (!m_spineNode->getCanDoNext()) return;
    m_shownState = s;
    if (session() != nullptr && session()->useGuide1 != 0 && m_animalRow != nullptr &&
        m_animalRow->id == kGuideChick && s == 2 && !m_guideSpeedUp) {
      const int v = CommUtil::toInt(TKTAConfig::shared()->getActionState("Speed10002"));
      NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("Speed10002"));
      TKTAConfig::shared()->setAction("Speed10002," + std::to_string(v == -1 ? 1 : v + 1));
    }
    m_spineNode->init(m_animalItemId, s, static_cast<float>(std::rand() % 13) / 3.0f, true,
                      nullptr);
    m_guideSpeedUp = false;
  }
  if (m_isWalking && m_pasture != nullptr) m_pasture->_sortAnimals();
  randWalk();
}

void TKIsoPastureAnimal::randWalk() {
  if (m_shownState != 1 || remainHarvestTime() < 11 || !m_canWalk) return;
  if ((std::rand() % 23 + 1) % 23 != 0) return;
  if (m_pasture == nullptr || m_pasture->getUnusedPtArr() == nullptr) return;
  // A walk needs a free stand point; with none the animal stays.
  CCArray* flags = m_pasture->getUnusedPtArr();
  bool anyFree = false;
  for (unsigned int i = 0; i < flags->count(); ++i) {
    anyFree = anyFree || static_cast<CCInteger*>(flags->objectAtIndex(i))->getValue() != 1;
  }
  if (!anyFree) return;
  CCPoint target = findDesPoint();
  walkToDesPoint(target);
}

CCPoint TKIsoPastureAnimal::findDesPoint() {
  CCArray* flags = m_pasture != nullptr ? m_pasture->getUnusedPtArr() : nullptr;
  CCPointArray* points = m_pasture != nullptr ? m_pasture->getAllPtArr() : nullptr;
  if (flags == nullptr || points == nullptr || flags->count() == 0) return getPosition();
  const int n = static_cast<int>(flags->count());
  int k = 0;
  int tries = 0;
  do {
    k = std::rand() % n;
  } while (static_cast<CCInteger*>(flags->objectAtIndex(k))->getValue() == 1 && ++tries < 10000);
  m_destIdx = k;
  return points->getControlPointAtIndex(static_cast<unsigned int>(k));
}

void TKIsoPastureAnimal::walkToDesPoint(CCPoint& point) {
  const float hx = m_pasture != nullptr ? m_pasture->getHitOffsetX() : 0.0f;
  const float hy = m_pasture != nullptr ? m_pasture->getHitOffsetY() : 0.0f;
  const CCPoint targetPoint(point.x + hx, -point.y - hy);
  m_destPoint = targetPoint;
  const CCPoint here = getPosition();
  setScaleX(targetPoint.x <= here.x ? 1.0f : -1.0f);
  const float distance = ccpDistance(here, targetPoint);
  const float duration = distance / m_walkSpeed;
  if (!(duration > 0.000001f)) return;
  m_canWalk = false;
  m_isWalking = true;
  if (m_spineNode != nullptr) m_spineNode->init(m_animalItemId, kWalk, 0.0f, true, nullptr);
  runAction(CCSequence::createWithTwoActions(
      CCMoveTo::create(duration, targetPoint),
      CCCallFunc::create(this, callfunc_selector(TKIsoPastureAnimal::walkCallBack))));
  if (m_pasture != nullptr) {
    m_pasture->setUnusedPtArr(m_destIdx, 1);
    m_pasture->setUnusedPtArr(srcIdx, 0);
  }
  srcIdx = m_destIdx;
}

void TKIsoPastureAnimal::walkCallBack() {
  if (m_spineNode != nullptr) m_spineNode->init(m_animalItemId, kGrow, 0.0f, true, nullptr);
  m_canWalk = true;
  m_isWalking = false;
  setPosition(m_destPoint);
  if (m_model != nullptr) {
    const GridPoint cell = TKMap::openGlToGrid(getPosition());
    m_model->isoX = cell.x;
    m_model->isoY = cell.y;
  }
  if (m_pasture != nullptr) m_pasture->_sortAnimals();
}

// -- flights ----------------------------------------------------------------------

void TKIsoPastureAnimal::flyInput(const std::string& entry) {
  TKIsoEntity* into = m_pasture != nullptr ? static_cast<TKIsoEntity*>(m_pasture) : this;
  if (into->getParent() == nullptr) return;
  CCArray* entries = CCArray::create(CCString::create(entry), nullptr);
  entries->retain();  // buildInputBack releases it
  BuildingUtil::buildingInput(
      this, entries,
      TKHandOverCall::create(into, callfuncND_selector(TKIsoEntity::buildInputBack), entries));
}

}  // namespace TillKeep
