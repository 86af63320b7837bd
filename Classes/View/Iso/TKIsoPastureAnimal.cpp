/*
 * The view of one animal in a pasture: it works out whether the animal is unfed, growing or ready
 * from a feed time and a grow length, feeds, harvests and speeds it up through server commands,
 * and walks it between the pasture's free stand points. Each command changes the screen first and
 * attaches a TKCommandUndo whose onRefused callback puts the change back and whose onReply takes
 * the server's values. A Feeding object is shared by a feed, its speed-ups and its harvest, so a
 * late refusal can tell whether the feeding it touched is still the animal's current one. The
 * owning pasture (m_pasture) holds the stand-point flags and the depth sort that walks use.
 */
#include "View/Iso/TKIsoPastureAnimal.h"

#include <algorithm>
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
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKFlownCredit.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKSpineNode.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// The animal row id that needSpeSolve and onGameTick treat specially while the guide runs.
const int kGuideChick = 10002;
// Animation states passed to TKSpineNode::init alongside getState's 0, 1 and 2; kGrow equals the
// growing state 1, which walkCallBack restores after a walk.
const int kHarvesting = 4;
const int kWalk = 3;
const int kGrow = 1;

// Each helper asks its singleton again on every call, so callers check the session and player for
// null each time.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
GameTool* heldTool() {
  return dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
}
int now() { return CommUtil::secondNow(); }

// The reply's whole-number field, or `fallback` when it has none.
int replied(TKNetResult* result, const char* key, int fallback) {
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  if (data == nullptr || data->objectForKey(key) == nullptr) return fallback;
  return data->valueForKey(key)->intValue();
}

}  // namespace

// One feeding of the animal, from its feed to its harvest, shared by the
// commands that act on it.
class TKIsoPastureAnimal::Feeding : public CCObject {
 public:
  // Autoreleased; it stays alive through setFeeding's retain, a Harvest's retain or the undo it is
  // handed to.
  static Feeding* create(int feedTime) {
    auto* feeding = new Feeding();
    feeding->feedTime = feedTime;
    feeding->autorelease();
    return feeding;
  }
  // Its feed time as the server keeps it (a speed-up on the screen only
  // changes the time shown).
  int feedTime = 0;
  // Its feed was refused: the server never had it.
  bool refused = false;
  // A speed-up of it was refused while its harvest was on its way.
  bool unsped = false;
};

// A harvest in flight; it retains its feeding so undoHarvest can restore that feeding even after
// the animal has dropped it.
class TKIsoPastureAnimal::Harvest : public TKFlownCredit {
 public:
  static Harvest* create(Feeding* feeding) {
    auto* harvest = new Harvest();
    harvest->feeding = feeding;
    CC_SAFE_RETAIN(feeding);
    harvest->autorelease();
    return harvest;
  }
  // Balances the retain taken in create.
  ~Harvest() override { CC_SAFE_RELEASE(feeding); }
  Feeding* feeding = nullptr;
  int shownFeedTime = 0;  // the feed time shown when it was harvested
  int count = 0;          // units the package gained on screen
  // Its experience flies with the product.
  bool friendFarm = false;
};

// A failed init deletes the view before it is autoreleased and returns nullptr.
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

// m_hitRect was made with new in getRect, so it is deleted rather than released.
TKIsoPastureAnimal::~TKIsoPastureAnimal() {
  CC_SAFE_RELEASE(m_feeding);
  delete m_hitRect;
}

// Retaining before releasing keeps a feeding alive when the same one is set again.
void TKIsoPastureAnimal::setFeeding(Feeding* feeding) {
  CC_SAFE_RETAIN(feeding);
  CC_SAFE_RELEASE(m_feeding);
  m_feeding = feeding;
}

// Keeps m_feeding in step with m_feedTime: a zero time drops it, and a nonzero time with no
// feeding (such as one loaded from data) gets a feeding stamped with that time.
TKIsoPastureAnimal::Feeding* TKIsoPastureAnimal::currentFeeding() {
  if (m_feedTime == 0) {
    setFeeding(nullptr);
  } else if (m_feeding == nullptr) {
    setFeeding(Feeding::create(m_feedTime));
  }
  return m_feeding;
}

