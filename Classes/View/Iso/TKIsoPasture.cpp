/*
 * Draws a pasture building as layered sprites: a base, an animal layer and a front. It places one
 * animal view per entry of the model's feed list on a stand point read from the building row.
 * Taps, dragged tools and dropped animals pick one of those animals, remember it in sAnimal and
 * route feeding, harvesting, stealing, speed-up and status texts through it. Adding an animal
 * changes coins, the feed list and the layer at once, then sends a request whose success or
 * failure callback settles or undoes those changes through a first-in first-out queue of prices.
 * Game ticks drive the animals and spaced-out animal voices.
 */
#include "View/Iso/TKIsoPasture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPastureAnimal.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Tool kinds: currentActionTools pairs each with its tool id, and checkOver and onFingerOver react
// to these three only.
const int kHarvestKind = 2;
const int kFeedKind = 3;
const int kStealKind = 8;
// Animal item id that the tutorial steps "Speed10002" and "Buy10002" count and buy.
const int kGuideChick = 10002;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
// A missing session counts as no tutorial, so the guide branches never touch a null session.
bool inGuide() { return session() != nullptr && session()->useGuide1 != 0; }
std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
void say(const std::string& message) {
  TKShowScrollingText::create(message, CCPoint(0, 0), 3.0f, ccBLACK, 32.0f);
}
// Null when no tool is held or the held tool is not a GameTool.
GameTool* heldTool() {
  return dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
}

