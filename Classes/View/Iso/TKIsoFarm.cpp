/*
 * Shows one farm plot and runs its crop cycle: planting from the seed package or for cash, growth
 * looks, an own or friend's harvest, and a paid speed-up. The TKFarm model holds plantId,
 * plantTime and state. A retained Crop snapshots these numbers so that a server reply or refusal
 * arriving later can still be matched to its crop after the plot was harvested or replanted. Each
 * action first changes the model, package or cash on screen, then sends a TKNetCommand with a
 * TKCommandUndo: onReply adopts the server's numbers and onRefused rolls the change back.
 * readyToUpdateFarmPer maps the model's stage to lastStage, and onFarmLoad redraws the crop from
 * its growth layout or picture.
 */
#include "View/Iso/TKIsoFarm.h"

#include <algorithm>
#include <cstdio>

#include "CCBReader/CCBAnimationManager.h"
#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKWorldCupController.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKCCBHelper.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKFarm.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Support/TKLocalNotification.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Iso/TKFlownCredit.h"
#include "View/Widget/TKCropHarvestNode.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using engine2d::extension::CCBAnimationManager;

namespace TillKeep {

// Holds the dataId of the plot highlighted last, or -1 before any. draw turns off the highlight of
// every other plot.
int TKIsoFarm::m_highlightId = -1;

// The crop is kept as a CCObject so that undo closures can retain it after the plot's model has
// moved on to another crop.
class TKIsoFarm::Crop : public CCObject {
 public:
  static Crop* create(int seedId, int plantTime, int state) {
    auto* crop = new Crop();
    crop->seedId = seedId;
    crop->plantTime = plantTime;
    crop->state = state;
    crop->autorelease();
    return crop;
  }
  int seedId = 0;
  // The time it grows from without the speed-ups still on their way: this
  // screen's at planting, the server's once a reply named it.
  int plantTime = 0;
  // The takes when it last left the plot (a harvest or take on its way).
  int state = 0;
  // Its planting was refused: the server never had it.
  bool refused = false;
  // A speed-up of it was refused while it was off the plot.
  bool unsped = false;
};

// One harvest on its way: it keeps its crop and seed row retained until it is destroyed, together
// with the numbers that its reply and refusal handlers need.
class TKIsoFarm::Harvest : public TKFlownCredit {
 public:
  static Harvest* create(Crop* crop, TKItemDefault* row) {
    auto* harvest = new Harvest();
    harvest->crop = crop;
    CC_SAFE_RETAIN(crop);
    harvest->row = row;
    CC_SAFE_RETAIN(row);
    harvest->autorelease();
    return harvest;
  }
  ~Harvest() override {
    CC_SAFE_RELEASE(crop);
    CC_SAFE_RELEASE(row);
  }
  Crop* crop = nullptr;
  TKItemDefault* row = nullptr;
  int plantTime = 0;      // the crop's time shown when it was taken
  int count = 0;          // units the package gained on screen
  // Its experience (own farm) flies after the effect.
  bool friendFarm = false;
};

namespace {

const int kLandTag = 0;
const int kCropTag = 1;
const float kCropRise = 100.0f;
// An own harvest yields kFullYield minus the takes already made: a plot taken once by a friend
// (state 1) yields 1, and an untouched one yields 2.
const int kFullYield = 2;
const int kRipe = TKEntity::kReadyToHarvest;
const char* const kChangeFarmState = "CHANGEFARMSTATE";

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
// Both producing states count as growing, whether or not half the time has passed.
bool growing(TKEntity* model) {
  return model != nullptr && (model->getBuildState() == TKEntity::kProducing ||
                              model->getBuildState() == TKEntity::kProducingHalfPassed);
}

// The first four integers of an "assetposinfo" list.
void assetPos(TKBuildingDefault* row, int a[4]) {
  a[0] = a[1] = a[2] = a[3] = 0;
  if (row == nullptr) {
    return;
  }
  // Each part gets a trailing comma, and the split is on any of space, comma, colon, underscore or
  // bar, so "a:b" and "a,b" give the same numbers.
  std::string joined;
  for (const std::string& part : row->assetposinfoVec) {
    joined += part + ",";
  }
  CCArray* list = CCArray::create();
  CommUtil::splitStrByMultiSeps(joined, " ,:_|", list);
  // Only the first four values are read. Missing entries, and entries that are not strings, stay
  // 0.
  for (unsigned int i = 0; i < list->count() && i < 4; ++i) {
    auto* s = dynamic_cast<CCString*>(list->objectAtIndex(i));
    a[i] = s != nullptr ? s->intValue() : 0;
  }
}

}  // namespace

TKIsoFarm* TKIsoFarm::create() {
  auto* view = new TKIsoFarm();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoFarm");
  return view;
}

TKIsoFarm::~TKIsoFarm() {
  // Observers are removed here as well as in dispose, so a notification cannot reach a freed plot.
  NotifyUtil::shared()->removeAllObservers(this);
  CC_SAFE_RELEASE(cropAnimationManager);
  CC_SAFE_RELEASE(cropAnimationRoot);
  CC_SAFE_RELEASE(m_crop);
  CC_SAFE_RELEASE(m_effect);
}

bool TKIsoFarm::init() {
  if (!TKIsoEntity::init()) {
    return false;
  }
  setIsHighLight(false);
  plantIdString.clear();
  harvestNode = nullptr;
  lastStage = -1;
  stageWaitTicks = 0;
  lastSwayTime = 0;
  swayEnabled = false;
  cropNode = nullptr;
  supportDoubleClick = false;
  return true;
}

// Null when the model is missing or is not a TKFarm.
TKFarm* TKIsoFarm::getFarm() { return dynamic_cast<TKFarm*>(m_model); }

void TKIsoFarm::setCrop(Crop* crop) {
  // Retaining first keeps the crop alive when it is set to itself.
  CC_SAFE_RETAIN(crop);
  CC_SAFE_RELEASE(m_crop);
  m_crop = crop;
}

TKIsoFarm::Crop* TKIsoFarm::currentCrop() {
  TKFarm* farm = getFarm();
  // An empty plot (plantId 0) drops the cached crop and gives null.
  if (farm == nullptr || farm->plantId == 0) {
    setCrop(nullptr);
    return nullptr;
  }
  // A fresh snapshot is taken from the model only when the cached crop is for another seed, so a
  // planted crop keeps the same object, and pending replies keep matching it.
  if (m_crop == nullptr || m_crop->seedId != farm->plantId) {
    setCrop(Crop::create(farm->plantId, farm->plantTime, farm->state));
  }
  return m_crop;
}

TKItemDefault* TKIsoFarm::getHarvestedSeedRow() {
  return m_effect != nullptr ? m_effect->row : nullptr;
}

void TKIsoFarm::initData(TKEntity* model) {
  TKIsoEntity::initData(model);
  if (m_model != nullptr) {
    m_model->productRow = m_model->plantId != 0 ? TKModelRows::item(m_model->plantId) : nullptr;
    plantIdString = std::to_string(m_model->plantId);
  }
  setCrop(nullptr);
  lastStage = -1;
  // The observer is removed before it is added, so initData called again does not register it
  // twice.
  NotifyUtil::shared()->removeObserver(this, kChangeFarmState);
  NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKIsoFarm::onModelChanged),
                                    kChangeFarmState, nullptr);
}

