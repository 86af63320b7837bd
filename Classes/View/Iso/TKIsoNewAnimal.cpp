/*
 * The view of a zoo animal, built on TKIsoPet. It roams with walk and run rates and radii taken
 * from its property row. It shows blinking hungry and mating bubbles and dirt flies, takes a place
 * in the mate house, and reacts to the animal door. initData reads the paces, registers the notice
 * observers that dispose removes, and builds the bubbles. onGameTick advances the blink counter
 * and lets a friend's visiting animal leave when its time ends. A tap harvests the animal, holds
 * it for the tap menu, or takes it out of the mate house. The state field, with values such as
 * RUNFREE, WAITCLICK, RUNHOUSE, RUNOUT and INRUT, decides what each tap, tick and door notice may
 * do.
 */
#include "View/Iso/TKIsoNewAnimal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "NewTutorial/TKTANewManager.h"
#include "Support/TKLocalNotification.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKAnimalPropertyDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "Util/NotifyUtil.h"
#include "Util/TKRect.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKDirtyNode.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCPoint;
using engine2d::CCString;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCSprite;

namespace {

// Skeleton actions of the walking animals.
const int kActWalk = 1;
// kActWalk, kActRun and kActIdle are the skeleton actions that the paces 1, 3 and 5 of runFree
// play.
const int kActRun = 3;
const int kActIdle = 5;
// Tap-menu tool kinds.
const int kCaressTool = 17;
const int kMateTool = 18;
const int kFeedTool = 20;
const int kYoungMateTool = 21;
// runFree draws at most this many random targets before it settles.
const int kRoamTries = 30;
// Home runs look five rings around the house, at this speed.
const int kHomeRing = 5;
const int kHomeSpeed = 100;
// Where a hungry animal outside the rail looks for food.
const int kFeedingX = 38;
const int kFeedingY = 84;
// A hunger notice is scheduled only for a wait longer than this.
const int kHungerNoticeAfter = 1800;
// The bubbles blink on every this many ticks their condition holds.
const int kBlinkTicks = 30;
// Friends' animals first stand around this cell of a friend's farm.
const int kFriendX = 43;
const int kFriendY = 86;
// Where an animal runs when the door closes behind it.
const int kDoorHomeX = 34;
const int kDoorHomeY = 67;
const int kMateHouse = 200034;
// runOutToPlay uses this value as the width, the height and the ring of the search around the play
// spot.
const int kDoorRing = 5;

bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

bool newbieGuideRuns() {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  return s != nullptr && s->useGuide1 != 0;
}

// A draw in [0, 1).
float draw01() { return static_cast<float>(std::rand() / 2147483648.0); }

// The two numbers of "a_b"; false unless both are whole numbers.
bool pairOf(const std::string& text, int& a, int& b) {
  // Only the first underscore splits the text, and each side only has to be non-empty. The numbers
  // come from CommUtil::toInt: "2_6" sets a=2 and b=6. "_6" returns false and leaves the outputs
  // untouched.
  const std::size_t cut = text.find('_');
  if (cut == std::string::npos) return false;
  const std::string first = text.substr(0, cut);
  const std::string second = text.substr(cut + 1);
  if (first.empty() || second.empty()) return false;
  a = CommUtil::toInt(first);
  b = CommUtil::toInt(second);
  return true;
}

std::string text(const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  // A key with no localized text shows as itself.
  return raw != nullptr ? raw : key;
}

}  // namespace

TKIsoNewAnimal* TKIsoNewAnimal::create() {
  auto* view = new TKIsoNewAnimal();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoNewAnimal");
  return view;
}

bool TKIsoNewAnimal::init() {
  if (!TKIsoPet::init()) return false;
  // The animal can be moved and answers double taps.
  canMoveFlag = true;
  supportDoubleClick = true;
  isSelected = false;
  // Each animal starts its blink counter between 0 and 19, so animals created together do not
  // blink in the same tick.
  tipTick = std::rand() % 20;
  return true;
}

TKNewAnimal* TKIsoNewAnimal::getNewAnimal() { return dynamic_cast<TKNewAnimal*>(m_model); }