// The numbers of a list column, whatever separators the row used.
std::vector<float> numbersOf(const std::vector<std::string>& raw) {
  std::string joined;
  // The trailing comma after each part flushes the last number, which no separator would otherwise
  // end.
  for (const std::string& part : raw) joined += part + ",";
  std::vector<float> out;
  std::string cur;
  for (char c : joined) {
    if (c == ',' || c == ' ' || c == ':' || c == '_' || c == '|') {
      if (!cur.empty()) out.push_back(static_cast<float>(std::atof(cur.c_str())));
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

// Both bounds are included: randomIn(300, 500) returns 300 to 500. It needs high >= low.
int randomIn(int low, int high) { return low + std::rand() % (high - low + 1); }

}  // namespace

// Two-step construction: a failed init deletes the object and returns null; a good one is
// autoreleased, so the caller must retain it to keep it.
TKIsoPasture* TKIsoPasture::create() {
  auto* view = new TKIsoPasture();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoPasture");
  return view;
}

// dispose releases and nulls the point arrays and sound list, so these releases do nothing after
// it; the animal layer is released only here and in initSkin.
TKIsoPasture::~TKIsoPasture() {
  CC_SAFE_RELEASE(m_animalLayer);
  CC_SAFE_RELEASE(allPtArr);
  CC_SAFE_RELEASE(unusedPtArr);
  CC_SAFE_RELEASE(m_playedSounds);
}

bool TKIsoPasture::init() {
  if (!TKIsoEntity::init()) return false;
  sAnimal = nullptr;
  m_readyChickCount = 0;
  // Each voice starts with its own random countdown in ticks (chick 20 to 99, cow 30 to 89, sheep
  // 40 to 79), which onGameTick redraws with the same ranges.
  m_chickSoundTicks = std::rand() % 80 + 20;
  m_cowSoundTicks = std::rand() % 60 + 30;
  m_sheepSoundTicks = std::rand() % 40 + 40;
  m_canPlaySound = true;
  m_soundDelayMs = 0;
  return true;
}

// Each pasture holds a single kind of animal: the first input id of its building row, or 0 when
// there is no row or no input.
int TKIsoPasture::getAnimalItemId() {
  TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr;
  if (row == nullptr || row->input_idVec.empty()) return 0;
  return CommUtil::toInt(row->input_idVec[0]);
}

TKAnimalDefault* TKIsoPasture::getAnimalRow() { return TKModelRows::animal(getAnimalItemId()); }

// -- skin and animals ---------------------------------------------------------------

void TKIsoPasture::initSkin() {
  // Rebuilding the skin drops the old skin node, sound list and animal layer. initSkin can
  // therefore run again on the same pasture without stacking sprites or leaking retains.
  TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr;
  CC_SAFE_RELEASE(m_playedSounds);
  m_playedSounds = CCArray::create();
  m_playedSounds->retain();
  if (m_skinNode != nullptr) m_skinNode->removeFromParentAndCleanup(true);
  m_skinNode = CCNode::create();
  std::vector<float> a = row != nullptr ? numbersOf(row->assetposinfoVec) : std::vector<float>();
  std::vector<float> f = row != nullptr ? numbersOf(row->frontmcposVec) : std::vector<float>();
  // Short position lists are padded with zeros, so the indexes below stay in range. An empty
  // assetposinfo puts the base at (0, 0).
  a.resize(std::max<size_t>(a.size(), 4), 0.0f);
  f.resize(std::max<size_t>(f.size(), 2), 0.0f);
  const int a0 = static_cast<int>(a[0]), a1 = static_cast<int>(a[1]);
  const int a2 = static_cast<int>(a[2]), a3 = static_cast<int>(a[3]);
  const int f0 = static_cast<int>(f[0]), f1 = static_cast<int>(f[1]);
  std::string name = row != nullptr ? row->name : "";
  // The sprite prefix is the row name minus its last five characters. A name of five characters or
  // fewer gives an empty prefix and looks up "_House_basemc.png".
  name = name.size() > 5 ? name.substr(0, name.size() - 5) : std::string();
  CCSprite* base =
      TKTextureController::shared()->createSpriteTryFromSheet((name + "_House_basemc.png").c_str());
  // The base's top-left corner sits at (a2 - a0, a1 - a3). For example, a = 10, 50, 30, 20 gives
  // (20, 30). The animal layer shares this origin, so stand points are measured from the base's
  // corner.
  const CCPoint basePos(static_cast<float>(a2 - a0), static_cast<float>(a1 - a3));
  if (base != nullptr) {
    base->setVisible(true);
    base->setAnchorPoint(CCPoint(0, 1));
    base->setPosition(basePos);
    m_skinNode->addChild(base, 0);
  }
  const std::vector<float> hit =
      row != nullptr ? numbersOf(row->hittestposVec) : std::vector<float>();
  // The hit offset shifts every stand point and the fallback spot where animals wait.
  m_hitOffsetX = hit.size() > 0 ? hit[0] : 0.0f;
  m_hitOffsetY = hit.size() > 1 ? hit[1] : 0.0f;
  _initHittest();
  CC_SAFE_RELEASE(m_animalLayer);
  m_animalLayer = CCNode::create();
  m_animalLayer->setAnchorPoint(CCPoint(0, 1));
  // The layer sits above the base (z 0) with the front also at z 1. The front is added later, so
  // it draws over the animals.
  m_animalLayer->setPosition(basePos);
  m_animalLayer->retain();
  m_skinNode->addChild(m_animalLayer, 1);
  CCSprite* front = TKTextureController::shared()->createSpriteTryFromSheet(
      (name + "_House_frontmc.png").c_str());
  if (front != nullptr) {
    front->setVisible(true);
    front->setAnchorPoint(CCPoint(0, 1));
    // The front is placed from its own position relative to the same asset origin: (f0 - a0, a1 -
    // f1).
    front->setPosition(CCPoint(static_cast<float>(f0 - a0), static_cast<float>(a1 - f1)));
    m_skinNode->addChild(front, 1);
  }
  addChild(m_skinNode, 0);
  setSkin(m_skinNode);
  if (m_model != nullptr) setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  // Reset before initAnimals, because _addOneAnimal counts tutorial chicks as it builds them.
  m_readyChickCount = 0;
  if (base != nullptr) setDisplayContentSize(base, false);
  initAnimals();
  TKIsoEntity::initSkin();
  if (inGuide()) {
    // The stored state is the chick count already reported, or -1 when none was reported. One
    // notification goes out per chick not yet reported: with 5 ready chicks and a stored 2, three
    // are posted and "Speed10002,3" is saved. The saved count never goes above 3.
    const int v = CommUtil::toInt(TKTAConfig::shared()->getActionState("Speed10002"));
    const int d = v == -1 ? m_readyChickCount : m_readyChickCount - v;
    for (int i = 0; i < d; ++i) {
      NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY",
                                             CCString::create("Speed10002"));
    }
    TKTAConfig::shared()->setAction("Speed10002," + std::to_string(std::min(m_readyChickCount, 3)));
  }
}

void TKIsoPasture::_initHittest() {
  _initHittest3(m_model != nullptr && m_model->buildingRow != nullptr ? m_model->buildingRow->name
                                                                       : std::string());
}

// Reads hittestposinfo as x, y pairs, truncated to whole numbers. A trailing odd number is
// dropped.
void TKIsoPasture::_initHittest3(const std::string& /*name*/) {
  TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr;
  const std::vector<float> points =
      row != nullptr ? numbersOf(row->hittestposinfoVec) : std::vector<float>();
  const size_t n = points.size() / 2;
  CC_SAFE_RELEASE(allPtArr);
  CC_SAFE_RELEASE(unusedPtArr);
  // allPtArr and unusedPtArr stay parallel: flag i is 0 while point i is free and 1 once an animal
  // stands on it.
  allPtArr = CCPointArray::create(static_cast<unsigned int>(n));
  allPtArr->retain();
  unusedPtArr = CCArray::create();
  unusedPtArr->retain();
  for (size_t i = 0; i < n; ++i) {
    allPtArr->addControlPoint(CCPoint(static_cast<float>(static_cast<int>(points[2 * i])),
                                      static_cast<float>(static_cast<int>(points[2 * i + 1]))));
    unusedPtArr->addObject(CCInteger::create(0));
  }
}

// Entries are "id:time" separated by commas, one per animal in index order. For example
// "10002:120,10002:0" gives 120, 0. An entry without a colon gives time 0, and an empty string
// gives no animals.
std::vector<int> TKIsoPasture::parseFeedInfo(const std::string& feedInfo) {
  std::vector<int> times;
  if (feedInfo.empty()) return times;
  std::vector<std::string> entries;
  CommUtil::splitStr(feedInfo, ",", entries);
  for (const std::string& entry : entries) {
    std::vector<std::string> parts;
    CommUtil::splitStr(entry, ":", parts);
    times.push_back(parts.size() > 1 ? CommUtil::toInt(parts[1]) : 0);
  }
  return times;
}

// Every animal gets the pasture's own item id, whatever id its feed entry names. Sorting
// afterwards sets the drawing order from the positions.
void TKIsoPasture::initAnimals() {
  if (m_model == nullptr) return;
  const std::vector<int> times = parseFeedInfo(m_model->feedInfo);
  const int kind = getAnimalItemId();
  for (size_t i = 0; i < times.size(); ++i) {
    _addOneAnimal(static_cast<int>(i), kind, times[i]);
  }
  _sortAnimals();
}

// Returns null and adds nothing before initSkin has built the layer and points. Otherwise the view
// joins the layer already placed, with its stand point recorded in srcIdx, or -1 when it has none.
TKIsoPastureAnimal* TKIsoPasture::_addOneAnimal(int index, int itemId, int feedTime) {
  if (m_animalLayer == nullptr || allPtArr == nullptr) return nullptr;
  TKPastureAnimal* model = TKPastureAnimal::create();
  model->setanimalItem(itemId);
  TKIsoPastureAnimal* view = TKIsoPastureAnimal::create();
  view->setPasture(this);
  view->setPastureDataId(m_model != nullptr ? m_model->dataId : 0);
  view->initData(index, itemId, feedTime, model);
  view->setAnchorPoint(CCPoint(0, 0));
  const int k = _getOnePointIdx();
  if (k < 0) {
    // No free stand point: the animal waits at the pasture's offset.
    view->setSrcIdx(-1);
    // The y values are negated on the way into the layer, so a configured point with a larger y
    // lands lower on screen.
    view->setPosition(CCPoint(m_hitOffsetX, -m_hitOffsetY));
    m_animalLayer->addChild(view);
  } else {
    view->setSrcIdx(k);
    const CCPoint p = allPtArr->getControlPointAtIndex(static_cast<unsigned int>(k));
    view->setPosition(CCPoint(p.x + m_hitOffsetX, -p.y - m_hitOffsetY));
    m_animalLayer->addChild(view);
    // Replaces the position just set with a jittered one and writes the matching grid cell into
    // the animal's model.
    _adjustAnimalPosition(p, view);
  }
  // Only chicks in state 2 count toward the tutorial's ready total, and only on the player's own
  // farm.
  if (inGuide() && !visiting() && itemId == kGuideChick && view->getState() == 2) {
    ++m_readyChickCount;
  }
  return view;
}

// Picks a random free stand point and marks it taken, or returns -1 when there are no points or
// all are taken.
int TKIsoPasture::_getOnePointIdx() {
  if (unusedPtArr == nullptr || unusedPtArr->count() == 0) return -1;
  const int n = static_cast<int>(unusedPtArr->count());
  bool anyFree = false;
  for (int i = 0; i < n; ++i) {
    anyFree = anyFree || static_cast<CCInteger*>(unusedPtArr->objectAtIndex(i))->getValue() != 1;
  }
  if (!anyFree) return -1;
  int k = 0;
  // The retry loop ends because the scan above found at least one flag other than 1.
  do {
    k = std::rand() % n;
  } while (static_cast<CCInteger*>(unusedPtArr->objectAtIndex(k))->getValue() == 1);
  setUnusedPtArr(k, 1);
  return k;
}

// Indexes outside the array, including the -1 of an animal without a point, are ignored. This
// makes freeing an animal's point unconditional for callers.
void TKIsoPasture::setUnusedPtArr(int index, int value) {
  if (unusedPtArr == nullptr || index < 0 || index >= static_cast<int>(unusedPtArr->count())) {
    return;
  }
  unusedPtArr->replaceObjectAtIndex(static_cast<unsigned int>(index), CCInteger::create(value));
}

void TKIsoPasture::_adjustAnimalPosition(CCPoint p, TKIsoPastureAnimal* animal) {
  // Jitter of -5 to 4 on each axis: a draw of 0 to 9 keeps 0 to 4, and 5 to 9 becomes -5 to -1.
  // Animals sharing a layout never line up exactly.
  int dx = std::rand() % 10;
  int dy = std::rand() % 10;
  if (dx > 4) dx -= 10;
  if (dy > 4) dy -= 10;
  animal->setPosition(CCPoint(m_hitOffsetX + p.x + dx, -(p.y + dy) - m_hitOffsetY));
  if (TKEntity* model = animal->getModel()) {
    const GridPoint cell = TKMap::openGlToGrid(animal->getPosition());
    model->isoX = cell.x;
    model->isoY = cell.y;
  }
}

// Bubble sort so that higher children (larger y) come first and ties put the smaller x first. The
// z-order then follows the list, so lower animals draw over higher ones. For example, y values 40,
// 10, 25 end as 40, 25, 10 with z 0, 1, 2.
void TKIsoPasture::_sortAnimals() {
  if (m_animalLayer == nullptr || m_animalLayer->getChildren() == nullptr) return;
  CCArray* children = m_animalLayer->getChildren();
  const int count = static_cast<int>(children->count());
  for (int i = 0; i < count; ++i) {
    for (int j = count - 2; j >= i; --j) {
      auto* a = static_cast<CCNode*>(children->objectAtIndex(j));
      auto* b = static_cast<CCNode*>(children->objectAtIndex(j + 1));
      const CCPoint pa = a->getPosition();
      const CCPoint pb = b->getPosition();
      if (pb.y > pa.y || (pb.y == pa.y && pb.x < pa.x)) {
        children->exchangeObjectAtIndex(j, j + 1);
      }
    }
  }
  for (int i = 0; i < count; ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    child->_setZOrder(i);
  }
}

// Clears the selection and the point and sound state. The animal layer stays alive until the
// destructor or the next initSkin.
void TKIsoPasture::dispose() {
  m_hitOffsetX = 0;
  m_hitOffsetY = 0;
  CC_SAFE_RELEASE_NULL(unusedPtArr);
  CC_SAFE_RELEASE_NULL(allPtArr);
  CC_SAFE_RELEASE_NULL(m_playedSounds);
  sAnimal = nullptr;
  TKIsoEntity::dispose();
}

// -- queries ------------------------------------------------------------------------

namespace {
template <class Fn>
void forEachAnimal(CCNode* layer, Fn fn) {
  if (layer == nullptr || layer->getChildren() == nullptr) return;
  CCArray* children = layer->getChildren();
  for (unsigned int i = 0; i < children->count(); ++i) {
    if (auto* animal = dynamic_cast<TKIsoPastureAnimal*>(children->objectAtIndex(i))) fn(animal);
  }
}
}  // namespace

// Counts every child of the layer, whether or not it is an animal view.
int TKIsoPasture::getAnimalCount() {
  return m_animalLayer != nullptr ? static_cast<int>(m_animalLayer->getChildrenCount()) : 0;
}

// An empty pasture is never "all harvestable" or "all hungry". This keeps getStatusTips from
// treating it as uniform.
bool TKIsoPasture::isAllHarvestable() {
  if (getAnimalCount() == 0) return false;
  bool all = true;
  forEachAnimal(m_animalLayer, [&](TKIsoPastureAnimal* a) { all = all && a->isHarvestable(); });
  return all;
}

bool TKIsoPasture::isAllHungry() {
  if (getAnimalCount() == 0) return false;
  bool all = true;
  forEachAnimal(m_animalLayer, [&](TKIsoPastureAnimal* a) { all = all && a->isFeedable(); });
  return all;
}

bool TKIsoPasture::hasHarvestableAnimal() { return getHarvestableAnimalNum() > 0; }

bool TKIsoPasture::hasFeedableAnimal() {
  bool any = false;
  forEachAnimal(m_animalLayer, [&](TKIsoPastureAnimal* a) { any = any || a->isFeedable(); });
  return any;
}

int TKIsoPasture::getHarvestableAnimalNum() {
  int n = 0;
  forEachAnimal(m_animalLayer, [&](TKIsoPastureAnimal* a) { n += a->isHarvestable() ? 1 : 0; });
  return n;
}

// Returns the first producing animal in layer order, which after sorting is the highest one on
// screen.
TKIsoPastureAnimal* TKIsoPasture::getOneNeedSpeedAnimal() {
  TKIsoPastureAnimal* found = nullptr;
  forEachAnimal(m_animalLayer, [&](TKIsoPastureAnimal* a) {
    if (found == nullptr && a->isProducing()) found = a;
  });
  return found;
}

CCString* TKIsoPasture::getAnimalFoodId() {
  TKAnimalDefault* row = getAnimalRow();
  return CCString::create(std::to_string(row != nullptr ? row->input_id : 0));
}

// Falls back to the building's own id when harvestid is below 1: harvestid 0 on building 220007
// gives "220007_harvest".
CCString* TKIsoPasture::getHarvestId() {
  TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr;
  int id = row != nullptr ? row->harvestid : 0;
  if (id < 1) id = row != nullptr ? row->id : 0;
  return CCString::create(std::to_string(id) + "_harvest");
}

// The stage's last touch, converted into the animal layer's space, where animal rects are
// compared.
CCPoint TKIsoPasture::touchInAnimalLayer() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  const CCPoint touch = stage != nullptr ? stage->getLastTouchPos() : CCPoint(0, 0);
  return m_animalLayer != nullptr ? m_animalLayer->convertToNodeSpace(touch) : touch;
}