void TKIsoFarm::onModelChanged(CCObject* /*sender*/) {
  TKFarm* farm = getFarm();
  if (farm == nullptr) {
    return;
  }
  // Only the four crop-cycle states redraw; any other state is ignored.
  switch (farm->getBuildState()) {
    case TKEntity::kReadyToHarvest:
    case TKEntity::kWaitingToProduce:
    case TKEntity::kProducing:
    case TKEntity::kProducingHalfPassed:
      readyToUpdateFarmPer();
      break;
    default:
      break;
  }
}

void TKIsoFarm::dispose() {
  // The crop display and observers go before the base dispose, and the node pointers are cleared
  // because the skin's children go with it.
  clearFarmPerForm();
  NotifyUtil::shared()->removeAllObservers(this);
  harvestNode = nullptr;
  cropNode = nullptr;
  TKIsoEntity::dispose();
}

CCNode* TKIsoFarm::landSprite() {
  return m_skin != nullptr ? m_skin->getChildByTag(kLandTag) : nullptr;
}

void TKIsoFarm::initSkin() {
  CCNode* skin = CCNode::create();
  setSkin(skin);
  CCSprite* land = TKTextureController::shared()->createSpriteTryFromSheet("CropLand_1_SW.png");
  if (land != nullptr) {
    int a[4];
    assetPos(m_model != nullptr ? m_model->buildingRow : nullptr, a);
    land->setAnchorPoint(CCPoint(0, 1));
    // The land is anchored at its top-left. With assetpos 10,20,30,40 it sits at (30-10, 20-40) =
    // (20, -20).
    land->setPosition(CCPoint(static_cast<float>(a[2] - a[0]), static_cast<float>(a[1] - a[3])));
    skin->addChild(land, 0, kLandTag);
  }
  addChild(skin);
  if (land != nullptr) {
    setDisplayContentSize(land, true);
    // The land's box and offset are saved for doHighLight, before the crop can enlarge the display
    // box.
    landRect = getBoundBox();
    landOffset = getContentOffset();
  }
  if (m_model != nullptr) {
    setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  }
  cropNode = CCNode::create();
  const CCPoint landAt = land != nullptr ? land->getPosition() : CCPoint(0, 0);
  // The crop node sits kCropRise below the land's top-left; the crop pictures add this height
  // back.
  cropNode->setPosition(landAt + CCPoint(0, -kCropRise));
  skin->addChild(cropNode, 0, kCropTag);
  readyToUpdateFarmPer();
  TKIsoEntity::initSkin();
}

// The stage is 0 for an empty or non-growing plot and 5 when ripe. While growing, it is the
// model's cache key number.
int TKIsoFarm::getFarmStatueCacheKey() {
  TKFarm* farm = getFarm();
  if (farm == nullptr || farm->productRow == nullptr) {
    return 0;
  }
  if (farm->isReadyToHarvest()) {
    return 5;
  }
  if (farm->isProducing()) {
    return farm->getCacheKeyNum();
  }
  return 0;
}

void TKIsoFarm::readyToUpdateFarmPer() {
  if (m_model == nullptr || m_model->productRow == nullptr) {
    clearFarmPerForm();
    return;
  }
  const int stage = getFarmStatueCacheKey();
  // The growth layout is loaded lazily, the first time there is a stage to show.
  if (stage != 0 && cropAnimationManager == nullptr) {
    setCropAnimation();
  } else if (stage == 0 && lastStage == -1) {
    // The wait counter restarts while nothing has been shown yet.
    stageWaitTicks = 0;
  }
  if (lastStage == 4 && stage == 4) {
    lastStage = 5;
    onFarmLoad();
  }
  // Only a change of stage redraws, so each tick costs nothing while the stage holds.
  if (lastStage != stage) {
    lastStage = stage;
    onFarmLoad();
  }
}

void TKIsoFarm::setCropAnimation() {
  if (m_model == nullptr || m_model->productRow == nullptr || m_skin == nullptr) {
    return;
  }
  // The layout is read from "<row name>.ccbi" into the skin. The new root and manager are retained
  // before the old ones are released.
  TKCropAnimation layout = readCropAnimation(m_model->productRow->name + ".ccbi", m_skin);
  CC_SAFE_RETAIN(layout.root);
  CC_SAFE_RELEASE(cropAnimationRoot);
  cropAnimationRoot = layout.root;
  CC_SAFE_RETAIN(layout.animationManager);
  CC_SAFE_RELEASE(cropAnimationManager);
  cropAnimationManager = layout.animationManager;
}