void TKIsoNewAnimal::initData(TKEntity* model) {
  // The paces come first: the base starts the animal roaming.
  auto* animal = dynamic_cast<TKNewAnimal*>(model);
  TKAnimalPropertyDefault* property = animal != nullptr ? animal->getAnimalProperty() : nullptr;
  if (property != nullptr) {
    int a = 0, b = 0;
    if (pairOf(property->moveDis_max, a, b)) {
      roamRadiusMin = a;
      roamRadiusMax = b;
    }
    if (pairOf(property->moveRate, a, b)) {
      walkRate = a;
      runRate = b;
    }
  }
  TKIsoPet::initData(model);
  NotifyUtil* notices = NotifyUtil::shared();
  // These observers stay registered until dispose removes every observer of this view.
  notices->addObserver(this, callfuncO_selector(TKIsoNewAnimal::onCloseTip), "tipclose", nullptr);
  notices->addObserver(this, callfuncO_selector(TKIsoNewAnimal::setDisplayObjVisible),
                       "updateInRut1Visible", nullptr);
  notices->addObserver(this, callfuncO_selector(TKIsoNewAnimal::inrut1Leave), "inrut_1_leave",
                       nullptr);
  // The bubbles are built after the base initData; initNpcTip needs the skin node and builds
  // nothing without it.
  initNpcTip();
  if (!visiting() && animal != nullptr && animal->animalRow != nullptr) {
    // Told when it is hungry again, when that is a while off.
    const int left = animal->getRemainHarvestTime();
    // A notice is scheduled only on the own farm, only for a wait above kHungerNoticeAfter
    // seconds, and only while the animal holds no product.
    if (left > kHungerNoticeAfter && !animal->hasProduct) {
      TKLocalNotification::shared()->send(text("animalMsg_hunger"), left, "animalMsg_hunger");
    }
  }
  notices->addObserver(this, callfuncO_selector(TKIsoNewAnimal::onAnimalDoorClick),
                       "ONANIMALDOORCLICK", nullptr);
  addDirtyNode();
}

std::string TKIsoNewAnimal::getState() {
  TKNewAnimal* animal = getNewAnimal();
  // The prefix is "Big_" for an adult and "Little_" otherwise, including when there is no model.
  return animal != nullptr && animal->isAdult() ? "Big_" : "Little_";
}

bool TKIsoNewAnimal::canMove() {
  if (newbieGuideRuns()) return false;
  // The animal cannot be dragged while the tutorial runs, or while it eats, waits for its harvest,
  // mates or plays.
  return !(state == EAT || state == READYHARVEST || state == MATEING || isPlayingState(state));
}

int TKIsoNewAnimal::paceOf(float roll, int walk, int run, bool idleBefore) {
  if (roll < static_cast<float>(walk)) return 1;
  if (roll <= static_cast<float>(run)) return 3;
  return idleBefore ? 3 : 5;
}

int TKIsoNewAnimal::roamLimit(int roll, int radiusMin, int radiusMax) {
  // Equal (or reversed) radii leave nothing to draw from: the smaller one.
  const int span = radiusMax - radiusMin;
  // With min 3 and max 8 the span is 5, and a roll of 17 gives 17 % 5 + 3 = 5. Limits always fall
  // in [min, max), and a negative roll counts by its absolute value.
  if (span <= 0) return std::min(radiusMin, radiusMax);
  return (roll < 0 ? -roll : roll) % span + radiusMin;
}

void TKIsoNewAnimal::houseOf(int& x, int& y, int& w, int& h) { houseFootprint(x, y, w, h); }

void TKIsoNewAnimal::runFree(int mode) {
  // While the newbie tutorial runs, the zoo animals stand where they are:
  // the animal its arrow points at stays under the arrow until it is tapped.
  if (newbieGuideRuns() && !visiting()) mode = 5;
  // -1 means the pace is drawn at random, but a selected animal always idles.
  if (mode < 0) {
    mode = isSelected ? 5 : paceOf(draw01() * 10.0f, walkRate, runRate, wasIdle);
  }
  TKAnimalPropertyDefault* property =
      getNewAnimal() != nullptr ? getNewAnimal()->getAnimalProperty() : nullptr;
  if (mode == 1) {
    if (property != nullptr && property->walkSpeed > 0) speed = property->walkSpeed;
    playAction(kActWalk, true, nullptr);
  } else if (mode == 3) {
    if (property != nullptr && property->runSpeed > 0) speed = property->runSpeed;
    playAction(kActRun, true, nullptr);
  } else if (mode == 5) {
    // An idle ends through TKIsoPet::idleOver, and no target is sought.
    wasIdle = true;
    playAction(kActIdle, true, callfuncO_selector(TKIsoPet::idleOver));
    return;
  }
  // Any mode other than 1, 3 or 5 keeps the current speed and action and still looks for a target.
  wasIdle = false;
  int hx = 0, hy = 0, hw = 1, hh = 1;
  houseOf(hx, hy, hw, hh);
  TKTileManager* tiles = TKTileManager::shared();
  TKTile* tile = nullptr;
  // The loop stops at the first target that has a tile and lies within the drawn limit of the
  // house's origin cell. After kRoamTries misses, the last drawn tile is used anyway if it exists.
  for (int attempt = 0; attempt < kRoamTries; ++attempt) {
    const CCPoint p = runFreeTarget();
    tile = tiles->getTile(static_cast<int>(p.x), static_cast<int>(p.y), 1);
    const int limit = roamLimit(std::rand(), roamRadiusMin, roamRadiusMax);
    const float dx = p.x - static_cast<float>(hx);
    const float dy = p.y - static_cast<float>(hy);
    if (tile != nullptr && std::sqrt(dx * dx + dy * dy) <= static_cast<float>(limit)) break;
  }
  if (tile == nullptr) {
    wasIdle = true;
    playAction(kActIdle, true, callfuncO_selector(TKIsoPet::idleOver));
    return;
  }
  // A walkable tile, or one no entity owns, is walked to directly. An occupied tile sends the
  // search to the rings around the animal's own cells.
  if (tile->getisWalkable() || tile->getOwner() == nullptr) {
    walkToGrid(tile->getmapgridX(), tile->getmapgridY());
    return;
  }
  TKRect own;
  getIsoRect(own);
  const int single = property != nullptr ? property->moveDis_single : 1;
  // The rings go 1, 3, 5 and so on up to moveDis_single. With moveDis_single=4 the rings tried are
  // 1 and 3; with 0 or 1 only ring 1 is tried.
  for (int ring = 1; ring == 1 || ring <= single; ring += 2) {
    TKTile* around = getPositionAround(own.x, own.y, own.width, own.height, ring, false);
    if (around != nullptr) {
      walkToGrid(around->getmapgridX(), around->getmapgridY());
      return;
    }
  }
  wasIdle = true;
  playAction(kActIdle, true, callfuncO_selector(TKIsoPet::idleOver));
}