// Every call starts a fresh Feeding, so replies still pending for the old one no longer match
// m_feeding.
void TKIsoPastureAnimal::setFeedTime(int feedTime) {
  m_feedTime = feedTime;
  setFeeding(feedTime != 0 ? Feeding::create(feedTime) : nullptr);
}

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

// Swaps in the new model (retain first, then release), then reads the animal and product rows; the
// product is the first id in the row's outputVec.
void TKIsoPastureAnimal::initData(int itemIndex, int itemId, int feedTime, TKEntity* model) {
  CC_SAFE_RETAIN(model);
  CC_SAFE_RELEASE(m_model);
  m_model = model;
  m_itemIndex = itemIndex;
  m_animalItemId = itemId;
  setFeedTime(feedTime);
  m_animalRow = TKModelRows::animal(itemId);
  m_productRow = m_animalRow != nullptr && !m_animalRow->outputVec.empty()
                     ? TKModelRows::item(m_animalRow->outputVec[0])
                     : nullptr;
  m_growSeconds = m_animalRow != nullptr ? m_animalRow->grow_second : 0;
  // The guide's animal grows in 20 seconds instead of the row's grow_second.
  if (needSpeSolve()) m_growSeconds = 20;
  // The skin is made only once; a second initData keeps the existing node and its animation. The
  // random start offset rand() % 13 / 3 falls between 0 and 4 in steps of a third.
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
  // For example, feed time 1000 with 600 grow seconds is ready at 1600; the sum is taken in long
  // long so a feed time near INT_MAX does not wrap.
  return static_cast<long long>(feedTime) + growSeconds;
}
}  // namespace

// 0 when unfed (feed time below 1), 1 while growing, 2 once ready.
int TKIsoPastureAnimal::getState() {
  if (m_feedTime < 1) return 0;
  return now() < readyAt(m_feedTime, m_growSeconds) ? 1 : 2;
}
// Tests for a nonzero feed time, where getState and isFeedable test for a positive one.
bool TKIsoPastureAnimal::isHarvestable() {
  return m_feedTime != 0 && now() >= readyAt(m_feedTime, m_growSeconds);
}
bool TKIsoPastureAnimal::isFeedable() { return m_feedTime < 1; }
bool TKIsoPastureAnimal::isProducing() {
  return m_feedTime > 0 && now() < readyAt(m_feedTime, m_growSeconds);
}
// For example, feed 1000, grow 600, now 1450 gives 150; once ready it stays at 0.
int TKIsoPastureAnimal::remainHarvestTime() {
  const long long left = static_cast<long long>(m_feedTime) + m_growSeconds - now();
  return left > 0 ? static_cast<int>(left) : 0;
}
// True only while the session's useGuide1 is nonzero and the row is kGuideChick.
bool TKIsoPastureAnimal::needSpeSolve() {
  return session() != nullptr && session()->useGuide1 != 0 && m_animalRow != nullptr &&
         m_animalRow->id == kGuideChick;
}

// The rect is allocated once and overwritten on every call, so a caller sees each later call's
// result through the same pointer.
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
  // The skin's bounds around the position, padded by 10 on every side; without a skin this is a 70
  // by 70 box starting 10 below and left of the position.
  CCRect rect(p.x + minX - 10, p.y + minY - 10, w + 20, h + 20);
  // The bones span a thin column over the animal's feet (a chicken's stand
  // one above the other): the drawn picture, mirrored as the animal faces,
  // counts as well, so a finger anywhere on the animal finds it.
  auto* skeleton = m_spineNode != nullptr ? m_spineNode->skeleton : nullptr;
  CCNode* layer = getParent();
  if (skeleton != nullptr && layer != nullptr) {
    const CCRect picture = skeleton->boundingBox();
    // An empty bounding box leaves the padded rect as it is.
    if (picture.size.width > 0 && picture.size.height > 0) {
      float lowX = rect.getMinX(), lowY = rect.getMinY();
      float highX = rect.getMaxX(), highY = rect.getMaxY();
      const CCPoint corners[] = {CCPoint(picture.getMinX(), picture.getMinY()),
                                 CCPoint(picture.getMaxX(), picture.getMinY()),
                                 CCPoint(picture.getMinX(), picture.getMaxY()),
                                 CCPoint(picture.getMaxX(), picture.getMaxY())};
      for (const CCPoint& corner : corners) {
        // Going through world space carries the scaleX mirroring set by walkToDesPoint into the
        // corners.
        const CCPoint q = layer->convertToNodeSpace(skeleton->convertToWorldSpace(corner));
        lowX = std::min(lowX, q.x);
        lowY = std::min(lowY, q.y);
        highX = std::max(highX, q.x);
        highY = std::max(highY, q.y);
      }
      // The rect becomes the union of the padded box and the four converted corners.
      rect = CCRect(lowX, lowY, highX - lowX, highY - lowY);
    }
  }
  *m_hitRect = rect;
  return m_hitRect;
}