void TKIsoFarm::onFarmLoad() {
  swayEnabled = false;
  if (cropNode == nullptr || m_model == nullptr || m_model->productRow == nullptr) {
    return;
  }
  // The look number is lastStage clamped to 0 to 5. For a row named X at stage 3, the look is
  // "X_3".
  const int n = std::max(0, std::min(5, lastStage));
  const std::string name = m_model->productRow->name;
  char look[128];
  std::snprintf(look, sizeof(look), "%s_%d", name.c_str(), n);
  // The Crops.plist frames are loaded before any sprite is made from the sheet.
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Crops.plist");
  cropNode->removeAllChildrenWithCleanup(true);
  if (n == 0 || cropAnimationManager == nullptr) {
    // Look 0 loads the layout if it is still missing, so a later fallback can use its timeline.
    if (n == 0 && cropAnimationManager == nullptr) {
      setCropAnimation();
    }
  }
  // Look 0 is a picture of its own; without that picture its timeline of
  // the growth layout draws it, as for the other looks.
  CCSprite* sprite = nullptr;
  // The standalone picture is tried only for look 0 or when there is no layout.
  if (n == 0 || cropAnimationManager == nullptr) {
    const std::string picture = std::string(look) + ".png";
    sprite = TKTextureController::shared()->createSpriteFromSheet(picture.c_str());
  }
  if (cropAnimationManager != nullptr && cropAnimationRoot != nullptr &&
      (n > 0 || sprite == nullptr)) {
    cropAnimationManager->runAnimationsForSequenceNamed(look);
    // The visible nodes of the layout are moved into a batch node on Crops.png; hidden ones stay
    // behind in the layout.
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create("Crops.png", 29);
    CCArray* children = cropAnimationRoot->getChildren();
    for (unsigned int i = 0; batch != nullptr && children != nullptr && i < children->count();
         ++i) {
      auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
      if (child->isVisible()) {
        // The parent pointer is cleared so that addChild accepts a node still listed under the
        // layout root.
        child->setParent(nullptr);
        batch->addChild(child);
      }
    }
    if (batch != nullptr) {
      cropNode->addChild(batch);
    }
  } else {
    // Look 0, or a crop without a growth layout: the look's own picture.
    if (sprite != nullptr) {
      sprite->setAnchorPoint(CCPoint(0, 1));
      sprite->setPosition(
          CCPoint(0, kCropRise + (n > 0 ? sprite->getContentSize().height - 70 : 0.0f)));
      cropNode->addChild(sprite);
    }
  }
  CCNode* land = landSprite();
  if (land != nullptr) {
    // Stages below 2 keep the land-sized box. From stage 2, the box and the content offset grow by
    // kCropRise so the taller crop can be tapped.
    if (lastStage < 2) {
      setDisplayContentSize(land, true);
    } else {
      setDisplayContentSize(land->getContentSize().width,
                            land->getContentSize().height + kCropRise);
      setContentPosition(getPosition());
      setContentPositionOffset(land->getPositionX(), land->getPositionY() + kCropRise, true);
    }
  }
}

void TKIsoFarm::clearFarmPerForm() {
  // The crop node is emptied only when the skin has children, and the layout root's actions are
  // stopped before both references are dropped.
  if (m_skin != nullptr && m_skin->getChildrenCount() > 0 && cropNode != nullptr) {
    cropNode->stopAllActions();
    cropNode->removeAllChildrenWithCleanup(true);
  }
  if (cropAnimationRoot != nullptr) {
    cropAnimationRoot->stopAllActions();
  }
  CC_SAFE_RELEASE_NULL(cropAnimationManager);
  CC_SAFE_RELEASE_NULL(cropAnimationRoot);
  if (CCNode* land = landSprite()) {
    setDisplayContentSize(land, true);
  }
}

void TKIsoFarm::onGameTick() {
  // Growth stages are checked only while producing, but the state is recomputed on every tick, so
  // the plot turns ripe by the clock.
  if (m_model != nullptr && m_model->productRow != nullptr && growing(m_model)) {
    updatePerGameTick();
  }
  if (m_model != nullptr) {
    m_model->setState();
    // The tick that turns a crop ripe shows its ripe look.
    if (m_model->productRow != nullptr && m_model->getBuildState() == kRipe && lastStage != 5) {
      readyToUpdateFarmPer();
    }
  }
}

void TKIsoFarm::updatePerGameTick() {
  if (m_model == nullptr || m_model->productRow == nullptr) {
    return;
  }
  // While nothing is shown yet and the stage is still 0, a redraw is tried every second tick
  // instead of every tick.
  if (getFarmStatueCacheKey() == 0 && lastStage == -1) {
    if (++stageWaitTicks >= 2) {
      stageWaitTicks = 0;
      readyToUpdateFarmPer();
    }
    return;
  }
  readyToUpdateFarmPer();
}

int TKIsoFarm::getLeftTime() {
  TKFarm* farm = getFarm();
  return farm != nullptr && farm->productRow != nullptr ? farm->getProductTimeLeft() : 0;
}

int TKIsoFarm::getTotalTime() {
  return m_model != nullptr && m_model->productRow != nullptr ? m_model->productRow->grow_second
                                                              : 0;
}

CCObject* TKIsoFarm::getCurProduct() { return m_model != nullptr ? m_model->productRow : nullptr; }

// A cash planting passes userCash 1, so a refusal returns no seed.
void TKIsoFarm::buyNeedSourceBack() { doPlantAction(1); }

CCArray* TKIsoFarm::getStatusTips() {
  // The tip is a one-item array holding the crop's localized name, shown only while growing.
  if (!growing(m_model) || m_model->productRow == nullptr) {
    return nullptr;
  }
  return CCArray::create(CCString::create(TKLocalization::sharedLocalization()->getRawText(
                             m_model->productRow->name.c_str())),
                         nullptr);
}