CCPoint TKIsoNewAnimal::runFreeTarget() {
  TKNewAnimal* animal = getNewAnimal();
  float cx = m_model != nullptr ? static_cast<float>(m_model->isoX) : 0.0f;
  float cy = m_model != nullptr ? static_cast<float>(m_model->isoY) : 0.0f;
  // A hungry animal outside the rail looks around the feeding spot instead of its own cell.
  if (animal != nullptr && animal->isFeedable() && isOutAnimalRail()) {
    cx = static_cast<float>(kFeedingX);
    cy = static_cast<float>(kFeedingY);
  }
  TKAnimalPropertyDefault* property = animal != nullptr ? animal->getAnimalProperty() : nullptr;
  const float reach = property != nullptr ? static_cast<float>(property->moveDis_single) : 1.0f;
  const float u1 = draw01();
  const float u2 = draw01();
  const float u3 = draw01();
  const float u4 = draw01();
  // Each axis moves up to reach cells in a random direction. From (40,50) with reach 6, draws of
  // 0.5 and 0.7 give x=43, and draws of 0.25 and 0.2 give y=48.5, which becomes cell 48 at the
  // tile lookup.
  return CCPoint(cx + reach * u1 * (u2 > 0.5f ? 1.0f : -1.0f),
                 cy + reach * u3 * (u4 > 0.5f ? 1.0f : -1.0f));
}

void TKIsoNewAnimal::runToHouse(int x, int y) {
  // This only works from RUNFREE: the door handler sets RUNFREE first for that reason.
  if (state != RUNFREE) return;
  stop(false);
  playAction(kActRun, true, nullptr);
  speed = kHomeSpeed;
  state = RUNHOUSE;
  int hx = 0, hy = 0, hw = 1, hh = 1;
  houseOf(hx, hy, hw, hh);
  // The search uses the house's width and height but is centred on the given cell, not on the
  // house. Without a tile the cell itself becomes the target.
  TKTile* tile = getPositionAround(x, y, hw, hh, kHomeRing, false);
  setTargetPoint(tile != nullptr ? tile->getmapgridX() : x, tile != nullptr ? tile->getmapgridY() : y);
  walkToGrid(targetPoint->x, targetPoint->y);
}

void TKIsoNewAnimal::setFixedPos() {
  if (m_model == nullptr) return;
  int hx = 0, hy = 0, hw = 1, hh = 1;
  houseOf(hx, hy, hw, hh);
  // The animal is placed six cells past the house's right edge and one row above it: a 4×4 house
  // at (30,60) puts it at (40,59). initTiles then claims the new cells.
  m_model->isoX = hx + hw + 6;
  m_model->isoY = hy - 1;
  setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  initTiles();
}

CCArray* TKIsoNewAnimal::currentActionTools() {
  CCArray* tools = CCArray::create();
  TKNewAnimal* animal = getNewAnimal();
  // On a friend's farm, or without an animal row, the tool list is empty.
  if (!visiting() && animal != nullptr && animal->animalRow != nullptr) {
    // Caressing is offered until the animal is fully caressed. After that the mating tool takes
    // its place, in the adult kind or the young kind.
    if (!animal->isFullCaress()) {
      tools->addObject(CCString::create("animalCaress"));
      tools->addObject(CCInteger::create(kCaressTool));
    } else {
      tools->addObject(CCString::create("animalMateing"));
      tools->addObject(CCInteger::create(animal->isAdult() ? kMateTool : kYoungMateTool));
    }
    if (animal->isFeedable()) {
      // The feeding tool's icon is the animal row's input item id.
      tools->addObject(CCString::create(std::to_string(animal->animalRow->input_id)));
      tools->addObject(CCInteger::create(kFeedTool));
    }
  }
  // The result has the form [tools, []], with the same two-list layout as the other tap menus.
  return CCArray::create(tools, CCArray::create(), nullptr);
}