// -- tools ------------------------------------------------------------------------

void TKIsoPastureAnimal::onFingerOver() {
  // The held tool decides: kinds 2 and 8 harvest a ready animal, kind 3 feeds an unfed one; any
  // other tool does nothing.
  GameTool* tool = heldTool();
  if (tool == nullptr) return;
  if (m_feedTime != 0) {
    // A ready animal always returns here, harvested or not; a full storage only shows the storage
    // layer.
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
    // A growing animal ignores the tool; a negative feed time falls through to feeding.
    if (m_feedTime > 0) return;
  }
  if (tool->kind != 3 || m_animalRow == nullptr) return;
  const int food = m_animalRow->input_id;
  const int count = session() != nullptr ? session()->getItemCountInPackageById(food) : 0;
  if (count >= 1) {
    // The label shows the count after this feed before doFeed takes the unit away.
    if (tool->countLabel != nullptr) tool->countLabel->setString(std::to_string(count - 1).c_str());
    doFeed(false);
    if (tool->target == m_pasture) tool->setStart(true);
  } else if (!tool->getStart()) {
    _doFeedUseCash();
  }
}

// -- feeding ------------------------------------------------------------------------

void TKIsoPastureAnimal::doFeed(bool useCash, int price) {
  // Feeds one unit of the row's input item and shows the feeding at once.
  if (m_animalRow == nullptr) return;
  const int food = m_animalRow->input_id;
  flyInput(std::to_string(food) + ":1");
  // Stamped with the local clock; onFeedReply replaces it with the server's feed time.
  Feeding* feeding = Feeding::create(now());
  setFeeding(feeding);
  m_feedTime = feeding->feedTime;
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
  // Shown before it is sent: a command that cannot be sent fails at once.
  if (!useCash && session() != nullptr) session()->updatePackageItemCountById(food, -1);
  // The undo is handed the animal and the feeding because its callbacks use both by raw pointer.
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(feeding);
  // A refusal gives back exactly what _doFeedUseCashSuc spent, and nothing for a food feed.
  const int charged = useCash ? price : 0;
  undo->onRefused = [this, feeding, useCash, charged](TKNetResult*) {
    undoFeed(feeding, useCash, charged);
  };
  undo->onReply = [this, feeding](TKNetResult* result) { onFeedReply(feeding, result); };
  undo->attachTo(command);
  command->doSend();
  // The feed sound comes from the pasture's building row and plays only when set.
  TKEntity* pastureModel = m_pasture != nullptr ? m_pasture->getModel() : nullptr;
  if (pastureModel != nullptr && pastureModel->buildingRow != nullptr &&
      !pastureModel->buildingRow->feed_sound.empty()) {
    TKAudioEngine::shared()->playSound(pastureModel->buildingRow->feed_sound);
  }
  // A reminder per product name, sent only while none with that key is pending; its delay is the
  // row's grow_second, not the guide's 20 seconds.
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

// Asks the warn layer for one unit of the food, keyed by its item id, after dropping the cursor.
void TKIsoPastureAnimal::_doFeedUseCash() {
  if (m_animalRow == nullptr) return;
  CCDictionary* need = CCDictionary::create();
  need->setObject(CCString::create("1"), std::to_string(m_animalRow->input_id));
  CursorController::shared()->removeCursor();
  TKWarnLayer::shared()->show(this, need, true, false);
}

// Forwards to the cash feed path.
void TKIsoPastureAnimal::buyNeedSourceBack() { _doFeedUseCashSuc(nullptr); }

void TKIsoPastureAnimal::_doFeedUseCashSuc(CCObject* /*sender*/) {
  if (m_animalRow == nullptr || player() == nullptr) return;
  TKItemDefault* food = TKModelRows::item(m_animalRow->input_id);
  // The food's cash_cost, never below 0; 0 when the food has no item row.
  const int price = food != nullptr ? std::max(0, food->cash_cost) : 0;
  if (player()->points < price) {
    TKShowScrollingText::create(
        TKLocalization::sharedLocalization()->getRawText("moneyNotEnough"), CCPoint(0, 0), 3.0f,
        ccBLACK, 32.0f);
    return;
  }
  // A positive amount is spent here; undoFeed passes the negative to give it back.
  player()->updateCashAndCoin(price, 0);
  doFeed(true, price);
}

void TKIsoPastureAnimal::undoFeed(Feeding* feeding, bool useCash, int price) {
  // The server never had this feeding: its food or cash goes back, and a
  // harvest of it refused later does not bring it back.
  feeding->refused = true;
  // A food feed gets its unit back; a cash feed gets its price back only when it cost more than 0.
  if (m_animalRow != nullptr && !useCash && session() != nullptr) {
    session()->updatePackageItemCountById(m_animalRow->input_id, 1);
  } else if (useCash && price > 0 && player() != nullptr) {
    player()->updateCashAndCoin(-price, 0);
  }
  // Only a feeding still current is cleared; a feeding shown since stays on the animal.
  if (m_feeding == feeding) {
    setFeeding(nullptr);
    m_feedTime = 0;
  }
}

void TKIsoPastureAnimal::onFeedReply(Feeding* feeding, TKNetResult* result) {
  // The animal grows from the server's feed time; a speed-up shown since
  // keeps its own time.
  const int fed = replied(result, "feed_time", 0);
  // A missing or non-positive reply time leaves the local stamp in place.
  if (fed <= 0) return;
  // The animal takes the server time only if no speed-up has moved its time since; the feeding
  // always records it so a refused speed-up restores the server's time.
  if (m_feeding == feeding && m_feedTime == feeding->feedTime) m_feedTime = fed;
  feeding->feedTime = fed;
}

// -- harvesting ---------------------------------------------------------------------

bool TKIsoPastureAnimal::canHarvest() {
  TKPlayer* me = player();
  if (me == nullptr || session() == nullptr || m_animalRow == nullptr) return false;
  // The yield is outputVec[1] when present, else 1; the harvest is refused when it would push
  // storage past materialMax.
  const int count = m_animalRow->outputVec.size() > 1 ? CommUtil::toInt(m_animalRow->outputVec[1])
                                                      : 1;
  if (count + session()->getMaterialItemNum() > me->materialMax) return false;
  // On a friend's farm the harvest costs one visit energy here, before the command is sent, and
  // undoHarvest returns it on a refusal.
  if (visiting()) {
    if (me->visitEnergy < 1) return false;
    me->updatePlayerData("visitEnerge", -1);
    if (m_pasture != nullptr && m_pasture->getParent() != nullptr) {
      CCArray* entries = CCArray::create(CCString::create("100034:1"), nullptr);
      // Retained for buildInputBack, as in flyInput.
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
  // The harvest takes the current feeding and the shown feed time, then the animal is cleared
  // before the animation so it reads as unfed at once.
  Harvest* harvest = Harvest::create(currentFeeding());
  harvest->shownFeedTime = m_feedTime;
  harvest->friendFarm = visiting();
  // Experience is set only on the player's own farm.
  if (m_animalRow != nullptr && !harvest->friendFarm) harvest->exp = m_animalRow->output_exp;
  sendHarvest(harvest);
  setFeeding(nullptr);
  m_feedTime = 0;
  harvest->retain();  // handed to onFinishedHarvest
  // The harvest animation calls onFinishedHarvest when it ends; if the skin cannot play it, the
  // call is made at once below.
  if (m_spineNode != nullptr &&
      m_spineNode->init(m_animalItemId, kHarvesting, 0.0f, false,
                        CCCallFuncND::create(
                            this, callfuncND_selector(TKIsoPastureAnimal::onFinishedHarvest),
                            harvest))) {
    return;
  }
  // Without a skeleton the product flies at once.
  onFinishedHarvest(this, harvest);
}

void TKIsoPastureAnimal::doHarvest() {
  // Sends the harvest without clearing the animal, animating or retaining it, so onFinishedHarvest
  // never runs for it.
  Harvest* harvest = Harvest::create(currentFeeding());
  harvest->shownFeedTime = m_feedTime;
  harvest->friendFarm = visiting();
  sendHarvest(harvest);
}

void TKIsoPastureAnimal::sendHarvest(Harvest* harvest) {
  if (m_animalRow == nullptr) return;
  TKNetCommand* command = TKNetCommand::create();
  const bool friendFarm = harvest->friendFarm;
  // The own farm adds state 1 and, during the guide, a 20 second newbieCdTime; a friend's farm
  // names the neighbour's gameuid.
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
  } else {
    if (session() != nullptr && session()->useGuide1 != 0) command->add("newbieCdTime", 20);
    if (needSpeSolve()) {
      const std::string key = "Harvest" + std::to_string(m_animalRow->id);
      command->add("guideKey1", key);
      NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create(key));
    }
  }
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(harvest);
  // A refusal runs undoHarvest and a reply runs onHarvestReply; the undo holds both the animal and
  // the harvest for them.
  undo->onRefused = [this, harvest](TKNetResult*) { undoHarvest(harvest); };
  undo->onReply = [this, harvest](TKNetResult* result) { onHarvestReply(harvest, result); };
  undo->attachTo(command);
  command->doSend();
}

void TKIsoPastureAnimal::onHarvestReply(Harvest* harvest, TKNetResult* result) {
  // Friend harvests take nothing from the reply.
  if (harvest->friendFarm) return;
  // The server's experience total replaces the screen's; the flight still
  // on its way lands as nothing.
  harvest->takeReply(result != nullptr ? result->getResultData() : nullptr);
  // The pasture gets the reply as well.
  if (m_pasture != nullptr) m_pasture->harvestCallBack(result);
}

void TKIsoPastureAnimal::onFinishedHarvest(CCNode* /*node*/, void* data) {
  // Every path past the null check releases the retain taken in showHarvestProgressBar.
  auto* harvest = static_cast<Harvest*>(data);
  if (harvest == nullptr) return;
  if (harvest->refused || m_productRow == nullptr || m_animalRow == nullptr) {
    harvest->release();  // refused meanwhile: nothing flies
    return;
  }
  // The credit is counted for the pasture when there is one, else for the animal itself.
  TKIsoEntity* from = m_pasture != nullptr ? static_cast<TKIsoEntity*>(m_pasture) : this;
  // The product counts on the screen as the server counts it: the owner
  // takes the animal's yield, a friend one unit.
  int count = 1;
  // For example, outputVec {id, "3"} gives 3 on the own farm; a yield below 1 still counts 1.
  if (!harvest->friendFarm && m_animalRow->outputVec.size() > 1) {
    count = std::max(1, CommUtil::toInt(m_animalRow->outputVec[1]));
  }
  CCDictionary* items = CCDictionary::create();
  items->setObject(CCString::create(std::to_string(count)), std::to_string(m_productRow->id));
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(items, "packageReward");
  // Recorded so undoHarvest can take back exactly what the package gained.
  harvest->count = count;
  reward->retain();
  BuildingUtil::buildingCollect(
      this, reward,
      TKHandOverCall::create(from, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
      true, CCPoint(0, 0));
  // The credit flies only while the animal is still on stage.
  if (getParent() != nullptr) flyCredit(harvest);
  harvest->release();
}

void TKIsoPastureAnimal::undoHarvest(Harvest* harvest) {
  harvest->refuse();  // its experience, if it landed, goes back
  // Takes back the units the package gained; 0 when the flight never reached onFinishedHarvest.
  if (harvest->count > 0 && m_productRow != nullptr && session() != nullptr) {
    session()->updatePackageItemCountById(m_productRow->id, -harvest->count);
  }
  harvest->count = 0;
  if (harvest->friendFarm && player() != nullptr) player()->updatePlayerData("visitEnerge", 1);
  Feeding* feeding = harvest->feeding;
  if (feeding == nullptr || feeding->refused) return;  // a feeding the server never had
  // The server still has the product on the animal: it stands ready (or
  // growing) again, in place of a feeding shown since (whose own feed the
  // server refuses).
  setFeeding(feeding);
  // After a refused speed-up the feeding's own time applies; otherwise the time shown at harvest,
  // which includes an accepted speed-up.
  m_feedTime = feeding->unsped ? feeding->feedTime : harvest->shownFeedTime;
  feeding->unsped = false;
}

// -- speed-up -----------------------------------------------------------------------

int TKIsoPastureAnimal::getSpeedPoint() {
  // For example, 300 seconds left of 600 with speed_cash 5 costs ceil(2.5) = 3; under 10 seconds
  // left it is free.
  const int r = remainHarvestTime();
  if (r < 10 || m_growSeconds <= 0 || m_animalRow == nullptr) return 0;
  return static_cast<int>(std::ceil(static_cast<double>(r) / m_growSeconds * m_animalRow->speed_cash));
}

void TKIsoPastureAnimal::speedUpProducing(int cash) {
  if (m_animalRow == nullptr) return;
  // Stopping the walk leaves the animal where it stands, with its model cell set from that
  // position.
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
  // Taken before the feed time changes, so a feeding made here keeps the unsped time.
  Feeding* feeding = currentFeeding();
  // Ready 20 seconds ago: with now 5000 and 600 grow seconds the feed time becomes 4380, ready at
  // 4980.
  m_feedTime = CommUtil::clampToInt(static_cast<long long>(now()) - m_growSeconds - 20);
  // The cash is spent on screen before the command goes out.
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
  // Kept so an accepted reply can write the sped time into the feeding.
  const int spedTime = m_feedTime;
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(feeding);
  undo->onRefused = [this, feeding, cash](TKNetResult*) { undoSpeedUp(feeding, cash); };
  undo->onReply = [this, feeding, cash, spedTime](TKNetResult* result) {
    onSpeedUpReply(feeding, cash, spedTime, result);
  };
  undo->attachTo(command);
  command->doSend();
  // The guide step is advanced only after the command is sent.
  if (guide) {
    newbieAction();
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("Speed10002"));
    m_guideSpeedUp = true;
  }
}

void TKIsoPastureAnimal::undoSpeedUp(Feeding* feeding, int cash) {
  // The cash goes back whether or not the feeding is still current.
  if (cash > 0 && player() != nullptr) player()->updateCashAndCoin(-cash, 0);
  if (feeding == nullptr || feeding->refused) return;
  if (m_feeding == feeding) {
    // Still growing on the server: it grows from its own time again.
    m_feedTime = feeding->feedTime;
  } else {
    // Its harvest is on its way: a refused harvest brings it back so.
    feeding->unsped = true;
  }
}

void TKIsoPastureAnimal::onSpeedUpReply(Feeding* feeding, int cash, int spedTime,
                                        TKNetResult* result) {
  // The server took its own price: nothing when the animal was ready there
  // already, less when its clock is ahead of this screen's.
  const int price = std::max(0, replied(result, "speed_cash", cash));
  // For example, 5 charged and 3 replied calls updateCashAndCoin(-2), giving 2 back.
  if (price != cash && player() != nullptr) player()->updateCashAndCoin(price - cash, 0);
  // With a price above 0 the server sped it, so the feeding keeps the sped time; a price of 0
  // means it was ready there already and its time stands.
  if (feeding != nullptr && price > 0) feeding->feedTime = spedTime;
}

void TKIsoPastureAnimal::newbieAction() {
  const int v = CommUtil::toInt(TKTAConfig::shared()->getActionState("Speed10002"));
  // Steps the guide counter: -1 or 0 to 1, 1 to 2, 2 to 3; higher values stay as they are.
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
    // While the skin cannot switch, the state change waits and is retried on a later tick.
    if (!m_spineNode->getCanDoNext()) return;
    m_shownState = s;
    // The guide's animal turning ready without a speed-up just done advances the step by one, from
    // -1 straight to 1.
    if (session() != nullptr && session()->useGuide1 != 0 && m_animalRow != nullptr &&
        m_animalRow->id == kGuideChick && s == 2 && !m_guideSpeedUp) {
      const int v = CommUtil::toInt(TKTAConfig::shared()->getActionState("Speed10002"));
      NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("Speed10002"));
      TKTAConfig::shared()->setAction("Speed10002," + std::to_string(v == -1 ? 1 : v + 1));
    }
    m_spineNode->init(m_animalItemId, s, static_cast<float>(std::rand() % 13) / 3.0f, true,
                      nullptr);
    // The flag set by speedUpProducing covers only the next state change.
    m_guideSpeedUp = false;
  }
  // Re-sorted each tick while walking, so depth follows the moving animal.
  if (m_isWalking && m_pasture != nullptr) m_pasture->_sortAnimals();
  randWalk();
}