// Kinds: 1 needs a hungry animal, 2 a harvestable one, 3 a producing one, and anything else
// accepts any animal. Only kind 3 without needHit skips the touch test and returns the first
// producing match.
TKIsoPastureAnimal* TKIsoPasture::_getSelectedAnimal(int kind, bool needHit) {
  if (m_animalLayer == nullptr || m_animalLayer->getChildren() == nullptr) return nullptr;
  const CCPoint touch = touchInAnimalLayer();
  CCArray* children = m_animalLayer->getChildren();
  // Scans from the last child, the one drawn on top after sorting, so the front-most animal under
  // the finger wins.
  for (int i = static_cast<int>(children->count()) - 1; i >= 0; --i) {
    auto* animal = dynamic_cast<TKIsoPastureAnimal*>(children->objectAtIndex(i));
    if (animal == nullptr) continue;
    bool taken = true;
    if (kind == 3) {
      taken = animal->isProducing();
      if (taken && !needHit) return animal;
    } else if (kind == 2) {
      taken = animal->isHarvestable();
    } else if (kind == 1) {
      taken = animal->isFeedable();
    }
    if (taken && animal->getRect()->containsPoint(touch)) return animal;
  }
  return nullptr;
}

// -- taps and tools -----------------------------------------------------------------

void TKIsoPasture::onClick() {
  if (m_model == nullptr) return;
  // A negative data id marks a building that cannot take clicks yet. The message is shown at the
  // grid coordinates.
  if (m_model->dataId < 0) {
    TKShowScrollingText::create(
        text("buildingNotReadyToClick"),
        CCPoint(static_cast<float>(m_model->isoX), static_cast<float>(m_model->isoY)), 3.0f,
        ccBLACK, 32.0f);
    return;
  }
  if (inGuide()) {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("clickPasture"));
  }
  const std::string guide = TKTAConfig::shared()->getActionState("Speed10002");
  // While the tutorial's speed-up step is open (state neither "3" nor "-1"), any producing animal
  // is chosen without a hit. Otherwise the touched animal is preferred, with any producing animal
  // as the fallback.
  if (inGuide() && guide != "3" && guide != "-1") {
    sAnimal = _getSelectedAnimal(3, false);
  } else {
    sAnimal = _getSelectedAnimal(0, true);
    if (sAnimal == nullptr) sAnimal = _getSelectedAnimal(3, false);
  }
  // The selection is made before this branch, so a friend's pasture also keeps the touched animal
  // for the tips that follow.
  if (visiting()) {
    onVisitFriendClick();
    return;
  }
  const int id = m_model->buildingRow != nullptr ? m_model->buildingRow->id : 0;
  // In the tutorial, a tap on building 220007 with two animals or fewer opens the shop instead of
  // the tips.
  if (inGuide() && id == 220007 && getAnimalCount() <= 2) {
    openShop(true);
    return;
  }
  _onClickHanlder();
}