CCArray* TKIsoNewAnimal::getStatusTips() {
  CCArray* tips = CCArray::create();
  TKNewAnimal* animal = getNewAnimal();
  // The tips are empty on a friend's farm or without an animal row.
  if (visiting() || animal == nullptr || animal->animalRow == nullptr) return tips;
  tips->addObject(CCString::create(text(animal->animalRow->name.c_str())));
  if (animal->isHarvestable()) {
    tips->addObject(CCString::create(text("ready to collect")));
  } else if (animal->isFeedable()) {
    tips->addObject(CCString::create(text("hungry")));
  } else {
    // A growing animal shows its remaining seconds, or "" when none are left, followed by its
    // speed point.
    const int left = animal->getRemainHarvestTime();
    tips->addObject(CCString::create(left > 0 ? std::to_string(left) : std::string()));
    tips->addObject(CCString::create(std::to_string(animal->getSpeedPoint())));
  }
  return tips;
}

int TKIsoNewAnimal::getLeftTime() {
  TKNewAnimal* animal = getNewAnimal();
  return animal != nullptr ? animal->getRemainHarvestTime() : 0;
}

int TKIsoNewAnimal::getTotalTime() {
  TKNewAnimal* animal = getNewAnimal();
  return animal != nullptr && animal->animalRow != nullptr
             ? TKModelRows::growSecondOf(animal->animalRow)
             : 0;
}

// -- binding, marks and placement ----------------------------------------------

void TKIsoNewAnimal::dispose() {
  // Observers go first, so no notice can reach the view after the base has disposed it.
  NotifyUtil::shared()->removeAllObservers(this);
  TKIsoPet::dispose();
}

void TKIsoNewAnimal::constructor() {
  if (!visiting()) {
    TKIsoPet::constructor();
    // During the tutorial the animal is kept away from the others after the base has placed it.
    if (newbieGuideRuns()) keepApartForGuide();
    return;
  }
  if (m_model == nullptr) return;
  // A friend's farm: somewhere around the friends' corner.
  const float u1 = draw01();
  const float u2 = draw01();
  const float u3 = draw01();
  const float u4 = draw01();
  // On a friend's farm the animal lands up to 5 cells either side in x and up to 10 in y of
  // kFriendX/kFriendY. With no tile there it stands one cell up and left of its house's origin.
  const float x = kFriendX + 5.0f * u1 * (u2 > 0.5f ? 1.0f : -1.0f);
  const float y = kFriendY + 10.0f * u3 * (u4 > 0.5f ? 1.0f : -1.0f);
  TKTile* tile = TKTileManager::shared()->getTile(static_cast<int>(x), static_cast<int>(y), 1);
  if (tile != nullptr) {
    m_model->isoX = tile->getmapgridX();
    m_model->isoY = tile->getmapgridY();
  } else {
    int hx = 0, hy = 0, hw = 1, hh = 1;
    houseOf(hx, hy, hw, hh);
    m_model->isoX = hx - 1;
    m_model->isoY = hy - 1;
  }
  setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
}

int TKIsoNewAnimal::distanceToOtherZooAnimal() {
  // The distance is the larger of the two axis gaps: another animal 3 cells off in x and 5 in y is
  // 5 away. With no other animal, 1<<20 is returned.
  int nearest = 1 << 20;
  CCArray* others = PetManger::shared()->getAnimalList();
  for (unsigned int i = 0; m_model != nullptr && others != nullptr && i < others->count(); ++i) {
    auto* other = dynamic_cast<TKIsoNewAnimal*>(others->objectAtIndex(i));
    if (other == nullptr || other == this || other->getModel() == nullptr) continue;
    const int d = std::max(std::abs(other->getModel()->isoX - m_model->isoX),
                           std::abs(other->getModel()->isoY - m_model->isoY));
    nearest = std::min(nearest, d);
  }
  return nearest;
}

void TKIsoNewAnimal::keepApartForGuide() {
  // Standing still beside another animal, the one the tutorial points at
  // would hide behind it (or in front of it take its taps): a spot around
  // the house a few cells from every other zoo animal.
  if (m_model == nullptr || distanceToOtherZooAnimal() >= kGuideSpacing) return;
  int hx = 0, hy = 0, hw = 1, hh = 1;
  houseOf(hx, hy, hw, hh);
  const int startX = m_model->isoX;
  const int startY = m_model->isoY;
  // The attempts cycle through rings 1, 3 and 5 around the house. The model is moved to each
  // candidate so the distance is measured from it. The view follows only on success; otherwise the
  // starting cell is put back.
  for (int attempt = 0; attempt < 40; ++attempt) {
    TKTile* tile = getPositionAround(hx, hy, hw, hh, 1 + 2 * (attempt % 3), false);
    if (tile == nullptr) continue;
    m_model->isoX = tile->getmapgridX();
    m_model->isoY = tile->getmapgridY();
    if (distanceToOtherZooAnimal() >= kGuideSpacing) {
      setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
      return;
    }
  }
  m_model->isoX = startX;
  m_model->isoY = startY;
}

