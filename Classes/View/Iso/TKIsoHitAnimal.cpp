/*
 * Runs one pest creature on the map. initData picks how many hits kill it, from 2 to 4. initSkin
 * builds the creature node and a hidden three-part hit bar. Each tap in onClick counts a hit,
 * shrinks the bar, leaves a short-lived mark and makes the pest jump with moveAnimal. A tap is
 * ignored while the pest is jumping or once it is dead. When the death animation ends, animationCB
 * flies the reward to the HUD and sends the claim. A refusal takes the credited items back out of
 * the package, and addValueForPlayer removes the pest once the flight lands.
 */
#include "View/Iso/TKIsoHitAnimal.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKHitAnimalMananger.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Tutorial/TKTAManager.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKHitAnimalNode.h"

using engine2d::CCCallFunc;
using engine2d::CCCallFuncND;
using engine2d::CCCallFuncO;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCSprite;
using engine2d::CCString;

namespace TillKeep {

namespace {

// The bar sprite inside the hit bar.
const int kBarTag = 2;
// The hit bar hides this long after the last hit.
const int kBarShownFor = 6;

// True while the first pending user-guide flag is set on the session.
bool pestGuide() {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  return session != nullptr && session->userGuidePending1 != 0;
}

// The first key of a reward dictionary, or "".
std::string firstKey(CCDictionary* reward) {
  CCDictElement* element = nullptr;
  // A dictionary has no fixed order, so "first" is whichever key the iteration yields first. An
  // empty or null dictionary gives "".
  CCDICT_FOREACH(reward, element) { return element->getStrKey(); }
  return "";
}

}  // namespace

TKIsoHitAnimal* TKIsoHitAnimal::create() {
  auto* view = new TKIsoHitAnimal();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoHitAnimal");
  return view;
}

TKIsoHitAnimal::~TKIsoHitAnimal() {
  // The tick is unscheduled first, so a pending one-second timer cannot call into a destroyed
  // view.
  unschedule(schedule_selector(TKIsoHitAnimal::onGameTick));
  setRewardDic(nullptr);
  CC_SAFE_RELEASE(flownReward);
}

bool TKIsoHitAnimal::init() {
  if (!TKIsoEntity::init()) return false;
  return true;
}

void TKIsoHitAnimal::setRewardDic(CCDictionary* reward) {
  // Retaining before releasing lets the same dictionary be set again without being freed in
  // between. Null clears the reward.
  CC_SAFE_RETAIN(reward);
  CC_SAFE_RELEASE(rewardDic);
  rewardDic = reward;
}

void TKIsoHitAnimal::initData(TKEntity* model) {
  // As the base does, without claiming map tiles: pests stand anywhere.
  CC_SAFE_RETAIN(model);
  CC_SAFE_RELEASE(m_model);
  m_model = model;
  TKRect r;
  getIsoRect(r);
  const CCPoint p1 = TKMap::gridToOpengl(r.x, r.y);
  const CCPoint p2 = TKMap::gridToOpengl(r.x + r.width, r.y + r.height);
  // p1 is the grid origin corner and p2 the far corner. The rectangle starts at p2, is as wide as
  // p2.x - p1.x and as tall as p1.y - p2.y.
  footprintRect = engine2d::CCRect(p2.x, p2.y, p2.x - p1.x, p1.y - p2.y);
  // Example: a draw of 0.5 gives 2 + int(1.5) = 3 hits. A draw below 1 gives 2 to 4; the cap also
  // holds 4 if the draw reaches 1.
  hitsNeeded = 2 + static_cast<int>(3.0f * TKHitAnimalMananger::random());
  if (hitsNeeded > 4) hitsNeeded = 4;
}

void TKIsoHitAnimal::initSkin() {
  CCNode* skin = CCNode::create();
  setSkin(skin);
  animalNode = TKHitAnimalNode::create();
  if (animalNode != nullptr) {
    animalNode->init(m_model != nullptr ? m_model->name : "", 3, false, nullptr);
    animalNode->setPosition(CCPoint(0, -64));
    skin->addChild(animalNode);
  }
  addChild(skin);
  const float w = animalNode != nullptr ? animalNode->getWidth() : 0;
  const float h = animalNode != nullptr ? animalNode->getHeight() : 0;
  const CCPoint at = animalNode != nullptr ? animalNode->getPosition() : CCPoint(0, 0);
  // Only half the creature's height plus 50 counts as display height, and the offset below matches
  // it, so the touch area sits around the upper part.
  setDisplayContentSize(w, h * 0.5f + 50);
  setContentPosition(getPosition());
  setContentPositionOffset(at.x - w * 0.5f, at.y + h * 0.5f + 50, true);
  // The view is placed on the model's cell after the skin is built. Without a model it stays where
  // it is.
  if (m_model != nullptr) setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));

  hitBar = engine2d::CCLayer::create();
  hitBar->setPosition(CCPoint(0, -40));
  hitBar->setVisible(false);
  addChild(hitBar);
  TKTextureController* textures = TKTextureController::shared();
  if (CCSprite* back = textures->createSpriteTryFromSheet("sProgressBarbg1.png")) {
    hitBar->addChild(back);
  }
  if (CCSprite* bar = textures->createSpriteTryFromSheet("sProgressBar.png")) {
    bar->setAnchorPoint(CCPoint(0, 0.5f));
    // With the left-edge anchor and the shift by half a width, setScaleX in updateTip shrinks the
    // bar toward its left end.
    bar->setPosition(CCPoint(-0.5f * bar->getContentSize().width, -1));
    hitBar->addChild(bar, 0, kBarTag);
  }
  if (CCSprite* front = textures->createSpriteTryFromSheet("sProgressBarBg2.png")) {
    hitBar->addChild(front);
  }
  TKIsoEntity::initSkin();
}