void TKIsoPasture::onVisitFriendClick() {
  // On a friend's farm, tips appear only when there is something to steal and stealing is allowed.
  if (getAnimalCount() > 0 && canThief() && hasHarvestableAnimal()) {
    ClickTips::shared()->show(this, m_model->buildingRow != nullptr ? m_model->buildingRow->id : 0);
  }
}

void TKIsoPasture::_onClickHanlder() {
  if (getAnimalCount() > 0) {
    ClickTips::shared()->show(this, m_model->buildingRow != nullptr ? m_model->buildingRow->id : 0);
  } else {
    openShop(true);
  }
}

void TKIsoPasture::openShop(bool scroll) {
  ShopUI* shop = ShopUI::shared();
  // Scrolls to this pasture's animal in shop tab 1. The shop is shown only when it is a TKPopup.
  shop->scrollToItem(1, getAnimalItemId(), scroll);
  if (auto* popup = dynamic_cast<TKPopup*>(shop)) {
    TKPopupManager::shared()->showPopup(popup, false, nullptr, nullptr, true);
  }
}

// Tools come as pairs of tool id and kind. A friend's farm offers stealing only, and the player's
// own farm always offers food and adds harvest when an animal is ready.
CCArray* TKIsoPasture::currentActionTools() {
  CCArray* tools = CCArray::create();
  if (visiting()) {
    if (hasHarvestableAnimal()) {
      tools->addObject(CCString::create("thief_Harvest"));
      tools->addObject(CCInteger::create(kStealKind));
    }
  } else {
    tools->addObject(getAnimalFoodId());
    tools->addObject(CCInteger::create(kFeedKind));
    if (hasHarvestableAnimal()) {
      tools->addObject(getHarvestId());
      tools->addObject(CCInteger::create(kHarvestKind));
    }
  }
  // The result nests the tool list with an empty second list.
  return CCArray::create(tools, CCArray::create(), nullptr);
}