void TKIsoNewAnimal::initNpcTip() {
  TKNewAnimal* animal = getNewAnimal();
  if (animal == nullptr || animal->animalRow == nullptr || skinNode == nullptr) return;
  // The bubbles are built once: an existing mating bubble or owner picture means they are already
  // there.
  if (getChildByTag(kMateBubbleTag) != nullptr || headImgNode != nullptr) return;  // made once
  TKTextureController* sheets = TKTextureController::shared();
  const float w = skinNode->getWidth();
  const float h = skinNode->getHeight();
  // A friend's animal gets only its owner's picture in a bubble, with no mating or hunger bubbles.
  // Names containing "paca" lift the bubble 50 points higher.
  if (animal->getIsFAni()) {
    // Whose animal it is: the owner's picture over it.
    CCSprite* bubble = sheets->createSpriteTryFromSheet("mailbox_bubble.png");
    if (bubble == nullptr) return;
    const float lift = animal->animalRow->name.find("paca") != std::string::npos ? 50.0f : 0.0f;
    bubble->setScale(0.7f);
    bubble->setAnchorPoint(CCPoint(0.5f, 0.5f));
    bubble->setPosition(CCPoint(0, h * 0.5f + lift));
    addChild(bubble, 100);
    CCSprite* portrait = sheets->createSpriteTryFromSheet("DefaultPortrait.png");
    if (portrait == nullptr) return;
    portrait->setPosition(CCPoint(55, 70));
    bubble->addChild(portrait);
    headImgNode = TKHeadImgNode::create();
    headImgNode->retain();
    headImgNode->initFriendCellHeadImg(portrait, animal->getFgameuid(), 1.0f);
    return;
  }
  // On a friend's farm an animal outside the mate house shows no bubbles.
  if (visiting() && animal->mateState == 0) return;
  const CCPoint p = skinNode->getPosition();
  const CCPoint top(p.x + w * 0.5f, p.y + h);
  CCSprite* mating = sheets->createSpriteTryFromSheet("newanimalMatingTip.png");
  if (mating != nullptr) {
    mating->setVisible(false);
    mating->setScale(0.7f);
    mating->setAnchorPoint(CCPoint(0.5f, 0));
    mating->setPosition(top);
    addChild(mating, 0, kMateBubbleTag);
  }
  CCSprite* hungry = sheets->createSpriteTryFromSheet("newanimalMatingTip1.png");
  if (hungry != nullptr) {
    hungry->setVisible(false);
    hungry->setScale(0.7f);
    hungry->setAnchorPoint(CCPoint(0.5f, 0));
    hungry->setPosition(top);
    addChild(hungry, 0, kHungryBubbleTag);
    // The food icon carries the same tag as its bubble, so hideUnNeededTip and onGameTick find it
    // under kHungryBubbleTag inside the hungry bubble.
    if (CCSprite* food = sheets->createSpriteTryFromSheet("333011.png")) {
      food->setScale(0.5f);
      food->setPosition(CCPoint(40, 50));
      hungry->addChild(food, 0, kHungryBubbleTag);
    }
  }
  // The mate-house leave marker exists only on the own farm; setInRut decides when it shows.
  if (!visiting()) {
    CCSprite* leave = sheets->createSpriteTryFromSheet("frienddelete.png");
    if (leave != nullptr) {
      leave->setVisible(false);
      leave->setAnchorPoint(CCPoint(0.5f, 0));
      leave->setPosition(CCPoint(p.x + w * 0.5f * 0.8333333f, p.y + h * 0.5f * 0.8333333f));
      addChild(leave, 0, kLeaveMateHouseTag);
    }
  }
}

void TKIsoNewAnimal::addDirtyNode() {
  TKNewAnimal* animal = getNewAnimal();
  // Flies are added only to a dirty animal and only when none are there yet. The tag also serves
  // as the z order.
  if (animal == nullptr || !animal->getIsDirty() || getChildByTag(kDirtTag) != nullptr) return;
  TKDirtyNode* flies = TKDirtyNode::create();
  if (flies == nullptr) return;
  flies->setState(nullptr);
  addChild(flies, kDirtTag, kDirtTag);
}

void TKIsoNewAnimal::removeDirtyNode() {
  if (CCNode* flies = getChildByTag(kDirtTag)) flies->removeFromParentAndCleanup(true);
}

void TKIsoNewAnimal::hideUnNeededTip() {
  for (int tag : {kMateBubbleTag, kHungryBubbleTag}) {
    CCNode* bubble = getChildByTag(tag);
    if (bubble == nullptr) continue;
    bubble->stopAllActions();
    bubble->setVisible(false);
    // Only the hungry bubble holds a child under kHungryBubbleTag; the lookup finds nothing in the
    // mating bubble.
    if (CCNode* icon = bubble->getChildByTag(kHungryBubbleTag)) {
      icon->stopAllActions();
      icon->setVisible(false);
    }
  }
}