namespace {
GameTool* heldTool() { return dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool()); }

// The model's itemId is used, or else its building row id, or 0.
int plotItemId(TKEntity* model) {
  if (model == nullptr) return 0;
  if (model->itemId != 0) return model->itemId;
  return model->buildingRow != nullptr ? model->buildingRow->id : 0;
}
}  // namespace

bool TKIsoFarm::checkOver(int gx, int gy) {
  // A harvest tool dragged over a ripe plot must also be over its picture,
  // so that a crop standing in front of another is taken first.
  GameTool* tool = heldTool();
  if (m_model != nullptr && m_model->getBuildState() == kRipe && UIUtil::getCursorDragging() &&
      tool != nullptr && (tool->kind == 1 || tool->kind == 8)) {
    return TKIsoEntity::checkOver(gx, gy) &&
           getBoundBox().containsPoint(TKMap::gridToOpengl(gx, gy));
  }
  return TKIsoEntity::checkOver(gx, gy);
}

void TKIsoFarm::onFingerOver() {
  GameTool* tool = heldTool();
  // The dragged tool acts only on plots of the same item as the plot it was taken from.
  if (tool == nullptr || tool->target == nullptr || m_model == nullptr ||
      plotItemId(tool->target->getModel()) != plotItemId(m_model)) {
    return;
  }
  setIsHighLight(false);
  if (tool->kind == 0) {
    TKItemDefault* seed = tool->item;
    // A seed above the player's level plants nothing.
    if (seed == nullptr || player() == nullptr || seed->unlock_level > player()->level) return;
    // The drag starts on the plot the seed was taken from.
    if (!tool->getStart()) {
      if (tool->target != this) return;
      tool->setStart(true);
    }
    // The seed id is kept even when nothing is planted, because doPlantAction reads plantIdString.
    plantIdString = std::to_string(seed->id);
    // Only an empty plot plants, and the tool's count label is refreshed from the package
    // afterwards.
    if (m_model->productRow == nullptr && m_model->plantId == 0 && plantFromPackage(seed->id) &&
        tool->countLabel != nullptr && session() != nullptr) {
      tool->countLabel->setString(
          std::to_string(session()->getItemCountInPackageById(seed->id)).c_str());
    }
  } else if (tool->kind == 1 || tool->kind == 8) {
    _harvestOne();
  }
}

void TKIsoFarm::onClick() {
  if (visiting()) {
    onVisitFriendClick();
    return;
  }
  // Guide mode announces the tap to the tutorial.
  if (session() != nullptr && session()->useGuide1 != 0) {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("clickFarmland"));
  }
  setIsHighLight(true);
  if (m_model == nullptr || m_model->buildingRow == nullptr) {
    return;
  }
  // The state goes by the clock: a tap before the first second's tick sees
  // the plot as it is now.
  m_model->setState();
  const int state = m_model->getBuildState();
  // A growing plot opens its progress bar; a ripe or waiting plot opens the action menu.
  if (growing(m_model)) {
    ProgressBar* bar = ProgressBar::create();
    bar->setEntity(this);
    bar->setItemId(m_model->buildingRow->id);
    TKPopupManager::shared()->showPopup(bar, false, nullptr, nullptr, true);
  } else if (state == kRipe || state == TKEntity::kWaitingToProduce) {
    ClickTips::shared()->show(this, m_model->buildingRow->id);
  }
}

void TKIsoFarm::onVisitFriendClick() {
  // On a friend's farm, only a ripe plot that may be taken reacts.
  if (canThief() && m_model != nullptr && m_model->getBuildState() == kRipe) {
    setIsHighLight(true);
    playClickSound();
    ClickTips::shared()->show(this, m_model->buildingRow != nullptr ? m_model->buildingRow->id : 0);
  }
}

void TKIsoFarm::onDoubleClick() {
  if (visiting()) {
    onVisitFriendClick();
  } else if (m_model != nullptr && m_model->getBuildState() == kRipe) {
    _harvestOne();
  } else {
    onClick();
  }
}

namespace {
void addPair(CCArray* list, const std::string& name, int kind) {
  list->addObject(CCString::create(name));
  list->addObject(CCInteger::create(kind));
}
}  // namespace

CCArray* TKIsoFarm::currentActionTools() {
  // The result is two lists, available and locked, each made of flat name-and-kind pairs. A
  // growing plot gives two empty lists.
  CCArray* available = CCArray::create();
  CCArray* locked = CCArray::create();
  const bool ripe = m_model != nullptr && m_model->getBuildState() == kRipe;
  if (visiting() && ripe) {
    addPair(available, "thief_Harvest", 8);
  } else if (ripe) {
    addPair(available, "220001_harvest", 1);
  } else if (m_model == nullptr || m_model->productRow == nullptr) {
    // An empty plot offers seeds instead of tools.
    return getCropSeeds();
  }
  return CCArray::create(available, locked, nullptr);
}

CCArray* TKIsoFarm::getCropSeeds() {
  CCArray* available = CCArray::create();
  CCArray* locked = CCArray::create();
  const int level = player() != nullptr ? player()->level : 0;
  const std::vector<TKDBBaseDefault*>* rows = TKDatabaseDefault::shared()->rowsOfGroup("Item");
  TKItemDefault* firstLocked = nullptr;
  for (size_t i = 0; rows != nullptr && i < rows->size(); ++i) {
    auto* row = dynamic_cast<TKItemDefault*>((*rows)[i]);
    // Only crop items count; fruit-type crops are left out.
    if (row == nullptr || row->type != "crop" || row->data_type == "fruit") {
      continue;
    }
    if (row->unlock_level <= level) {
      addPair(available, std::to_string(row->id), 0);
    } else if (firstLocked == nullptr || row->unlock_level < firstLocked->unlock_level) {
      firstLocked = row;
    }
  }
  if (firstLocked != nullptr) {
    addPair(locked, std::to_string(firstLocked->id), 0);
  }
  return CCArray::create(available, locked, nullptr);
}