bool TKIsoPasture::checkOver(int gx, int gy) {
  GameTool* tool = heldTool();
  // A tool counts while its cursor is drawn: one left held by a drag whose
  // end never came must not turn the next tap's footprint test into a tool
  // test.
  if (tool == nullptr || CursorController::getDrawnCursor() == nullptr) {
    return TKIsoEntity::checkOver(gx, gy);  // no drag: the footprint decides
  }
  // A held tool other than harvest, feed or steal never counts as over this pasture.
  if (tool->kind != kHarvestKind && tool->kind != kFeedKind && tool->kind != kStealKind) {
    return false;
  }
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  CCPoint touch = stage != nullptr ? stage->getLastTouchPos() : CCPoint(0, 0);
  if (stage != nullptr) touch = stage->convertToNodeSpace(touch);
  // The touch is taken in the stage's space and tested against the pasture's bound box, not
  // against single animals.
  return getBoundBox().containsPoint(touch);
}

void TKIsoPasture::onFingerOver() {
  GameTool* tool = heldTool();
  if (getAnimalCount() == 0 || tool == nullptr || m_model == nullptr) return;
  // A tool reacts only over the same building item it was picked up from, compared by model item
  // id.
  TKEntity* source = tool->target != nullptr ? tool->target->getModel() : nullptr;
  if (source == nullptr || source->itemId != m_model->itemId) return;
  // On a friend's farm where stealing is not allowed, the cursor is taken away.
  if (visiting() && !canThief()) {
    CursorController::shared()->removeCursor();
    return;
  }
  // Harvest and steal both target a ready animal under the finger. Feeding targets a hungry one,
  // and the chosen animal becomes sAnimal.
  if (tool->kind == kHarvestKind || tool->kind == kStealKind) {
    if (!hasHarvestableAnimal()) return;
    sAnimal = _getSelectedAnimal(2, true);
  } else if (tool->kind == kFeedKind) {
    if (!hasFeedableAnimal()) return;
    sAnimal = _getSelectedAnimal(1, true);
  }
  if (sAnimal != nullptr) sAnimal->onFingerOver();
}