void TKIsoNewAnimal::blink(CCNode* bubble) {
  using namespace engine2d;
  bubble->setVisible(true);
  bubble->stopAllActions();
  // One blink takes 20 seconds: a 5-second fade out, 10 seconds hidden, and a 5-second fade back
  // in. Any earlier blink is stopped first.
  bubble->runAction(CCSequence::create(CCFadeOut::create(5.0f), CCDelayTime::create(10.0f),
                                       CCFadeIn::create(5.0f), nullptr));
  if (skinNode != nullptr) {
    const engine2d::CCRect box = skinNode->getbox();
    // The bubble moves to the top middle of the skin's box, 32 points down, so it follows the
    // skin's current size.
    bubble->setPosition(CCPoint(box.getMidX(), box.getMaxY() - 32.0f));
  }
}

// -- the second tick ------------------------------------------------------------------

void TKIsoNewAnimal::onGameTick() {
  TKNewAnimal* animal = getNewAnimal();
  if (animal == nullptr) return;
  if (animal->getIsFAni()) {
    // A friend's visitor whose time is up walks off (once).
    if (state != GOHOME && animal->getEndTime() <= CommUtil::getCurrentTime()) {
      leavesFarm = true;
      endMate();
    }
    return;
  }
  // While canMoveFlag is off, every tick puts the animal back to waiting in place.
  if (!canMoveFlag) stopForGuide();
  if (isPlayingState(state)) return;
  CCNode* mating = getChildByTag(kMateBubbleTag);
  CCNode* hungry = getChildByTag(kHungryBubbleTag);
  if (animal->isFeedable()) {
    // Hungry and mating blinks share one counter, so each fires once every kBlinkTicks ticks.
    // Ticks that return early here skip hideUnNeededTip.
    if (++tipTick < kBlinkTicks) return;
    tipTick = 0;
    // The hungry bubble stays hidden during the tutorial, in the mate house (mateState 1 or more),
    // and for a friend's mating animal.
    if (hungry != nullptr && !newbieGuideRuns() && animal->mateState < 1 &&
        !animal->getIsFMateAni()) {
      if (CCNode* icon = hungry->getChildByTag(kHungryBubbleTag)) {
        icon->setVisible(true);
        icon->stopAllActions();
        icon->runAction(engine2d::CCSequence::create(
            engine2d::CCFadeOut::create(5.0f), engine2d::CCDelayTime::create(10.0f),
            engine2d::CCFadeIn::create(5.0f), nullptr));
      }
      blink(hungry);
    }
  } else if (animal->canBreed() && state != READYHARVEST) {
    if (++tipTick < kBlinkTicks) return;
    tipTick = 0;
    if (mating != nullptr && !newbieGuideRuns()) blink(mating);
  } else {
    hideUnNeededTip();
  }
}

// -- taps --------------------------------------------------------------------------

void TKIsoNewAnimal::onClick() {
  TKNewAnimal* animal = getNewAnimal();
  // A friend's mating animal ignores taps. A friend's animal only names its owner and kind.
  if (animal == nullptr || animal->getIsFMateAni()) return;
  if (animal->getIsFAni()) {
    const std::string owner = std::to_string(animal->getFgameuid());
    const std::string name = animal->animalRow != nullptr ? text(animal->animalRow->name.c_str())
                                                          : std::string();
    TKShowScrollingText::create(TKLocalization::sharedLocalization()->getTextEx(
                                    "Animal_house_animal_tip", owner.c_str(), name.c_str()),
                                CCPoint(0, 0), 3.0f, engine2d::ccBLACK, 32.0f);
    return;
  }
  if (isPlayingState(state) || state == EAT || visiting()) return;
  if (newbieGuideRuns()) {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("clickAniaml"));
    TKTANewManager::shared()->removeArrow();
  }
  if (state == READYHARVEST) {
    // Harvesting needs room in the storage; a full one opens the full-storage layer, and the
    // animal keeps waiting.
    if (canHarvest()) {
      doNewHarvestCommand();
      runFree(-1);
    } else {
      Gui::shared()->showFullStorageLayer("machine");
    }
  } else if (state == RUNFREE || state == WAITCLICK) {
    // The animal stops its walk and the model snaps to the cell it is on now, so the tap menu and
    // the tiles match what is shown. tipOpen lets onCloseTip restart the roaming.
    stopAllActions();
    CC_SAFE_RELEASE_NULL(path);
    state = WAITCLICK;
    if (m_model != nullptr) {
      const GridPoint cell = TKMap::openGlToGrid(getPosition());
      m_model->isoX = cell.x;
      m_model->isoY = cell.y;
    }
    initTiles();
    runFree(5);
    ClickTips::shared()->show(this, animal->itemId);
    tipOpen = true;
    if (TKGameIsoStageLayer* st = TKGameController::shared()->getIsoStage()) {
      st->animalEnterMoving(this);
    }
  } else if (state == INRUT) {
    // A tap on an animal in the mate house takes it out.
    moveOut();
  }
}