bool TKIsoFarm::plantFromPackage(int seedId) {
  TKItemDefault* seed = TKModelRows::item(seedId);
  TKGameSession* s = session();
  // A seed above the player's level, a plot with a crop, or missing session data plants nothing.
  if (seed == nullptr || s == nullptr || player() == nullptr ||
      seed->unlock_level > player()->level || m_model == nullptr ||
      m_model->productRow != nullptr || m_model->plantId != 0) {
    // A plot planted a moment ago (its crop row comes with the next look)
    // takes no second seed.
    return false;
  }
  // The package must list the seed and hold at least one of it.
  if (s->cropPackage == nullptr ||
      s->cropPackage->objectForKey(std::to_string(seedId)) == nullptr ||
      s->getItemCountInPackageById(seedId) < 1) {
    return false;
  }
  plantIdString = std::to_string(seedId);
  doPlantAction(0);
  // The package drops by one after planting; doPlantAction(0) records the seed so that a refusal
  // returns it.
  s->updatePackageItemCountById(seedId, -1);
  TKLocalNotification* notes = TKLocalNotification::shared();
  // A ripe reminder is sent only when none is pending, timed by the new crop's time left.
  if (notes->getNotifyCount("AllCropRipe") == 0) {
    notes->send(TKLocalization::sharedLocalization()->getRawText("AllCropRipe"), getLeftTime(),
                "AllCropRipe");
  }
  return true;
}

void TKIsoFarm::doPlantAction(int userCash) {
  TKFarm* farm = getFarm();
  if (farm == nullptr) {
    return;
  }
  // The model starts producing before the snapshot, so the Crop holds the new plantId and
  // plantTime.
  farm->startProduce(plantIdString);
  farm->setState();
  Crop* crop = Crop::create(farm->plantId, farm->plantTime, 0);
  setCrop(crop);
  readyToUpdateFarmPer();
  flyInput(CCArray::create(CCString::create(plantIdString + ":1"), nullptr));
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/FarmlandPlant");
  command->add("itemid", plantIdString);
  command->add("userCash", userCash);
  command->add("itemtype", "farmland");
  command->add("dataid", farm->dataId);
  if (session() != nullptr && session()->useGuide1 != 0 && plantIdString == "320001") {
    command->add("guideKey1", "FarmlandPlant320001");
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY",
                                           CCString::create("FarmlandPlant320001"));
  }
  // A planting with userCash 0 used a package seed, so a refusal returns one seed; a cash planting
  // returns none.
  const int seedsTaken = userCash == 0 ? 1 : 0;  // a seed from the package
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(crop);
  // The screen's plant time is captured, so that a reply overwrites the plot only if no later
  // command changed its time meanwhile.
  const int plantedAt = farm->plantTime;
  undo->onReply = [this, crop, plantedAt](TKNetResult* result) {
    // The server's time, on the plot unless a later command changed it.
    TKFarm* plot = getFarm();
    takePlantTime(crop, result, plot != nullptr && plot->plantTime == plantedAt);
    onMerchantsBack(result);
  };
  undo->onRefused = [this, crop, seedsTaken](TKNetResult*) { undoPlant(crop, seedsTaken); };
  undo->attachTo(command);
  command->doSend();
  TKAudioEngine::shared()->playEffect("FarmPlant", false);
}

void TKIsoFarm::flyInput(CCArray* entries) {
  // The flight starts only from a view on the stage; its end hands the
  // entries back (buildInputBack releases them).
  if (getParent() == nullptr) {
    return;
  }
  // The retain is balanced when buildInputBack releases the entries.
  entries->retain();
  BuildingUtil::buildingInput(
      this, entries,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::buildInputBack), entries));
}

void TKIsoFarm::flyReward(CCDictionary* reward) {
  if (getParent() == nullptr) {
    return;
  }
  reward->retain();  // handed to addValueForPlayer
  BuildingUtil::buildingCollect(
      this, reward,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
      false, CCPoint(0, 0));
}

void TKIsoFarm::onMerchantsBack(CCObject* /*response*/) {
  // A planted seed counts for the travelling merchants' tasks that ask for it.
  TKGameSession* s = session();
  // Tasks are counted only while fewer than three are finished and the player is level 6 or above.
  if (s == nullptr || player() == nullptr || s->merchantFinishedCount > 2 || player()->level < 6 ||
      s->merchantTaskList == nullptr || s->merchantTaskList->count() == 0) {
    return;
  }
  // At most the first three tasks are read. A task whose goods id equals the planted seed gains
  // one, and every task's detailCount is written back.
  for (unsigned int i = 0; i < s->merchantTaskList->count() && i < 3; ++i) {
    auto* task = dynamic_cast<CCDictionary*>(s->merchantTaskList->objectAtIndex(i));
    if (task == nullptr) {
      continue;
    }
    const std::string mission = task->valueForKey("missionid")->getCString();
    const std::string goods = task->valueForKey("goodsNameID")->getCString();
    int count = task->valueForKey("detailCount")->intValue();
    const std::string complete = task->valueForKey("iscomplete")->getCString();
    if (goods == plantIdString) {
      s->doTaskMerchantsUI(mission, count + 1, complete);
      ++count;
    }
    task->setObject(CCString::createWithFormat("%d", count), "detailCount");
  }
}

void TKIsoFarm::setIsHighLight(bool on) {
  TKIsoEntity::setIsHighLight(on);
  if (on && m_model != nullptr) {
    // Only a highlight switched on records this plot's dataId.
    m_highlightId = m_model->dataId;
  }
}