// -- adding a bought animal -------------------------------------------------------

void TKIsoPasture::doToolUpAction(CCNode* node) {
  auto* animal = dynamic_cast<TKIsoPastureAnimal*>(node);
  if (animal == nullptr || m_model == nullptr || m_model->buildingRow == nullptr) return;
  const int itemId = animal->getAnimalItemId();
  TKBuildingDefault* row = m_model->buildingRow;
  TKLocalization* loc = TKLocalization::sharedLocalization();
  // A dropped animal of another kind is refused with a message naming both the animal and the
  // pasture.
  if (itemId != getAnimalItemId()) {
    TKAnimalDefault* kind = TKModelRows::animal(itemId);
    const std::string animalName = kind != nullptr ? loc->getRawText(kind->name.c_str()) : "";
    const std::string pastureName = loc->getRawText(row->name.c_str());
    say(loc->getText("notBelongHere", animalName.c_str(), pastureName.c_str(), nullptr));
    return;
  }
  // input_max caps the number of animals; the count includes every child of the layer.
  if (getAnimalCount() >= row->input_max) {
    const std::string pastureName = loc->getRawText(row->name.c_str());
    say(loc->getText("buildingMaxNum", pastureName.c_str(), nullptr));
    return;
  }
  // The new animal's index is the count before adding, so indexes follow the feed list order.
  const int before = getAnimalCount();
  // The request is sent and the local state changes right away. onAddAniamlBack or
  // onAddAnimalRefused later settles or undoes the coin change, the feed entry and the new view.
  connectServeAddAnimal();
  buyAnimal(itemId);
  _addAnimalToModel();
  // The retain keeps the dragged view alive while it leaves its parent. A fresh view built by
  // _addOneAnimal takes its place in the pasture.
  animal->retain();
  animal->removeFromParentAndCleanup(true);
  animal->release();
  _addOneAnimal(before, itemId, 0);
  UIUtil::setCursorDragging(false);
  TKPlayer* me = player();
  // The shop reopens, without scrolling, while the player may still buy more of this animal.
  if (me != nullptr && me->getAnimalCount(itemId) < me->getShopItemLimitById(itemId)) {
    openShop(false);
  }
  _sortAnimals();
}

void TKIsoPasture::buyAnimal(int itemId) {
  // The price the shop shows leaves the player's coins and flies into the
  // pasture.
  TKPlayer* me = player();
  if (me == nullptr) return;
  // A negative price is treated as 0. Each drop queues exactly one price, which the server
  // callbacks consume in order.
  const int price = std::max(0, me->getBuyableItemCoinPrice(itemId));
  me->updateCashAndCoin(0, price);
  m_pendingAddCoins.push_back(price);
  if (getParent() != nullptr && price > 0) {
    // Only a positive price flies as item 100021. The retained list is handed to buildInputBack
    // through the call.
    CCArray* entries = CCArray::create(CCString::create("100021:" + std::to_string(price)), nullptr);
    entries->retain();
    BuildingUtil::buildingInput(
        this, entries,
        TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::buildInputBack), entries));
  }
}

void TKIsoPasture::connectServeAddAnimal() {
  const int itemId = getAnimalItemId();
  TKPlayer* me = player();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/PastureAdd");
  command->add("itemid", std::to_string(itemId));
  command->add("upgradestr", "");
  command->add("itemtype", m_model->buildingRow->type);
  command->add("dataid", m_model->dataId);
  // s_coin sends the price the client sees, which the reply may override.
  command->add("s_coin", me != nullptr ? me->getBuyableItemCoinPrice(itemId) : 0);
  // The tutorial flag is taken before the new animal joins the layer, so it holds while the
  // pasture had two animals or fewer.
  const bool guide = inGuide() && itemId == kGuideChick && getAnimalCount() <= 2;
  if (guide) {
    command->add("guideKey1", "Buy10002");
    command->add("newbieGuide", "Buy10002");
  }
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoPasture::onAddAniamlBack), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoPasture::onAddAnimalRefused), nullptr));
  command->doSend();
  if (guide) {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("Buy10002"));
  }
}

void TKIsoPasture::onAddAniamlBack(CCObject* result) {
  // Takes the oldest queued price, pairing replies with drops in order. An empty queue counts as
  // price 0.
  const int price = m_pendingAddCoins.empty() ? 0 : m_pendingAddCoins.front();
  if (!m_pendingAddCoins.empty()) m_pendingAddCoins.erase(m_pendingAddCoins.begin());
  // The server's price ("s_coin") wins over the one taken at the drop.
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  auto* charged = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("s_coin")) : nullptr;
  // Only the difference is applied: 100 at the drop and 120 from the server changes the coins by
  // 20 more.
  if (charged != nullptr && charged->intValue() != price && player() != nullptr) {
    player()->updateCashAndCoin(0, charged->intValue() - price);
  }
}