void TKIsoNewAnimal::onDoubleClick() {
  TKNewAnimal* animal = getNewAnimal();
  if (animal == nullptr || animal->getIsFMateAni()) return;
  if (animal->getIsFAni()) {
    // A double tap on a friend's animal visits its owner's farm.
    TKGameController::shared()->visitNeighbor(animal->getFgameuid(), "", false);
    return;
  }
  if (visiting() || isPlayingState(state) || state == INRUT || state == EAT) return;
  doCareless(true);
}

// -- holding, resetting and the mate house ---------------------------------------------

void TKIsoNewAnimal::toResetAction() {
  stop(false);
  TKNewAnimal* animal = getNewAnimal();
  // A harvestable animal on the own farm sleeps; any other animal roams. Afterwards the mate-house
  // state is applied again on top.
  if (!visiting() && animal != nullptr && animal->isHarvestable()) {
    sleep(nullptr);
  } else {
    runFree(-1);
  }
  if (animal == nullptr) return;
  if (animal->mateState > 0) setInRut(animal->mateState);
  if (animal->getIsFMateAni()) setFMateAniState();
}

void TKIsoNewAnimal::stopForGuide() {
  // A mating animal is left as it is.
  if (state == MATEING) return;
  stopAllActions();
  CC_SAFE_RELEASE_NULL(path);
  state = WAITCLICK;
  runFree(5);
}

bool TKIsoNewAnimal::mateHouseAnchor(int& x, int& y) {
  TKBuildingDefault* row = TKModelRows::building(kMateHouse);
  if (row == nullptr) return false;
  int a = 0, b = 0;
  // The mate house's position is read from its row as "x_y". Without it no mate-house state
  // changes, not even mateState.
  if (!pairOf(TKModelRows::isoPosOf(row), a, b)) return false;
  x = a;
  y = b;
  return true;
}

void TKIsoNewAnimal::setInRut(int v) {
  TKNewAnimal* animal = getNewAnimal();
  int gx = 0, gy = 0;
  if (animal == nullptr || !mateHouseAnchor(gx, gy)) return;
  animal->mateState = v;
  CCNode* leave = getChildByTag(kLeaveMateHouseTag);
  // Leaving the mate house shows the skin and flies, hides the marker, and starts roaming. The
  // view is then drawn 8 cells right and 6 down from the house's anchor.
  if (v < 1) {
    if (skinNode != nullptr) skinNode->setVisible(true);
    if (CCNode* flies = getChildByTag(kDirtTag)) flies->setVisible(true);
    if (leave != nullptr) leave->setVisible(false);
    stop(false);
    state = RUNFREE;
    runFree(-1);
    setPosition(TKMap::gridToOpengl(gx + 8, gy + 6));
    return;
  }
  stop(false);
  state = INRUT;
  playAction(kActIdle, true, nullptr);
  GridPoint drawn(0, 0);
  // Slots 1 to 3 are drawn at anchor+(4,4), anchor+(5,3) mirrored, and anchor+(3,5) facing right.
  // Slot 1 leaves the skin's visibility to setDisplayObjVisible.
  if (v == 1) {
    drawn = GridPoint(gx + 4, gy + 4);
  } else if (v == 2) {
    drawn = GridPoint(gx + 5, gy + 3);
    if (skinNode != nullptr) {
      skinNode->setVisible(true);
      skinNode->setScaleX(-1.0f);
    }
  } else if (v == 3) {
    drawn = GridPoint(gx + 3, gy + 5);
    if (skinNode != nullptr) {
      skinNode->setVisible(true);
      skinNode->setScaleX(1.0f);
    }
  }
  setPosition(TKMap::gridToOpengl(drawn.x, drawn.y));
  // Whatever slot it is drawn in, the model stands on the house's anchor cell.
  if (m_model != nullptr) {
    m_model->isoX = gx;
    m_model->isoY = gy;
  }
  // The leave marker shows only in slot 1, and only while the pet manager reports no mate.
  if (leave != nullptr) leave->setVisible(v == 1 && !PetManger::shared()->hasMate());
}

void TKIsoNewAnimal::setFMateAniState() {
  TKNewAnimal* animal = getNewAnimal();
  int gx = 0, gy = 0;
  if (animal == nullptr || !mateHouseAnchor(gx, gy)) return;
  stop(false);
  state = INRUT;
  playAction(kActIdle, true, nullptr);
  // A friend's mating animal always takes the third slot, facing right, with no leave marker.
  if (skinNode != nullptr) {
    skinNode->setVisible(true);
    skinNode->setScaleX(1.0f);
  }
  setPosition(TKMap::gridToOpengl(gx + 3, gy + 5));
  if (m_model != nullptr) {
    m_model->isoX = gx;
    m_model->isoY = gy;
  }
  if (CCNode* leave = getChildByTag(kLeaveMateHouseTag)) leave->setVisible(false);
}