void TKIsoFarm::draw() {
  TKIsoEntity::draw();
  // A plot highlighted earlier stops drawing its outline once another plot has taken the shared
  // id.
  if (isHighLight) {
    if (m_model != nullptr && m_model->dataId == m_highlightId) {
      doHighLight();
    } else {
      setIsHighLight(false);
    }
  }
}

void TKIsoFarm::doHighLight() {
  const float w = landRect.size.width;
  const float h = landRect.size.height;
  const float ox = landOffset.x;
  const float oy = landOffset.y;
  // A diamond around the land box is padded 5 px sideways and 2 px vertically. For w 200, h 100
  // and offset (0,0) the points are (-5,-50), (100,2), (205,-50) and (100,-102).
  const CCPoint points[] = {CCPoint(ox - 5, oy - h * 0.5f), CCPoint(ox + w * 0.5f, oy + 2),
                            CCPoint(ox + w + 5, oy - h * 0.5f), CCPoint(ox + w * 0.5f, oy - h - 2)};
  glLineWidth(10.0f);
  ccDrawColor4F(1.0f, 1.0f, 1.0f, 1.0f);
  ccDrawPoly(points, 4, true);
  // The colour alpha and line width are reset, so later drawing is not affected.
  ccDrawColor4F(1.0f, 1.0f, 1.0f, 0.0f);
  glLineWidth(1.0f);
}

// -- harvest and speed-up -----------------------------------------------------

bool TKIsoFarm::canHarvestToSeedPackage() {
  TKPlayer* me = player();
  TKGameSession* s = session();
  // The flag is cleared first, so it reports only this call's storage result.
  m_storageFull = false;
  if (me == nullptr || s == nullptr || m_model == nullptr) {
    return false;
  }
  int count = 0;
  if (visiting()) {
    if (!canThief()) {
      // The take is refused: the menu closes and the dragged tool is
      // dropped, so no further plot repeats the refusal.
      if (ClickTips* menu = ClickTips::peek()) menu->close();
      CursorController::shared()->removeCursor();
      return false;
    }
    count = 1;
  } else {
    // An own harvest takes what is left: kFullYield minus earlier takes.
    count = kFullYield - m_model->state;
  }
  const int total = s->getCropItemNum();
  // With 98 crops stored, a seedMax of 100 and a count of 2, the total is 100 and is allowed; with
  // 99 it is refused and flagged full.
  if (total + count > me->seedMax) {
    m_storageFull = true;
    return false;
  }
  if (visiting()) {
    // Each friend take spends one visitEnerge, after the storage test has passed.
    me->updatePlayerData("visitEnerge", -1);
  }
  if (s->cropTotalQueue != nullptr) {
    // The queue records the total from before this harvest.
    s->cropTotalQueue->addObject(CCInteger::create(total));
  }
  return true;
}

void TKIsoFarm::collect() {
  TKFarm* farm = getFarm();
  if (farm != nullptr) {
    // The plot is emptied on screen; state is left as it is for the caller to use.
    farm->productRow = nullptr;
    farm->plantId = 0;
    farm->plantTime = 0;
    farm->setState();
  }
  plantIdString.clear();
  clearFarmPerForm();
  // Resetting lastStage makes the next crop's stage redraw.
  lastStage = -1;
}

void TKIsoFarm::_harvestOne() {
  if (m_model == nullptr || !m_model->isReadyToHarvest() || m_model->productRow == nullptr) {
    return;
  }
  // These numbers are read before collect clears the plot.
  const int seedId = m_model->plantId;
  const int dataId = m_model->dataId;
  const int plantTime = m_model->plantTime;
  const bool friendFarm = visiting();
  if (!canHarvestToSeedPackage()) {
    // A refused take said why already; a full storage is shown here.
    if (m_storageFull) {
      Gui::shared()->showFullStorageLayer("crop");
    }
    return;
  }
  Crop* crop = currentCrop();
  // The crop keeps the take count it had, so a refused harvest can restore it.
  crop->state = m_model->state;
  Harvest* harvest = Harvest::create(crop, m_model->productRow);
  harvest->plantTime = plantTime;
  collect();
  // collect leaves state alone, so this matches the count checked above.
  const int count = friendFarm ? 1 : kFullYield - m_model->state;
  harvest->count = count;
  harvest->friendFarm = friendFarm;
  harvest->exp = harvest->row != nullptr ? harvest->row->output_exp : 0;
  CC_SAFE_RETAIN(harvest);
  CC_SAFE_RELEASE(m_effect);
  // m_effect holds the harvest until showNextAni releases it.
  m_effect = harvest;
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(harvest);
  undo->onReply = [this, harvest](TKNetResult* result) { onHarvestReply(harvest, result); };
  undo->onRefused = [this, harvest](TKNetResult*) { undoHarvest(harvest); };
  TKNetCommand* command = TKNetCommand::create();
  TKGameSession* s = session();
  if (friendFarm) {
    // A friend's take adds one to the plot's take count.
    m_model->state += 1;
    command->setCommand("building/FarmlandFriendHarvest");
    command->add("packageStr", s->packageToStr());
    command->add("itemid", std::to_string(seedId));
    command->add("itemtype", "farmland");
    command->add("itemindex", 1);
    command->add("dataid", dataId);
    TKPlayer* owner = TKGameController::shared()->getNeighbor();
    command->add("friendGameUid", owner != nullptr ? owner->gameuid : 0);
  } else {
    command->setCommand("building/FarmlandHarvest");
    command->add("packageStr", s->packageToStr());
    command->add("itemtype", "farmland");
    command->add("dataid", dataId);
    // The own harvest sends the take count first and then resets it for the next crop.
    command->add("state", m_model->state);
    m_model->state = 0;
    if (s->useGuide1 != 0 && seedId == 320001) {
      command->add("guideKey1", "FarmlandHarvest320001");
      NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY",
                                             CCString::create("FarmlandHarvest320001"));
    }
  }
  // Shown before it is sent: a command that cannot be sent fails at once.
  s->updatePackageItemCountById(seedId, count);
  undo->attachTo(command);
  command->doSend();
  showHarvestProgressBar();
  TKAudioEngine::shared()->playEffect("FarmHarvest", false);
}