void TKIsoPasture::onAddAnimalRefused(CCObject* /*result*/) {
  // The server kept the pasture as it was: the newest animal goes, its
  // entry leaves the animal list and its price returns.
  const int price = m_pendingAddCoins.empty() ? 0 : m_pendingAddCoins.front();
  if (!m_pendingAddCoins.empty()) m_pendingAddCoins.erase(m_pendingAddCoins.begin());
  if (player() != nullptr && price > 0) player()->updateCashAndCoin(0, -price);
  if (m_model != nullptr) {
    // The newest animal's entry is the one after the last comma. A list with a single entry
    // becomes empty.
    const size_t cut = m_model->feedInfo.rfind(',');
    m_model->feedInfo = cut == std::string::npos ? std::string() : m_model->feedInfo.substr(0, cut);
  }
  if (m_animalLayer == nullptr || m_animalLayer->getChildren() == nullptr) return;
  TKIsoPastureAnimal* newest = nullptr;
  forEachAnimal(m_animalLayer, [&](TKIsoPastureAnimal* a) {
    // The newest animal is the one with the highest item index, matching the index that
    // doToolUpAction assigned.
    if (newest == nullptr || a->getItemIndex() > newest->getItemIndex()) newest = a;
  });
  if (newest != nullptr) {
    // Its stand point is freed, and a cleared selection keeps sAnimal from pointing at the removed
    // view.
    setUnusedPtArr(newest->getSrcIdx(), 0);
    if (sAnimal == newest) sAnimal = nullptr;
    newest->removeFromParentAndCleanup(true);
  }
}

void TKIsoPasture::_addAnimalToModel() {
  // A new animal starts with feed time 0.
  const std::string entry = std::to_string(getAnimalItemId()) + ":0";
  m_model->feedInfo = m_model->feedInfo.empty() ? entry : m_model->feedInfo + "," + entry;
}

// -- status texts, times, speed-up --------------------------------------------------

CCArray* TKIsoPasture::getStatusTips() {
  CCArray* tips = CCArray::create();
  if (visiting()) return tips;
  TKLocalization* loc = TKLocalization::sharedLocalization();
  if (sAnimal != nullptr) {
    if (sAnimal->isHarvestable()) {
      TKItemDefault* product = sAnimal->getProductRow();
      tips->addObject(CCString::create(product != nullptr ? loc->getRawText(product->name.c_str()) : ""));
      tips->addObject(CCString::create(loc->getRawText("ready to collect")));
      return tips;
    }
    if (sAnimal->isFeedable()) {
      TKAnimalDefault* row = sAnimal->getAnimalRow();
      tips->addObject(CCString::create(row != nullptr ? loc->getRawText(row->name.c_str()) : ""));
      tips->addObject(CCString::create(loc->getRawText("hungry")));
      return tips;
    }
    return _speedStatusTips();
  }
  // With no selection and a pasture that is neither all ready nor all hungry, the first producing
  // animal becomes the selection. Later calls to getLeftTime and speedUpProducing then use it.
  if (!isAllHarvestable() && !isAllHungry()) {
    sAnimal = getOneNeedSpeedAnimal();
    if (sAnimal != nullptr) return _speedStatusTips();
  }
  return tips;
}

// Three strings in order: product name, seconds left (empty when 0) and the speed-up cost from
// getSpeedPoint.
CCArray* TKIsoPasture::_speedStatusTips() {
  CCArray* tips = CCArray::create();
  if (sAnimal == nullptr) return tips;
  TKItemDefault* product = sAnimal->getProductRow();
  tips->addObject(CCString::create(
      product != nullptr ? TKLocalization::sharedLocalization()->getRawText(product->name.c_str())
                         : ""));
  const int left = sAnimal->remainHarvestTime();
  tips->addObject(CCString::create(left == 0 ? std::string() : std::to_string(left)));
  tips->addObject(CCString::create(std::to_string(sAnimal->getSpeedPoint())));
  return tips;
}

// These read sAnimal, so they describe whichever animal the last click, drag or status query
// chose. With no selection they give 0 or null.
int TKIsoPasture::getLeftTime() { return sAnimal != nullptr ? sAnimal->remainHarvestTime() : 0; }

int TKIsoPasture::getTotalTime() {
  TKAnimalDefault* row = sAnimal != nullptr ? sAnimal->getAnimalRow() : nullptr;
  return row != nullptr ? row->grow_second : 0;
}

void TKIsoPasture::speedUpProducing(int cash) {
  if (sAnimal != nullptr) sAnimal->speedUpProducing(cash);
}

CCObject* TKIsoPasture::getCurProduct() {
  return sAnimal != nullptr ? sAnimal->getAnimalRow() : nullptr;
}

// -- harvest answer -----------------------------------------------------------------

void TKIsoPasture::harvestCallBack(CCObject* result) {
  // A reply without data is ignored whole, including the base harvest handling.
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = netResult != nullptr ? netResult->getResultData() : nullptr;
  if (data == nullptr) return;
  auto* thief = dynamic_cast<CCString*>(data->objectForKey("beTheif"));
  auto* itemId = dynamic_cast<CCString*>(data->objectForKey("itemid"));
  // When beTheif is 1, the product count in outputVec[1] of the item outputVec[0] is taken back
  // out of the package.
  if (thief != nullptr && thief->intValue() == 1 && itemId != nullptr) {
    TKAnimalDefault* row = TKModelRows::animal(itemId->intValue());
    if (row != nullptr && row->outputVec.size() >= 2 && session() != nullptr) {
      session()->updatePackageItemCountById(CommUtil::toInt(row->outputVec[0]),
                                            -CommUtil::toInt(row->outputVec[1]));
    }
    say(text("patureBeThief"));
  }
  TKIsoEntity::harvestCallBack(data);
  // The reward value is rewrapped into the { easteractreward: { egg } } shape that addEasteregg
  // reads. A missing value becomes an empty string, which addEasteregg skips.
  auto* egg = dynamic_cast<CCString*>(data->objectForKey("easteractreward"));
  CCDictionary* inner = CCDictionary::create();
  inner->setObject(CCString::create(egg != nullptr ? egg->getCString() : ""), "egg");
  CCDictionary* wrapped = CCDictionary::create();
  wrapped->setObject(inner, "easteractreward");
  addEasteregg(wrapped);
}