void TKIsoNewAnimal::inrut1Leave(CCObject* /*sender*/) {
  TKNewAnimal* animal = getNewAnimal();
  if (animal == nullptr || skinNode == nullptr) return;
  // Only an animal in mate-house slot 2 or 3, or a friend's mating animal, reacts to this notice.
  if (animal->mateState <= 1 && !animal->getIsFMateAni()) return;
  if (animal->getIsFMateAni()) {
    leavesFarm = true;
    endMate();
    return;
  }
  // On the own farm the animal leaves the mate house. On a friend's farm it goes back to slot 1.
  setInRut(visiting() ? 1 : 0);
}

void TKIsoNewAnimal::setDisplayObjVisible(CCObject* value) {
  TKNewAnimal* animal = getNewAnimal();
  auto* shown = dynamic_cast<CCInteger*>(value);
  // Only the slot-1 animal is affected, and only a CCInteger of 0 or 1 is accepted.
  if (animal == nullptr || shown == nullptr || animal->mateState != 1 || skinNode == nullptr) {
    return;
  }
  if (shown->getValue() != 0 && shown->getValue() != 1) return;
  const bool visible = shown->getValue() == 1;
  skinNode->setVisible(visible);
  if (CCNode* leave = getChildByTag(kLeaveMateHouseTag)) leave->setVisible(visible);
  if (CCNode* flies = getChildByTag(kDirtTag)) flies->setVisible(visible);
}

void TKIsoNewAnimal::onMateHouseClick() {
  TKNewAnimal* animal = getNewAnimal();
  // Only an adult in slot 1 opens the choose panel.
  if (animal == nullptr || !animal->isAdult() || animal->mateState != 1) return;
  showChoosePanel();
  tipOpen = true;
}

void TKIsoNewAnimal::onCloseTip(CCObject* /*sender*/) {
  // Roaming restarts only when this animal's tap opened the menu, keepTipOpen is off, and the
  // animal still waits.
  if (!tipOpen || keepTipOpen || state != WAITCLICK) return;
  tipOpen = false;
  state = RUNFREE;
  runFree(5);
}

// -- the animal door ------------------------------------------------------------------

void TKIsoNewAnimal::getTargetTime(float draw, const std::string& temperament, int* x, int* y) {
  *x = 15 + static_cast<int>(draw * 30.0f);
  if (temperament == "brave") {
    *y = 30;
  } else if (temperament == "lively") {
    *y = 40;
  } else {
    *y = 55;
  }
}

void TKIsoNewAnimal::runOutToPlay() {
  if (state != RUNFREE) return;
  TKNewAnimal* animal = getNewAnimal();
  TKAnimalPropertyDefault* property = animal != nullptr ? animal->getAnimalProperty() : nullptr;
  int x = 0, y = 0;
  // The property row's name serves as the temperament.
  getTargetTime(draw01(), property != nullptr ? property->name : std::string(), &x, &y);
  stop(false);
  playAction(kActRun, true, nullptr);
  if (property != nullptr && property->runSpeed > 0) speed = property->runSpeed;
  state = RUNOUT;
  // With no tile in the ring around the play spot, the spot itself becomes the target.
  TKTile* tile = getPositionAround(x, y, kDoorRing, kDoorRing, kDoorRing, false);
  setTargetPoint(tile != nullptr ? tile->getmapgridX() : x, tile != nullptr ? tile->getmapgridY() : y);
  walkToGrid(targetPoint->x, targetPoint->y);
}

void TKIsoNewAnimal::onAnimalDoorClick(CCObject* /*sender*/) {
  const char* key = visiting() ? "ANIMALDOOR_STATE_FRIEND" : "ANIMALDOOR_STATE";
  // Own farms and friends' farms keep separate door states under separate keys.
  const int door = TKStaticData::shared()->getInt(key, 0);
  const bool outside = isOutAnimalRail();
  if (door == 1 && state == RUNFREE && !outside) {
    runOutToPlay();
  } else if (door == 0 && state == RUNHOUSE && outside) {
    // The state is set to RUNFREE first because runToHouse does nothing from any other state. The
    // animal then runs home again, this time to the door's home cell.
    state = RUNFREE;
    clearTargetPoint();
    CC_SAFE_RELEASE_NULL(path);
    runToHouse(kDoorHomeX, kDoorHomeY);
  } else if (door == 0 && state == RUNOUT && !outside) {
    // The door closed before a running-out animal got past the rail, so it stays inside and roams.
    state = RUNFREE;
    stop(false);
    runFree(-1);
  } else if (state == RUNFREE) {
    // A new roaming target under the new door state.
    stop(false);
    runFree(-1);
  }
}

}  // namespace TillKeep