void TKIsoPastureAnimal::randWalk() {
  // Walks only while shown growing with at least 11 seconds left and no walk running.
  if (m_shownState != 1 || remainHarvestTime() < 11 || !m_canWalk) return;
  // True only when rand() % 23 is 22, about one tick in 23.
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
  // With no points it returns the current position, and m_destIdx stays as it was.
  if (flags == nullptr || points == nullptr || flags->count() == 0) return getPosition();
  const int n = static_cast<int>(flags->count());
  int k = 0;
  int tries = 0;
  // Draws random indexes until one is free, giving up after 10000 tries and keeping the last index
  // drawn.
  do {
    k = std::rand() % n;
  } while (static_cast<CCInteger*>(flags->objectAtIndex(k))->getValue() == 1 && ++tries < 10000);
  m_destIdx = k;
  return points->getControlPointAtIndex(static_cast<unsigned int>(k));
}

void TKIsoPastureAnimal::walkToDesPoint(CCPoint& point) {
  const float hx = m_pasture != nullptr ? m_pasture->getHitOffsetX() : 0.0f;
  const float hy = m_pasture != nullptr ? m_pasture->getHitOffsetY() : 0.0f;
  // The stand point is shifted by the pasture's hit offsets and its y is negated.
  const CCPoint targetPoint(point.x + hx, -point.y - hy);
  m_destPoint = targetPoint;
  const CCPoint here = getPosition();
  // Faces by mirroring: 1 when moving left or straight up or down, -1 when moving right.
  setScaleX(targetPoint.x <= here.x ? 1.0f : -1.0f);
  const float distance = ccpDistance(here, targetPoint);
  const float duration = distance / m_walkSpeed;
  // A walk of no length returns before any point is marked.
  if (!(duration > 0.000001f)) return;
  m_canWalk = false;
  m_isWalking = true;
  if (m_spineNode != nullptr) m_spineNode->init(m_animalItemId, kWalk, 0.0f, true, nullptr);
  runAction(CCSequence::createWithTwoActions(
      CCMoveTo::create(duration, targetPoint),
      CCCallFunc::create(this, callfunc_selector(TKIsoPastureAnimal::walkCallBack))));
  // The destination is marked taken and the point it left is freed.
  if (m_pasture != nullptr) {
    m_pasture->setUnusedPtArr(m_destIdx, 1);
    m_pasture->setUnusedPtArr(srcIdx, 0);
  }
  srcIdx = m_destIdx;
}

void TKIsoPastureAnimal::walkCallBack() {
  // Snaps to the destination, goes back to the growing animation, moves the model's grid cell and
  // re-sorts the depth order.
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
  // Entries read "itemid:count"; nothing flies when the target is off stage.
  TKIsoEntity* into = m_pasture != nullptr ? static_cast<TKIsoEntity*>(m_pasture) : this;
  if (into->getParent() == nullptr) return;
  CCArray* entries = CCArray::create(CCString::create(entry), nullptr);
  entries->retain();  // buildInputBack releases it
  BuildingUtil::buildingInput(
      this, entries,
      TKHandOverCall::create(into, callfuncND_selector(TKIsoEntity::buildInputBack), entries));
}

}  // namespace TillKeep