void TKIsoPasture::addEasteregg(CCDictionary* reward) {
  auto* value = reward != nullptr
                    ? dynamic_cast<CCDictionary*>(reward->objectForKey("easteractreward"))
                    : nullptr;
  auto* egg = value != nullptr ? dynamic_cast<CCString*>(value->objectForKey("egg")) : nullptr;
  // Only eggs 1 to 5 are shown; anything else flies nothing (and a reward
  // that flies nothing never comes back to be credited).
  const int kind = egg != nullptr ? egg->intValue() : 0;
  // An egg value that is not a number reads as 0 and is skipped.
  if (kind < 1 || kind > 5) return;
  CCDictionary* collect = CCDictionary::create();
  collect->setObject(CCString::create(std::to_string(kind)), "easteractreward");
  // The retain lasts until addValueForPlayer receives the dictionary through the call.
  collect->retain();  // handed to addValueForPlayer
  BuildingUtil::buildingCollect(
      this, collect,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), collect),
      true, CCPoint(0, 0));
}

// -- ticks and sounds ---------------------------------------------------------------

void TKIsoPasture::onGameTick() {
  if (m_animalLayer == nullptr || m_animalLayer->getChildren() == nullptr) return;
  bool chick = false, cow = false, sheep = false;
  // A walk re-sorts the layer while it is visited: the tick goes over a copy
  // of the list (the animals themselves are shared).
  CCArray* children = CCArray::create();
  children->addObjectsFromArray(m_animalLayer->getChildren());
  // Walking the copy backwards, each animal ticks once even if its own tick changes the real
  // layer.
  for (int i = static_cast<int>(children->count()) - 1; i >= 0; --i) {
    auto* animal = dynamic_cast<TKIsoPastureAnimal*>(children->objectAtIndex(i));
    if (animal == nullptr) continue;
    animal->onGameTick();
    TKAnimalDefault* row = animal->getAnimalRow();
    const std::string name = row != nullptr ? row->name : "";
    // Voices are chosen by the animal row's name: only "Chick", "Cow" and "Sheep" make sounds.
    chick = chick || name == "Chick";
    cow = cow || name == "Cow";
    sheep = sheep || name == "Sheep";
  }
  struct Voice {
    bool present;
    int* ticks;
    const char* effect;
    int low, span;
  } voices[] = {{chick, &m_chickSoundTicks, "ChickenSing", 20, 80},
                {cow, &m_cowSoundTicks, "CowMoo", 30, 60},
                {sheep, &m_sheepSoundTicks, "SheepBaa", 40, 40}};
  for (Voice& v : voices) {
    if (!v.present) continue;
    // A countdown runs only while its animal kind is present. Reaching 0 plays the effect once and
    // draws a new wait in the same range as init.
    if (*v.ticks > 0) --*v.ticks;
    if (*v.ticks == 0) {
      TKAudioEngine::shared()->playEffect(v.effect, false);
      *v.ticks = std::rand() % v.span + v.low;
    }
  }
}

void TKIsoPasture::onEnterFrame() {
  // The bursts of animal voices are only counted: no voice is named for
  // them, so nothing plays.
  if (!m_canPlaySound || getAnimalCount() == 0 || m_playedSounds == nullptr) return;
  playAnimalSound();
}

// Throttles bursts by pasture size. With 2 animals or fewer, every burst waits 10 to 20 s. With 3
// or 4, the first call waits 300 to 500 ms and the second waits long and clears the list. With 5
// or more, two calls wait 200 to 400 ms and the third waits long and clears. With 4 animals, call
// one sees 1 entry and is short, and call two sees 2 entries and is long.
void TKIsoPasture::playAnimalSound() {
  m_canPlaySound = false;
  m_playedSounds->addObject(CCString::create("true"));
  const int n = getAnimalCount();
  const int played = static_cast<int>(m_playedSounds->count());
  if (n <= 2) {
    m_soundDelayMs = randomIn(10000, 20000);
  } else if (n <= 4) {
    if (played < 2) {
      m_soundDelayMs = randomIn(300, 500);
    } else {
      m_soundDelayMs = randomIn(10000, 20000);
      m_playedSounds->removeAllObjects();
    }
  } else if (played < 3) {
    m_soundDelayMs = randomIn(200, 400);
  } else {
    m_soundDelayMs = randomIn(10000, 20000);
    m_playedSounds->removeAllObjects();
  }
  // onEnterFrame stays idle until reSetCanPlaySound sets m_canPlaySound again.
  schedule(schedule_selector(TKIsoPasture::reSetCanPlaySound),
           static_cast<float>(m_soundDelayMs / 1000));
}

void TKIsoPasture::reSetCanPlaySound(float /*dt*/) {
  // Unscheduling on the first run makes the timer fire only once per burst.
  unschedule(schedule_selector(TKIsoPasture::reSetCanPlaySound));
  m_canPlaySound = true;
}

}  // namespace TillKeep