bool TKIsoHitAnimal::checkOver(int gx, int gy) {
  if (animalNode == nullptr) return false;
  // A grid cell counts as over the pest when its screen point falls inside the bounding box.
  // Without a creature node nothing is ever over it.
  return getBoundBox().containsPoint(TKMap::gridToOpengl(gx, gy));
}

void TKIsoHitAnimal::updateTip(bool hide) {
  if (hitBar == nullptr) return;
  if (hide) {
    hitBar->setVisible(false);
    return;
  }
  CCNode* bar = hitBar->getChildByTag(kBarTag);
  if (bar == nullptr || hitsNeeded <= 0) return;
  hitBar->setVisible(true);
  // The bar shows the share of hits left. Example: 3 needed and 1 done gives 2/3. The check above
  // keeps hitsNeeded from being zero here.
  bar->setScaleX(static_cast<float>(hitsNeeded - hitCount) / static_cast<float>(hitsNeeded));
}

void TKIsoHitAnimal::onClick() {
  TKHitAnimalMananger* pests = TKHitAnimalMananger::shared();
  if (pestGuide() && pests->getFarmlandAnimal() != nullptr) {
    TKTAManager::shared()->removeAni();
    NotifyUtil::shared()->postNotification("TUTORIALNOTIFY",
                                           CCString::create("farmlandAnimalClicked"));
  }
  // The hit sound plays on every tap, even one that is then ignored.
  TKAudioEngine::shared()->playEffect("AnimalHit", false);
  // A tap during a jump or after death counts nothing.
  if (hitCount >= hitsNeeded || isMoving) return;

  ++hitCount;
  lastHitTime = CommUtil::getCurrentTime();
  updateTip(false);
  // The bar hides a while after the last hit.
  schedule(schedule_selector(TKIsoHitAnimal::onGameTick), 1.0f);
  if (animalNode != nullptr) {
    if (hitCount >= hitsNeeded) {
      // The last hit plays state 0 with animationCB as its end; earlier hits play state 2 with no
      // callback.
      animalNode->setState(
          0, false, CCCallFuncO::create(this, callfuncO_selector(TKIsoHitAnimal::animationCB),
                                        nullptr));
    } else {
      animalNode->setState(2, false, nullptr);
    }
  }
  CCNode* over = UIUtil::getContainerByTag(TKHitAnimalMananger::kPestContainer);
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (over != nullptr && stage != nullptr) {
    if (CCSprite* mark = TKTextureController::shared()->createSpriteTryFromSheet("pia.png")) {
      mark->setAnchorPoint(CCPoint(0.5f, 0.5f));
      // The mark goes where the last touch landed, converted into the pest container's space, and
      // removeCB deletes it after half a second.
      mark->setPosition(over->convertToNodeSpace(stage->getLastTouchPos()));
      over->addChild(mark);
      mark->runAction(engine2d::CCSequence::create(
          engine2d::CCDelayTime::create(0.5f),
          CCCallFuncND::create(this, callfuncND_selector(TKIsoHitAnimal::removeCB), nullptr),
          nullptr));
    }
  }
  // The pest jumps on every counted hit, the killing one included.
  moveAnimal();
}