void TKIsoFarm::friendHarvestCallBack(CCObject* /*response*/) {
  if (session() != nullptr) {
    session()->publicMerchants(810003);
  }
}

void TKIsoFarm::harvestCallBack(CCObject* response) {
  auto* result = dynamic_cast<TKNetResult*>(response);
  // The callback accepts either a TKNetResult or a bare dictionary.
  CCDictionary* d =
      result != nullptr ? result->getResultData() : dynamic_cast<CCDictionary*>(response);
  // A harvest that brings a red card of the football event counts it and
  // flies it to the HUD.
  if (d != nullptr && dynamic_cast<CCString*>(d->objectForKey("card")) != nullptr) {
    TKWorldCupController::shared()->updateRedCard(1);
    CCDictionary* card = CCDictionary::create();
    card->setObject(CCString::create("1"), "redCard");
    card->retain();  // released by addValueForPlayer
    BuildingUtil::buildingCollect(
        this, card,
        TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), card),
        false, CCPoint(0, 0));
  }
  // The dictionary, not the result, goes to the base handler.
  TKIsoEntity::harvestCallBack(d);
}

void TKIsoFarm::onHarvestReply(Harvest* harvest, TKNetResult* result) {
  if (harvest->friendFarm) {
    // A friend take's reply goes only to the friend callback.
    friendHarvestCallBack(result);
    return;
  }
  CCDictionary* d = result != nullptr ? result->getResultData() : nullptr;
  if (d == nullptr) {
    return;
  }
  // The server's yield counts: a friend took after this screen last saw the
  // crop, so the package holds one fewer (the server gives the crop's
  // experience once more for it, which its total below holds).
  auto* thief = dynamic_cast<CCString*>(d->objectForKey("beTheif"));
  if (thief != nullptr && thief->intValue() == 1 && harvest->row != nullptr) {
    // Without a "num" field, the server's yield is taken as one fewer than counted.
    int num = harvest->count - 1;
    if (d->objectForKey("num") != nullptr) {
      num = std::max(0, d->valueForKey("num")->intValue());
    }
    // For a count of 2 and a server num of 1, the package is changed by -1 and the harvest count
    // becomes 1.
    if (session() != nullptr && num != harvest->count) {
      session()->updatePackageItemCountById(harvest->row->id, num - harvest->count);
    }
    harvest->count = num;
    TKShowScrollingText::create(TKLocalization::sharedLocalization()->getRawText("farmBeThief"),
                                CCPoint(0, 0), 3.0f, ccBLACK, 32.0f);
  }
  // The server's experience total replaces the screen's; the flight still
  // on its way lands as nothing.
  harvest->takeReply(d);
  harvestCallBack(result);
}

void TKIsoFarm::showHarvestProgressBar() {
  if (m_effect == nullptr || m_effect->row == nullptr) {
    return;
  }
  harvestNode = TKCropHarvestNode::create();
  // Without a node the harvest finishes at once, so its reward still flies.
  if (harvestNode == nullptr) {
    onFinishedHarvest();
    return;
  }
  // The node calls stayHarvestedAnimation when its animation ends.
  harvestNode->setState_Crop(
      m_effect->row->name, false,
      CCCallFuncO::create(this, callfuncO_selector(TKIsoFarm::stayHarvestedAnimation), nullptr));
  adjustAniPos();
  harvestNode->setScale(1.0f);
  addChild(harvestNode);
}

void TKIsoFarm::adjustAniPos() {
  if (harvestNode == nullptr) {
    return;
  }
  CCNode* land = landSprite();
  harvestNode->setPosition((land != nullptr ? land->getPosition() : CCPoint(0, 0)) +
                           CCPoint(103, -110));
}

void TKIsoFarm::stayHarvestedAnimation(CCObject* /*sender*/) {
  // The finished animation stays for 0.8 s before it is removed.
  runAction(CCSequence::createWithTwoActions(
      CCDelayTime::create(0.8f),
      CCCallFunc::create(this, callfunc_selector(TKIsoFarm::onFinishedHarvest))));
}

void TKIsoFarm::onFinishedHarvest() {
  if (harvestNode != nullptr) {
    harvestNode->removeFromParentAndCleanup(true);
    harvestNode = nullptr;
  }
  Harvest* harvest = m_effect;
  if (harvest == nullptr || harvest->row == nullptr) {
    return;
  }
  if (m_skin != nullptr) {
    // Any skin child tagged with the seed's id is removed.
    m_skin->removeChildByTag(harvest->row->id, true);
  }
  // The yield flight shows what the package gained; a refused harvest
  // gained nothing and flies nothing.
  if (!harvest->refused && harvest->count > 0) {
    CCDictionary* items = CCDictionary::create();
    items->setObject(CCString::create(std::to_string(harvest->count)),
                     std::to_string(harvest->row->id));
    CCDictionary* reward = CCDictionary::create();
    reward->setObject(items, "packageReward");
    flyReward(reward);
  }
  // The experience flight waits 0.2 s after the yield flight.
  scheduleOnce(schedule_selector(TKIsoFarm::showNextAni), 0.2f);
}

void TKIsoFarm::showNextAni(float /*dt*/) {
  Harvest* harvest = m_effect;
  // The flight started here keeps its own reference, so this one can be released at once.
  m_effect = nullptr;  // this reference goes here; a flight keeps its own
  if (harvest == nullptr) {
    return;
  }
  // Only an own harvest flies experience, and only from a view on the stage.
  if (!harvest->friendFarm && getParent() != nullptr) flyCredit(harvest);
  harvest->release();
}