void TKIsoHitAnimal::moveAnimal() {
  if (m_model == nullptr) return;
  const float r1 = TKHitAnimalMananger::random();
  const float r2 = TKHitAnimalMananger::random();
  // d is 3 when r2 < 0.8 and 4 when r2 is in [0.8, 1).
  int d = static_cast<int>(5.0f * r2);
  if (d < 3) d = 3;
  // v is in [-1, 1). r1 >= 0.75 moves +x; 0.5 to 0.75 moves -x; 0.25 to 0.5 moves +y; below 0.25
  // moves -y. Example: r1 = 0.6 gives v = 0.2, so x goes down by d.
  const float v = 2.0f * r1 - 1.0f;
  if (v >= 0.5f) {
    // The model cell changes at once. The view only catches up over the 0.5 s move, and isMoving
    // blocks hits until moveCB.
    m_model->isoX += d;
  } else if (v >= 0.0f) {
    m_model->isoX -= d;
  } else if (v >= -0.5f) {
    m_model->isoY += d;
  } else {
    m_model->isoY -= d;
  }
  isMoving = true;
  runAction(engine2d::CCEaseExponentialOut::create(engine2d::CCSequence::create(
      engine2d::CCMoveTo::create(0.5f, TKMap::gridToOpengl(m_model->isoX, m_model->isoY)),
      CCCallFunc::create(this, callfunc_selector(TKIsoHitAnimal::moveCB)), nullptr)));
}

void TKIsoHitAnimal::moveCB() { isMoving = false; }

void TKIsoHitAnimal::removeCB(CCNode* node, void*) {
  if (node != nullptr && node->getParent() != nullptr) node->removeFromParentAndCleanup(true);
}

void TKIsoHitAnimal::onGameTick(float) {
  // Each one-second tick hides the bar once kBarShownFor has passed since the last hit.
  if (CommUtil::getCurrentTime() - lastHitTime >= kBarShownFor) updateTip(true);
}

void TKIsoHitAnimal::animationCB(CCObject*) {
  // Without a reward, the pest dies with no flight and no claim.
  if (rewardDic == nullptr || rewardDic->count() == 0) return;
  // The view keeps the flown reward: a flight that never arrives (the farm
  // is left) must not leave it behind.
  CC_SAFE_RELEASE(flownReward);
  flownReward = CCDictionary::create();
  // The reward dictionary is wrapped under "packageReward", the key the collect flight reads.
  flownReward->setObject(rewardDic, "packageReward");
  flownReward->retain();
  BuildingUtil::buildingCollect(
      this, flownReward,
      CCCallFuncND::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), flownReward),
      true, CCPoint(0, 0));

  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("reward/GetRandomReward");
  // Only one item id is sent with the claim, even if the reward holds several.
  command->add("itemid", firstKey(rewardDic));
  TKHitAnimalMananger* pests = TKHitAnimalMananger::shared();
  if (pests->getFarmlandAnimal() != nullptr) {
    // The farmland guide pest is cleared here, so the guideKey is sent with only one claim.
    pests->setFarmlandAnimal(nullptr);
    command->add("guideKey", "farmlandAnimalClicked");
  }
  // A refused claim takes back what the flight put into the package (the
  // callback keeps this view, and so its reward, alive until the answer).
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoHitAnimal::onClaimRefused), nullptr));
  command->doSend();
}

void TKIsoHitAnimal::onClaimRefused(CCObject*) {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  if (session == nullptr || rewardDic == nullptr) return;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(rewardDic, element) {
    // Each value is read as a count and taken back out. Example: {"5001": "2"} lowers item 5001 by
    // 2. Values that are not strings are skipped.
    auto* count = dynamic_cast<CCString*>(element->getObject());
    if (count != nullptr) session->updatePackageItemCountById(element->getStrKey(), -count->intValue());
  }
}

void TKIsoHitAnimal::addValueForPlayer(CCNode* icon, void* data) {
  // The base lets go of the reward it is handed; the view keeps its own.
  if (data != nullptr && data == flownReward) flownReward->retain();
  TKIsoEntity::addValueForPlayer(icon, data);
  // The pest is removed only after the reward has landed and been credited.
  TKHitAnimalMananger::shared()->removeAnimal(this);
}

}  // namespace TillKeep