void TKIsoFarm::speedUpProducing(int cash) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/FarmlandSpeedUp");
  command->add("itemtype", "farmland");
  command->add("speed_cash", cash);
  command->add("dataid", m_model != nullptr ? m_model->dataId : 0);
  Crop* crop = currentCrop();
  TKFarm* farm = getFarm();
  // What doSpeedUpProducing charges: nothing for a crop ripe already.
  const int charged = farm != nullptr && farm->getBuildState() != kRipe &&
                              !farm->isReadyToHarvest()
                          ? cash
                          : 0;
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(crop);
  undo->onReply = [this, crop, charged](TKNetResult* result) {
    onSpeedUpReply(crop, charged, result);
  };
  undo->onRefused = [this, crop, charged](TKNetResult*) { undoSpeedUp(crop, charged); };
  // The speed-up is applied on screen before the command is sent.
  doSpeedUpProducing(false, cash);
  undo->attachTo(command);
  command->doSend();
}

void TKIsoFarm::undoPlant(Crop* crop, int seedsTaken) {
  // The server never had this crop: its seed goes back, and a harvest of it
  // refused later does not bring it back.
  crop->refused = true;
  if (seedsTaken > 0 && session() != nullptr) {
    session()->updatePackageItemCountById(crop->seedId, seedsTaken);
  }
  // The plot is cleared only if this crop is still its current one; a plot planted again meanwhile
  // is left alone.
  if (m_crop == crop) {
    collect();
  }
  // Its reminder goes too; the next seed planted asks for one again.
  TKLocalNotification::shared()->withdraw("AllCropRipe");
}

void TKIsoFarm::undoHarvest(Harvest* harvest) {
  harvest->refuse();  // its experience, if it landed, goes back
  Crop* crop = harvest->crop;
  // The package loses whatever this harvest added. The count is then zeroed, so the yield flight
  // shows nothing.
  if (session() != nullptr && crop != nullptr && harvest->count != 0) {
    session()->updatePackageItemCountById(crop->seedId, -harvest->count);
  }
  harvest->count = 0;
  // A friend take gives back its visitEnerge.
  if (harvest->friendFarm && player() != nullptr) {
    player()->updatePlayerData("visitEnerge", 1);
  }
  TKFarm* farm = getFarm();
  if (farm == nullptr || crop == nullptr || crop->refused) {
    return;  // gone from the stage, or a crop the server never had
  }
  // The server still has the crop: it stands on the plot again, in place of
  // a seed planted there meanwhile (whose own planting the server refuses).
  farm->startProduce(std::to_string(crop->seedId));
  // If a speed-up was refused while the crop was off the plot, its own time is used; otherwise the
  // time shown when it was taken.
  farm->plantTime = crop->unsped ? crop->plantTime : harvest->plantTime;
  crop->unsped = false;
  farm->state = crop->state;
  farm->setState();
  setCrop(crop);
  plantIdString = std::to_string(crop->seedId);
  readyToUpdateFarmPer();
}

void TKIsoFarm::undoSpeedUp(Crop* crop, int cash) {
  if (cash == 0) {
    return;  // ripe already: nothing was charged or changed
  }
  if (player() != nullptr) {
    // The charge is reversed by repeating the earlier call with the opposite sign.
    player()->updateCashAndCoin(-cash, 0);
  }
  if (crop == nullptr) {
    return;
  }
  // Still growing on the server: on the plot it grows from its own time
  // again; on its way back with a refused harvest, it comes back so.
  TKFarm* farm = getFarm();
  // A crop still on the plot gets its own time back at once. Otherwise it is marked so that
  // undoHarvest restores that time when it returns.
  if (farm != nullptr && m_crop == crop && farm->plantId == crop->seedId) {
    farm->plantTime = crop->plantTime;
    farm->setState();
    readyToUpdateFarmPer();
  } else {
    crop->unsped = true;
  }
}

void TKIsoFarm::onSpeedUpReply(Crop* crop, int cash, TKNetResult* result) {
  CCDictionary* d = result != nullptr ? result->getResultData() : nullptr;
  if (d == nullptr || d->objectForKey("speed_cash") == nullptr) {
    return;
  }
  // The server took its own price: nothing when the crop ripened meanwhile,
  // less when its clock is ahead of this screen's.
  const int price = std::max(0, d->valueForKey("speed_cash")->intValue());
  // If 5 was charged and the server took 3, the player is adjusted by -2.
  if (price != cash && player() != nullptr) {
    player()->updateCashAndCoin(price - cash, 0);
  }
  takePlantTime(crop, result, true);
}

void TKIsoFarm::takePlantTime(Crop* crop, TKNetResult* result, bool onThePlot) {
  CCDictionary* d = result != nullptr ? result->getResultData() : nullptr;
  if (d == nullptr || d->objectForKey("plant_time") == nullptr || crop == nullptr) {
    return;
  }
  // The server's clock times the crop.
  const int plantTime = d->valueForKey("plant_time")->intValue();
  // The crop always takes the server's time, so a later undo can use it.
  crop->plantTime = plantTime;
  TKFarm* farm = getFarm();
  // The plot is changed only when the caller allows it and the crop is still current with the same
  // seed.
  if (onThePlot && farm != nullptr && m_crop == crop && farm->plantId == crop->seedId) {
    farm->plantTime = plantTime;
    farm->setState();
    readyToUpdateFarmPer();
  }
}

void TKIsoFarm::doSpeedUpProducing(bool /*paid*/, int cash) {
  TKFarm* farm = getFarm();
  // A crop that is ripe already costs nothing and stays as it is.
  if (farm == nullptr || farm->getBuildState() == kRipe || farm->isReadyToHarvest()) {
    return;  // ripe meanwhile: nothing to pay
  }
  farm->speedUp();
  if (player() != nullptr) {
    player()->updateCashAndCoin(cash, 0);
  }
  // The spent cash flies as an entry in the same id:count form as a planting.
  flyInput(CCArray::create(CCString::create("100020:" + std::to_string(cash)), nullptr));
}

}  // namespace TillKeep
