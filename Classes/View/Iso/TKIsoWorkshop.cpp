/*
 * Drives a production building on the farm map: scaffolding while it is built, then an animated
 * machine that turns package materials into products, runs them on a clock and piles the finished
 * ones beside it until a tap harvests them. Each action changes the model's producing and produced
 * lists, cash and package at once, then sends a network command whose TKCommandUndo puts things
 * back if the server refuses. Products that a command acts on get a serial in their extra field,
 * so a late refusal can still find them after they moved between the queue and the pile.
 * m_unripened and m_refusedProducts carry what one refusal learns to the refusal of a later
 * harvest. onGameTick ripens due products and animates the pile.
 */
#include "View/Iso/TKIsoWorkshop.h"

#include <algorithm>
#include <cstdio>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKMonkeyManager.h"
#include "Controller/TKTAConfig.h"
#include "Controller/TKTutorialManager.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Model/TKWorkshop.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipUserData.h"
#include "Support/TKLocalNotification.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "View/Dlg/ClickTips/TKWorkshopPanel.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Vip/TKVipRewards.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKFlownCredit.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKConstructCompleteAnimation.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKWorkshopNode.h"

using namespace engine2d;

namespace TillKeep {

// Shared by all workshop views; when true, the mine plays a dirt burst on every game tick.
bool TKIsoWorkshop::m_dirtEnabled = false;

namespace {

// initData observes this notification; onModelChange reacts to it.
const char* const kStateChange = "WORKSHOP_STATE_CHANGE";
const int kMine = 230025;
const int kTrainStation = 230037;
const int kGuideWorkshop = 230013;
const char* const kGuideProduct = "334005";
const int kGuideSeconds = 20;
const int kGear = 100041;
// Pile size at which checkProduce refuses new work (isRipeFull).
const int kRipeLimit = 7;
const int kBadgeTag = 666;
const int kGlowTag = 123;
const int kCursorTag = 2601;
// TKWorkshopNode's states.
enum { kClickCrown = 0, kCloseCrown = 1, kWorkingCrown = 2, kClick = 3, kClose = 4, kWorking = 5 };

// Offset and scale of one product sprite in the ripe pile, relative to m_ripeNode.
struct Slot {
  float x, y, scale;
};
// Slot 0 is front centre at full size; later slots sit further back and higher, and shrink to 0.8,
// 0.6 and then 0.4.
const Slot kSlots[] = {{0, 0, 1.0f},   {-50, 20, 0.8f}, {50, 20, 0.8f}, {-70, 45, 0.6f},
                       {70, 45, 0.6f}, {-35, 45, 0.6f}, {35, 45, 0.6f}, {-60, 60, 0.4f},
                       {60, 60, 0.4f}, {0, 60, 0.4f}};
// Must match the number of entries in kSlots; ripeSlotPosition and ripeSlotScale bound their
// lookups by it.
const int kSlotCount = 10;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
// The tutorial counts as running only while a session exists and its useGuide1 is nonzero.
bool guideRunning() { return session() != nullptr && session()->useGuide1 != 0; }
int playerLevel() { return player() != nullptr ? player()->level : 0; }
int buffId() { return session() != nullptr ? session()->merchantBuffId : 0; }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void floatText(const std::string& message, const CCPoint& at) {
  TKShowScrollingText::create(message, at, 3.0f, ccBLACK, 32.0f);
}

void postGuide(const char* step) {
  NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create(step));
}

// The (id, count) pairs of a row's "input_id".
std::vector<std::pair<int, int>> inputsOf(TKItemDefault* row) {
  // input_id is a flat list of id, count, id, count; a trailing odd entry is ignored and
  // non-string pairs are skipped. Example: "100","2","101","1" gives (100,2),(101,1).
  std::vector<std::pair<int, int>> out;
  if (row == nullptr || row->input_id == nullptr) return out;
  CCArray* list = row->input_id;
  for (unsigned int i = 0; i + 1 < list->count(); i += 2) {
    auto* id = dynamic_cast<CCString*>(list->objectAtIndex(i));
    auto* count = dynamic_cast<CCString*>(list->objectAtIndex(i + 1));
    if (id == nullptr || count == nullptr) continue;
    out.emplace_back(id->intValue(), count->intValue());
  }
  return out;
}

// Zero when no session exists, so material checks fail rather than crash.
int countOf(int itemId) {
  return session() != nullptr ? session()->getItemCountInPackageById(itemId) : 0;
}

GameTool* heldTool() {
  return dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
}

// The tap menu's workshop panel when it shows `view`.
TKWorkshopPanel* panelOf(TKIsoEntity* view) {
  // TKWorkshopPanel is one shared panel; it is returned only while it shows this view, so callers
  // never refresh another building's cells.
  TKWorkshopPanel* panel = TKWorkshopPanel::shared();
  return panel->getEntity() == view ? panel : nullptr;
}

int rowId(TKBuildingDefault* row) { return row != nullptr ? TKModelRows::idOf(row) : 0; }

}  // namespace

// Slots 0 to 9 come from kSlots. Example beyond: slot 10 gives (0,72), slot 12 gives (0, 60 +
// 12*3) = (0,96).
CCPoint TKIsoWorkshop::ripeSlotPosition(int slot) {
  if (slot >= 0 && slot < kSlotCount) return CCPoint(kSlots[slot].x, kSlots[slot].y);
  // Beyond the ten slots the pile grows upwards in the middle.
  return CCPoint(0, 60.0f + 12.0f * static_cast<float>(slot - kSlotCount + 1));
}

// Products beyond the ten slots keep full size.
float TKIsoWorkshop::ripeSlotScale(int slot) {
  return slot >= 0 && slot < kSlotCount ? kSlots[slot].scale : 1.0f;
}

// Unscaled seconds of one product; the tutorial product during the tutorial takes kGuideSeconds
// instead of its table time. Callers multiply by calculateReduceTimeRate themselves.
int TKIsoWorkshop::productSeconds(TKItemDefault* row) {
  if (row == nullptr) return 0;
  if (guideRunning() && TKModelRows::idOf(row) == 334005) return kGuideSeconds;
  return TKModelRows::secondToOutputOf(row);
}

TKIsoWorkshop* TKIsoWorkshop::create() {
  auto* view = new TKIsoWorkshop();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoWorkshop");
  return view;
}

// The pile container lives on the stage's product layer, not under this view, so it is moved,
// shown, flipped and removed separately. It is retained so it also outlives a missing stage layer
// until the destructor.
TKIsoWorkshop::TKIsoWorkshop() {
  m_workshopNode = nullptr;
  m_ripeContainNode = CCNode::create();
  m_ripeContainNode->retain();
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage != nullptr && stage->getProductLayer() != nullptr) {
    stage->getProductLayer()->addChild(m_ripeContainNode);
  }
}

// Undoes the constructor: observers off, the shared panel closed if it shows this view, and the
// pile container detached and released, along with any held build credit.
TKIsoWorkshop::~TKIsoWorkshop() {
  NotifyUtil::shared()->removeAllObservers(this);
  if (TKWorkshopPanel::shared()->getEntity() == this) TKWorkshopPanel::shared()->close();
  if (m_ripeContainNode != nullptr) {
    m_ripeContainNode->removeFromParentAndCleanup(true);
    m_ripeContainNode->release();
  }
  CC_SAFE_RELEASE(m_buildCredit);
}

bool TKIsoWorkshop::init() {
  if (!TKIsoEntity::init()) return false;
  m_produceItem = nullptr;
  m_buildingDef = nullptr;
  m_ripeNode = nullptr;
  m_glowSprite = nullptr;
  setSkin(nullptr);
  m_completeAnim = nullptr;
  m_workshopNode = nullptr;
  m_finishedShowPending = false;
  // Default skin is the plain construction scaffolding; initSkin2 and onFinishedShow change it.
  m_skinName = "Machine_Construct_1_SW";
  return true;
}

// Null when the model is not a TKWorkshop; callers then treat the time factor as 1.
TKWorkshop* TKIsoWorkshop::getWorkshop() { return dynamic_cast<TKWorkshop*>(m_model); }

void TKIsoWorkshop::setVisible(bool visible) {
  TKIsoEntity::setVisible(visible);
  if (m_ripeContainNode != nullptr) m_ripeContainNode->setVisible(visible);
}

// Binds the view to a model and resets the pile and shake state; call before initSkin, which reads
// m_buildingDef and the model.
void TKIsoWorkshop::initData(TKEntity* model) {
  TKIsoEntity::initData(model);
  m_buildingDef = m_model != nullptr ? m_model->buildingRow : nullptr;
  m_gridPoint = m_model != nullptr
                    ? CCPoint(static_cast<float>(m_model->isoX), static_cast<float>(m_model->isoY))
                    : CCPoint(0, 0);
  setSkin(nullptr);
  m_ripeNode = nullptr;
  m_ripeShown = false;
  m_shakeTicks = 0;
  m_shakeIndex = 0;
  // Removing first keeps a second initData from registering the observer twice.
  NotifyUtil::shared()->removeObserver(this, kStateChange);
  NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKIsoWorkshop::onModelChange),
                                    kStateChange, nullptr);
  // The time factor the work list was read with; reparseIfRateChanged compares later factors
  // against it.
  m_parsedRate = calculateReduceTimeRate();
  m_queueTouched = false;
}

void TKIsoWorkshop::reparseIfRateChanged() {
  // The merchant's buff arrives after the farm's first reading: when the
  // time factor changed before anything was queued, harvested or sped up
  // here, the work list is read again with the factor now in force.
  TKWorkshop* workshop = getWorkshop();
  // Once the player acted here, the on-screen queue holds times set by those actions and must not
  // be reread.
  if (workshop == nullptr || m_queueTouched) return;
  const float rate = calculateReduceTimeRate();
  if (rate == m_parsedRate) return;
  m_parsedRate = rate;
  // An empty work list has nothing to reread, but the new factor is still recorded so this is not
  // retried each tick.
  if (workshop->workInfoText.empty()) return;
  workshop->setWorkInfo(std::string(workshop->workInfoText));
  playBuildAnimation();
  setHarvestProduct();
}

// Footprint corners in screen space from the grid origin and size (at least 1x1). Example: origin
// (10,20), 3x2 grid: end (13,22), left corner at grid (10,22), right at (13,20), bottom at
// (13,22).
void TKIsoWorkshop::initPos() {
  if (m_model == nullptr) return;
  const int x = m_model->isoX;
  const int y = m_model->isoY;
  const int w = m_buildingDef != nullptr ? std::max(1, m_buildingDef->gridWidth) : 1;
  const int h = m_buildingDef != nullptr ? std::max(1, m_buildingDef->gridHeight) : 1;
  m_endGridX = x + w;
  m_endGridY = y + h;
  m_leftCorner = TKMap::gridToOpengl(x, y + h);
  m_rightCorner = TKMap::gridToOpengl(x + w, y);
  m_topCorner = TKMap::gridToOpengl(x, y);
  m_bottomCorner = TKMap::gridToOpengl(x + w, y + h);
}

bool TKIsoWorkshop::checkRes() {
  if (m_model == nullptr || m_model->level == 0) return true;
  if (m_buildingDef == nullptr) return false;
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  return files->isFileExist(files->fullPathForFilename((m_buildingDef->name + ".json").c_str())) &&
         files->isFileExist(files->fullPathForFilename((m_buildingDef->name + ".atlas").c_str()));
}

// Records the shown state so onGameTick can tell whether the working loop is already on screen.
void TKIsoWorkshop::showSkeleton(int state, bool loop) {
  if (m_workshopNode == nullptr || m_buildingDef == nullptr) return;
  m_workshopNode->setState(m_buildingDef->name, state, loop);
  m_shownState = state;
}

// Rebuilds every child and the ripe pile from the model. A built machine gets the skeleton and
// pile; a level-0 building with dataId 0 gets a closed skeleton without pile; any other level-0
// building gets the scaffolding sprite named by m_skinName.
void TKIsoWorkshop::initSkin() {
  if (m_model == nullptr || !checkRes()) return;
  if (getChildrenCount() > 0) removeAllChildrenWithCleanup(true);
  setSkin(nullptr);
  m_workshopNode = nullptr;
  m_ripeNode = nullptr;
  m_glowSprite = nullptr;
  // -1 matches no skeleton state, so the next tick that sees work switches to the working loop.
  m_shownState = -1;
  if (m_ripeContainNode != nullptr) m_ripeContainNode->removeAllChildrenWithCleanup(true);
  setPosition(TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  initPos();
  // Star level 3 and above use the crowned skeleton states.
  const bool crown = m_model->lv >= 3;
  const float height = m_buildingDef != nullptr ? m_buildingDef->height : 0.0f;
  if (m_model->level != 0) {
    m_workshopNode = TKWorkshopNode::create();
    showSkeleton(crown ? kCloseCrown : kClose, false);
    m_workshopNode->setPosition(m_bottomCorner - m_topCorner);
    addChild(m_workshopNode);
    setSkin(m_workshopNode);
    const CCPoint at = getPosition();
    // The touch rect is the footprint's width less 32, shifted 16 to the right, with the
    // building's configured height.
    setDisplayContentRect(CCRect(at.x, at.y, (m_rightCorner - m_leftCorner).x - 32, height));
    setContentPositionOffset(m_leftCorner.x - at.x + 16, m_bottomCorner.y - at.y + height, true);
    updateUpgradeMark();
    playBuildAnimation();
    m_ripeNode = CCNode::create();
    m_ripeNode->setAnchorPoint(CCPoint(0, 1));
    const float ripeX = m_buildingDef != nullptr ? static_cast<float>(m_buildingDef->ripeX) : 0;
    const float ripeY = m_buildingDef != nullptr ? static_cast<float>(m_buildingDef->ripeY) : 0;
    // The pile hangs from the row's ripeX and 60 plus ripeY below the view's origin.
    m_ripeNode->setPosition(CCPoint(ripeX, -60.0f - ripeY));
    if (m_ripeContainNode != nullptr) {
      m_ripeContainNode->addChild(m_ripeNode);
      // The container sits on another layer, so it copies this view's position.
      m_ripeContainNode->setPosition(getPosition());
    }
    setHarvestProduct();
    TKIsoEntity::initSkin();
    return;
  }
  CCNode* skin = nullptr;
  if (m_model->dataId == 0) {
    m_workshopNode = TKWorkshopNode::create();
    showSkeleton(crown ? kCloseCrown : kClose, false);
    m_workshopNode->setPosition(m_bottomCorner - m_topCorner);
    skin = m_workshopNode;
  } else {
    CCSprite* sprite =
        TKTextureController::shared()->createSpriteFromSheet((m_skinName + ".png").c_str());
    if (sprite == nullptr) return;
    sprite->setAnchorPoint(CCPoint(0, 1));
    // A five-cell-wide footprint draws at full size; a three-wide one at 0.6.
    const float s = static_cast<float>(m_endGridX - m_model->isoX) / 5.0f;
    sprite->setScale(s);
    const float h = sprite->getContentSize().height;
    const CCPoint a = m_topCorner - m_leftCorner;
    const CCPoint b = m_topCorner - m_bottomCorner;
    sprite->setPosition(CCPoint(-(20 * s + a.x), s * h - b.y - 10 * s));
    const CCPoint at = getPosition();
    setDisplayContentRect(CCRect(at.x, at.y, sprite->getContentSize().width * s, h * s));
    setContentPositionOffset(sprite->getPositionX(), sprite->getPositionY(), true);
    skin = sprite;
  }
  addChild(skin);
  setSkin(skin);
  // The player hears when the construction is over, once per run, and only
  // about the own farm; the time left is what counts.
  TKLocalNotification* notes = TKLocalNotification::shared();
  // Only one "machineIsReady" notification is kept pending at a time, across all workshops.
  if (!visiting() && m_model->dataId != 0 && m_buildingDef != nullptr &&
      notes->getNotifyCount("machineIsReady") == 0) {
    // Seconds until construction ends. Example: placed at 1000, build time 600, now 1300 gives
    // 300; a finished one gives 0 and sends nothing.
    const int left = std::max(0, m_model->placeTime + TKModelRows::buildTimeOf(m_buildingDef) -
                                     CommUtil::getCurrentTime());
    if (left > 0) {
      std::string message = text("machineIsReady");
      const std::string name = text(m_buildingDef->name.c_str());
      const size_t at = message.find("{0}");
      // Only the first "{0}" is replaced, by the building's localized name.
      if (at != std::string::npos) message.replace(at, 3, name);
      notes->send(message, left, "machineIsReady");
    }
  }
  TKIsoEntity::initSkin();
}

// Shows the finished-construction scaffolding that waits for the player's tap.
void TKIsoWorkshop::initSkin2() {
  m_skinName = "Machine_ConstructComplete_1_SW";
  initSkin();
}

// Once doConstructCompleteAction has set the level to 1, initSkin takes the skeleton branch and
// this name is not read.
void TKIsoWorkshop::onFinishedShow() {
  if (m_buildingDef != nullptr) m_skinName = (m_buildingDef->base_cache_key + "_1_SW");
  initSkin();
}

// stopShaking runs before the base dispose removes the children it animates; the container itself
// stays until the destructor releases it.
void TKIsoWorkshop::dispose() {
  stopShaking();
  NotifyUtil::shared()->removeAllObservers(this);
  if (TKWorkshopPanel::shared()->getEntity() == this) TKWorkshopPanel::shared()->close();
  TKIsoEntity::dispose();
  m_workshopNode = nullptr;
  m_ripeNode = nullptr;
  m_glowSprite = nullptr;
  m_completeAnim = nullptr;
  if (m_ripeContainNode != nullptr) m_ripeContainNode->removeAllChildrenWithCleanup(true);
}

void TKIsoWorkshop::playBuildAnimation() {
  // Only while the skin is the skeleton; the scaffolding sprite has no such states.
  if (m_workshopNode == nullptr || m_skin != m_workshopNode || m_model == nullptr) return;
  const bool crown = m_model->lv >= 3;
  if (isWorking()) {
    showSkeleton(crown ? kWorkingCrown : kWorking, true);
  } else {
    showSkeleton(crown ? kCloseCrown : kClose, false);
  }
}

// Adds the upgrade badge once (tag kBadgeTag) and removes it when an upgrade is not possible or a
// friend's farm is shown.
void TKIsoWorkshop::updateUpgradeMark() {
  if (m_workshopNode == nullptr) return;
  const bool shown = m_workshopNode->getChildByTag(kBadgeTag) != nullptr;
  if (canUpgrade() && !visiting()) {
    if (shown) return;
    CCSprite* badge = TKTextureController::shared()->createSpriteTryFromSheet("workshop_canUp.png");
    if (badge != nullptr) {
      badge->setPosition(CCPoint(20, 20));
      m_workshopNode->addChild(badge, m_workshopNode->getZOrder() + 1, kBadgeTag);
    }
  } else {
    m_workshopNode->removeChildByTag(kBadgeTag, true);
  }
}

// gear_cost is indexed by star level; levels above 4 or past the list cannot upgrade. Example: lv
// 2 and costs "5","10","20" need 20 gears in the package.
bool TKIsoWorkshop::canUpgrade() {
  if (m_model == nullptr || m_buildingDef == nullptr || m_buildingDef->gear_cost == nullptr) {
    return false;
  }
  CCArray* costs = m_buildingDef->gear_cost;
  const int lv = m_model->lv;
  if (costs->count() == 0 || lv > 4 || lv < 0 || static_cast<unsigned int>(lv) >= costs->count()) {
    return false;
  }
  auto* need = dynamic_cast<CCString*>(costs->objectAtIndex(static_cast<unsigned int>(lv)));
  return need != nullptr && countOf(kGear) >= need->intValue();
}

// The mine and the train station place the completion animation from their iso coordinates and the
// animation's size; any other building uses the skeleton's offset.
void TKIsoWorkshop::adjustAniPos() {
  if (m_completeAnim == nullptr || m_model == nullptr) return;
  const int id = rowId(m_buildingDef);
  if (id == kMine || id == kTrainStation) {
    m_completeAnim->setPosition(
        CCPoint(static_cast<float>(m_model->isoX) - m_completeAnim->getWidth() + 70,
                static_cast<float>(m_model->isoY) - m_completeAnim->getHeight() - 70));
  } else {
    m_completeAnim->setPosition(m_bottomCorner - m_topCorner);
  }
}

// Toggles the horizontal flip; the pile container is flipped with it as it lives on another layer.
void TKIsoWorkshop::rotate() {
  const float x = getScaleX() <= 0 ? 1.0f : -1.0f;
  setScaleX(x);
  if (m_ripeContainNode != nullptr) m_ripeContainNode->setScaleX(x);
}

// Direction "1" means a flipped building; other values leave the scale as it is.
void TKIsoWorkshop::doRotate() {
  if (m_model != nullptr && m_model->direction == "1") {
    setScaleX(-1.0f);
    if (m_ripeContainNode != nullptr) m_ripeContainNode->setScaleX(-1.0f);
  }
}

void TKIsoWorkshop::resetRipeContainPosition() {
  if (m_ripeContainNode != nullptr) m_ripeContainNode->setPosition(getPosition());
}

void TKIsoWorkshop::setIsOverMyContent(bool over) { TKIsoEntity::setIsOverMyContent(over); }

// The factor applied to product seconds; 1 without a workshop model.
float TKIsoWorkshop::calculateReduceTimeRate() {
  TKWorkshop* workshop = getWorkshop();
  return workshop != nullptr ? workshop->calculateReduceTimeRate() : 1.0f;
}

// isWorking and isEmpty are both false without a model; a missing list counts as empty but not
// working.
bool TKIsoWorkshop::isWorking() {
  return m_model != nullptr && m_model->producingList != nullptr &&
         !m_model->producingList->empty();
}

bool TKIsoWorkshop::isEmpty() {
  return m_model != nullptr &&
         (m_model->producingList == nullptr || m_model->producingList->empty());
}

// Reacts to the workshop state notification: a ripe building refreshes its pile (own farm only), a
// finished construction shows the finished scaffolding.
void TKIsoWorkshop::onModelChange(CCObject* /*sender*/) {
  if (m_model == nullptr) return;
  switch (m_model->getBuildState()) {
    case TKEntity::kReadyToHarvest:
      if (!visiting()) setHarvestProduct();
      break;
    case TKEntity::kConstructionComplete:
      // Shown once: the finished scaffolding stays until the player's tap.
      if (m_skinName != "Machine_ConstructComplete_1_SW" || !isSkinInitialized()) initSkin2();
      break;
    default:
      break;
  }
}

// -- tap -----------------------------------------------------------------------

void TKIsoWorkshop::onClick() {
  // Checked in order: friend's farm, building still being placed (dataId below 0), player level,
  // thief aim, then the build state picks the action.
  if (visiting() || m_model == nullptr) return;
  if (m_model->dataId < 0) {
    floatText(text("buildingNotReadyToClick"), m_gridPoint);
    return;
  }
  const int unlock = m_buildingDef != nullptr ? m_buildingDef->unlock_level : 0;
  if (playerLevel() < unlock) {
    std::string message = text("unLockatlevel");
    const size_t at = message.find("{0}");
    if (at != std::string::npos) message.replace(at, 3, std::to_string(unlock));
    floatText(message, CCPoint(0, 0));
    TKGameController::shared()->statAction("%d,%d,%d,%dunlocklevel", rowId(m_buildingDef), unlock,
                                           playerLevel(),
                                           player() != nullptr ? player()->gameuid : 0);
    return;
  }
  if (m_model->aimedByThief) {
    floatText(text("monkeyAimedTip"), CCPoint(0, 0));
    TKMonkeyManager::shared()->onAimedBuildingClick();
    return;
  }
  switch (m_model->getBuildState()) {
    case TKEntity::kConstructing:
      TKAudioEngine::shared()->playEffect("WorkShopConstructing", false);
      displaySpeedCreatePopup();
      break;
    case TKEntity::kConstructionComplete:
      // The normal look with the view's own completion animation.
      doConstructCompleteAction(false, nullptr);
      break;
    case TKEntity::kReadyToHarvest:
      checkCollect();
      break;
    case TKEntity::kWaitingToProduce:
    case TKEntity::kProducing:
    case TKEntity::kProducingHalfPassed:
      ClickTips::shared()->show(this, rowId(m_buildingDef));
      // The click animation only plays on an idle skeleton, so it never interrupts the working
      // loop.
      if (m_workshopNode != nullptr && m_skin == m_workshopNode && isEmpty()) {
        showSkeleton(m_model->lv < 3 ? kClick : kClickCrown, false);
      }
      if (m_buildingDef != nullptr) TKAudioEngine::shared()->playSound(m_buildingDef->name);
      break;
    default:
      break;
  }
}

// -- tick ----------------------------------------------------------------------

void TKIsoWorkshop::onGameTick() {
  // Runs each game tick on the own farm: rereads the work list if the buff changed, keeps the
  // skeleton in step, ripens the front product when due, animates the pile and updates the model's
  // state.
  if (visiting() || m_model == nullptr) return;
  reparseIfRateChanged();
  if (isWorking()) {
    const int working = m_model->lv < 3 ? kWorking : kWorkingCrown;
    // The tick that switches to the working loop returns at once; ripening, shaking and the state
    // update wait until the next tick.
    if (m_workshopNode != nullptr && m_shownState != working) {
      showSkeleton(working, true);
      return;
    }
    // Products ripen whether or not the machine's skeleton could be shown.
    if (getLeftTime() <= 0) {
      // At most one product ripens per tick; the next one, already due, ripens on a following
      // tick.
      oneProductMature();
      if (panelOf(this) != nullptr) ClickTips::shared()->close();
    }
  }
  ++m_shakeTicks;
  // Every fourth tick, while a pile is shown, the products pulse one after another and the glow
  // pulses.
  if (m_ripeShown && m_shakeTicks % 4 == 0) {
    shake();
    glow();
    m_shakeTicks = 0;
  }
  m_model->setState();
  if (m_dirtEnabled && rowId(m_buildingDef) == kMine) playDirtEffect();
  // In the tutorial, once its product is marked "1" and the building is ripe, the mark moves to
  // "2" and the building taps itself.
  if (TKTAConfig::shared()->getActionState(kGuideProduct) == "1" &&
      m_model->getBuildState() == TKEntity::kReadyToHarvest && guideRunning()) {
    TKTAConfig::shared()->setAction("334005,2");
    onClick();
  }
}

void TKIsoWorkshop::playDirtEffect() {
  CCParticleSystemQuad* dirt = CCParticleSystemQuad::create("dirt.plist");
  if (dirt == nullptr) return;
  // The burst sits at a fixed offset from the skin, and is removed when its particles end.
  dirt->setPosition((m_skin != nullptr ? m_skin->getPosition() : CCPoint(0, 0)) +
                    CCPoint(160, -180));
  dirt->setPositionType(kCCPositionTypeGrouped);
  dirt->setAutoRemoveOnFinish(true);
  addChild(dirt);
}

// -- construction ----------------------------------------------------------------

void TKIsoWorkshop::sendCommand(TKNetCommand* command, SEL_CallFuncO success, SEL_CallFuncO fail) {
  if (success != nullptr) {
    command->setSuccessCallback(CCCallFuncO::create(this, success, nullptr));
  }
  if (fail != nullptr) {
    command->setFailCallback(CCCallFuncO::create(this, fail, nullptr));
  }
  command->doSend();
}

// Opens the building on screen before the server answers: level 1, the build command, and the
// experience flown at once. With no animation given, the skin changes now and this view plays its
// own completion animation; with one, the caller's animation plays and the skin changes only when
// it ends (m_finishedShowPending). trainLook picks the train's completion look.
void TKIsoWorkshop::doConstructCompleteAction(bool trainLook, TKConstructCompleteAnimation* anim) {
  if (m_model == nullptr) return;
  m_model->level = 1;
  m_model->setState();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/WorkshopBuild");
  command->add("speed_cash", 0);
  command->add("action", "buildLevelUp");
  command->add("itemtype", m_buildingDef != nullptr ? m_buildingDef->type : std::string());
  command->add("dataid", m_model->dataId);
  const int id = rowId(m_buildingDef);
  if (guideRunning() && id == kGuideWorkshop) {
    command->add("guideKey1", "WorkshopBuild230013");
    postGuide("WorkshopBuild230013");
  }
  // The train station built from level 17 on opens the train-station guide.
  TKPlayer* builder = TKGameObjectManager::shared()->getActivePlayer();
  TKGameSession* guides = TKGameObjectManager::shared()->getSession();
  // A train station built by a player of level 17 or above also unlocks the train and starts the
  // train-station tutorial.
  if (id == kTrainStation && builder != nullptr && builder->level >= 17 && guides != nullptr) {
    command->add("unlockTrain", id);
    guides->userGuidePending3 = 1;
    TKTutorialManager::shared()->start();
  }
  TKFlownCredit* credit = TKFlownCredit::create();
  credit->exp = m_buildingDef != nullptr ? std::max(0, m_buildingDef->output_exp) : 0;
  // The new credit is retained before the old one is released, so onBuildRefused can take back
  // this build's experience.
  CC_SAFE_RETAIN(credit);
  CC_SAFE_RELEASE(m_buildCredit);
  m_buildCredit = credit;
  sendCommand(command, nullptr, callfuncO_selector(TKIsoWorkshop::onBuildRefused));
  flyCredit(credit);
  const int state = trainLook ? 3 : 1;  // "Train_ConstructComplete" : "ConstructComplete"
  if (anim == nullptr) {
    m_finishedShowPending = false;
    onFinishedShow();
    m_completeAnim = TKConstructCompleteAnimation::create();
    if (m_completeAnim != nullptr) {
      m_completeAnim->setState_workshop(
          state, false,
          CCCallFuncO::create(this, callfuncO_selector(TKIsoWorkshop::finishPlayConstruct),
                              nullptr));
      adjustAniPos();
      const float w = static_cast<float>(m_endGridX - m_model->isoX);
      // The mine and the train station use a fixed 1.4; any other building scales by width, e.g. 3
      // cells gives 3/5*1.4 = 0.84.
      m_completeAnim->setScale(id == kMine || id == kTrainStation ? 1.4f : w / 5.0f * 1.4f);
      addChild(m_completeAnim);
    }
  } else {
    m_finishedShowPending = true;
    anim->setState_workshop(
        state, false,
        CCCallFuncO::create(this, callfuncO_selector(TKIsoWorkshop::finishPlayConstruct), nullptr));
  }
}

void TKIsoWorkshop::finishPlayConstruct(CCObject* /*sender*/) {
  // When the caller's animation was used, m_completeAnim is null and only the pending skin change
  // applies.
  if (m_finishedShowPending) onFinishedShow();
  if (m_completeAnim != nullptr) {
    m_completeAnim->removeFromParentAndCleanup(true);
  }
  m_completeAnim = nullptr;
}

// Does nothing when the level is already 0 again, so a repeated refusal is harmless.
void TKIsoWorkshop::onBuildRefused(CCObject* /*response*/) {
  if (m_model == nullptr || m_model->level == 0) return;
  // Still under construction on the server: back to the scaffolding, and
  // the experience goes again.
  m_model->level = 0;
  if (m_buildCredit != nullptr) m_buildCredit->refuse();
  CC_SAFE_RELEASE_NULL(m_buildCredit);
  m_model->setState();
  // setState decides from placeTime: a construction whose time has passed shows the finished
  // scaffolding, else the building scaffolding.
  m_skinName = (m_model->getBuildState() == TKEntity::kConstructionComplete
                    ? "Machine_ConstructComplete_1_SW"
                    : "Machine_Construct_1_SW");
  initSkin();
}

// -- timing and speed-up ------------------------------------------------------------

int TKIsoWorkshop::getLeftTime() {
  if (m_model == nullptr || m_model->producingList == nullptr || m_model->producingList->empty()) {
    return 0;
  }
  const TKEntity::ProducingInfo& first = m_model->producingList->front();
  const float t = static_cast<float>(productSeconds(TKModelRows::item(first.itemIdText)));
  const float left =
      calculateReduceTimeRate() * t -
      static_cast<float>(static_cast<long long>(CommUtil::getCurrentTime()) - first.time);
  return left > 0 ? static_cast<int>(left) : 0;
}

// Unscaled time of the front product, unlike getLeftTime.
int TKIsoWorkshop::getTotalTime() {
  if (m_model == nullptr || m_model->producingList == nullptr || m_model->producingList->empty()) {
    return 0;
  }
  return productSeconds(TKModelRows::item(m_model->producingList->front().itemIdText));
}

// What is left of the front product plus the full scaled table time of each one behind it.
// Example: 380 left, then two of 300 s at 0.8 gives 380+240+240 = 860.
int TKIsoWorkshop::getAllProductTotalTime() {
  if (m_model == nullptr || m_model->producingList == nullptr || m_model->producingList->empty()) {
    return 0;
  }
  float total = static_cast<float>(getLeftTime());
  const float rate = calculateReduceTimeRate();
  for (size_t i = 1; i < m_model->producingList->size(); ++i) {
    TKItemDefault* row = TKModelRows::item((*m_model->producingList)[i].itemIdText);
    total += static_cast<float>(row != nullptr ? TKModelRows::secondToOutputOf(row) : 0) * rate;
  }
  return static_cast<int>(total);
}

// While constructing, the building's own row; otherwise the front product's row, or null with an
// empty queue.
CCObject* TKIsoWorkshop::getCurProduct() {
  if (m_model == nullptr) return nullptr;
  if (m_model->isConstructing()) return m_buildingDef;
  if (m_model->producingList == nullptr || m_model->producingList->empty()) return nullptr;
  return TKModelRows::item(m_model->producingList->front().itemIdText);
}

// A one-entry list for the tips: the building's name while constructing, else the localized name
// of the front product.
CCArray* TKIsoWorkshop::getStatusTips() {
  if (m_model == nullptr) return nullptr;
  if (isEmpty()) {
    if (m_model->isConstructing() && m_buildingDef != nullptr) {
      return CCArray::create(CCString::create(m_buildingDef->name), nullptr);
    }
    return nullptr;
  }
  TKItemDefault* row = TKModelRows::item(m_model->producingList->front().itemIdText);
  if (row == nullptr) return nullptr;
  return CCArray::create(CCString::create(text(row->name.c_str())), nullptr);
}

void TKIsoWorkshop::displaySpeedCreatePopup() {
  ProgressBar* bar = ProgressBar::create();
  if (bar == nullptr) return;
  bar->setEntity(this);
  bar->setItemId(rowId(m_buildingDef));
  TKPopupManager::shared()->showPopup(bar, false, nullptr, nullptr, true);
}

// Nothing is retained when the view is off the stage or the list is empty.
void TKIsoWorkshop::flyInput(CCArray* entries) {
  if (getParent() == nullptr || entries == nullptr || entries->count() == 0) return;
  entries->retain();  // buildInputBack releases it
  BuildingUtil::buildingInput(
      this, entries,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::buildInputBack), entries));
}

// Two paths. During construction, placeTime moves back so the building reads as finished and the
// cash is taken. Otherwise the front product ripens at once, paid with cash or with a free use of
// the VIP card. Both apply now and register an undo that the refusal runs.
void TKIsoWorkshop::speedUpProducing(int cost) {
  if (m_model == nullptr || cost < 0) return;
  TKWorkshop* workshop = getWorkshop();
  if (workshop != nullptr && workshop->isConstructing()) {
    if (guideRunning() && rowId(m_buildingDef) == kGuideWorkshop) postGuide("Speed230013");
    const int placeTime = m_model->placeTime;
    // Back by the build time plus 3600 s, so setState sees the construction as over;
    // undoBuildSpeedUp restores the saved placeTime.
    m_model->placeTime -=
        3600 + (m_buildingDef != nullptr ? TKModelRows::buildTimeOf(m_buildingDef) : 0);
    if (player() != nullptr) player()->updateCashAndCoin(cost, 0);
    flyInput(CCArray::create(CCString::create("100020:" + std::to_string(cost)), nullptr));
    m_model->setState();
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("building/WorkshopBuild");
    command->add("speed_cash", cost);
    command->add("action", "buildSpeedUp");
    command->add("itemtype", m_buildingDef != nullptr ? m_buildingDef->type : std::string());
    command->add("dataid", m_model->dataId);
    TKCommandUndo* undo = TKCommandUndo::create();
    undo->keep(this);
    // The reply settles the price with the server's figure; a refusal restores the saved placeTime
    // and gives the cash back.
    undo->onReply = [this, cost](TKNetResult* result) { takeSpeedUpPrice(cost, result); };
    undo->onRefused = [this, placeTime, cost](TKNetResult*) { undoBuildSpeedUp(placeTime, cost); };
    undo->attachTo(command);
    command->doSend();
    return;
  }
  if (isEmpty()) return;
  TKEntity::ProducingInfo& first = m_model->producingList->front();
  // The serial lets a later refusal find this product in the pile, wherever it has moved.
  const int serial = tagged(first);
  const int start = first.time;
  if (first.itemIdText == kGuideProduct) postGuide("speed334005");
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/WorkshopSpeedUp");
  command->add("speed_cash", cost);
  command->add("cashCost", cost);
  command->add("itemid", first.itemIdText);
  command->add("itemindex", workIndexOfProducing(0));
  command->add("dataid", m_model->dataId);
  command->add("itemtype", m_buildingDef != nullptr ? m_buildingDef->type : std::string());
  if (buffId() > 0) command->add("useBuff", buffId());
  int charged = 0;
  bool vipUse = false;
  TKGameVip* vip = session() != nullptr ? session()->vip : nullptr;
  // When the VIP card's function is available its use is counted and no cash is charged, so
  // charged stays 0 and a refusal refunds nothing.
  if (vip != nullptr && vip->isFuncAvailable(1)) {
    vip->addFuncUsed(1);
    command->add("useVipCard", 1);
    vipUse = true;
  } else {
    if (player() != nullptr) player()->updateCashAndCoin(cost, 0);
    charged = cost;
    flyInput(CCArray::create(CCString::create("100020:" + std::to_string(cost)), nullptr));
  }
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->onReply = [this, charged](TKNetResult* result) { takeSpeedUpPrice(charged, result); };
  undo->onRefused = [this, serial, start, charged, vipUse](TKNetResult*) {
    undoSpeedUp(serial, start, charged);
    // The VIP card's free speed-up was not granted: the use is not spent.
    TKGameVip* owner = session() != nullptr ? session()->vip : nullptr;
    if (vipUse && owner != nullptr) {
      owner->getUserData()->funcUseText =
          TKVipRewards::lowerCount(owner->getUserData()->funcUseText, 1);
    }
  };
  // When the undo is gone it leaves m_speedUps, so onSpeedUpRefused never reaches a dead record.
  undo->onGone = [this, undo] { forgetSpeedUp(undo); };
  // Kept in send order: onSpeedUpRefused matches a refusal with the oldest speed-up still waiting.
  m_speedUps.push_back(undo);
  // Shown before it is sent: a command that cannot be sent fails at once.
  doSpeedUpProducing();
  undo->attachTo(command);
  command->doSend();
}

void TKIsoWorkshop::speedUpCallBack(CCObject* /*response*/) {}

// Adjusts the cash by the difference between the server's price and what was charged. Example:
// charged 10, server took 4: updateCashAndCoin(-6) gives 6 back; a server price of 0 gives all 10
// back.
void TKIsoWorkshop::takeSpeedUpPrice(int charged, TKNetResult* result) {
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  if (data == nullptr || data->objectForKey("speed_cash") == nullptr) return;
  // The server took its own price: nothing when the product or the
  // construction was done meanwhile, less when its clock is ahead.
  const int price = std::max(0, data->valueForKey("speed_cash")->intValue());
  if (price != charged && player() != nullptr) player()->updateCashAndCoin(price - charged, 0);
}

// A workshop's product has no fourth number in the queue text: while a
// command acts on it, this screen tags it there with a serial of its own.
int TKIsoWorkshop::tagged(TKEntity::ProducingInfo& info) {
  static int serials = 0;
  if (info.extra == 0) info.extra = ++serials;
  return info.extra;
}

// When a product ends: its start plus its scaled seconds, clamped to int.
int TKIsoWorkshop::endOf(const TKEntity::ProducingInfo& info) {
  const float seconds = static_cast<float>(productSeconds(TKModelRows::item(info.itemIdText))) *
                        calculateReduceTimeRate();
  return CommUtil::clampToInt(static_cast<long long>(info.time) + static_cast<long long>(seconds));
}

void TKIsoWorkshop::forgetSpeedUp(TKCommandUndo* undo) {
  m_speedUps.erase(std::remove(m_speedUps.begin(), m_speedUps.end(), undo), m_speedUps.end());
}

// Restarts the queue from index first: each product starts at start plus the scaled times of those
// before it. Example: rate 1, start 1000, products of 300 and 200 s get 1000 and 1300.
void TKIsoWorkshop::rechain(size_t first, int start) {
  if (m_model == nullptr || m_model->producingList == nullptr) return;
  const float rate = calculateReduceTimeRate();
  long long at = start;
  for (size_t i = first; i < m_model->producingList->size(); ++i) {
    TKEntity::ProducingInfo& info = (*m_model->producingList)[i];
    info.time = CommUtil::clampToInt(at);
    at += static_cast<long long>(
        static_cast<float>(productSeconds(TKModelRows::item(info.itemIdText))) * rate);
  }
}

void TKIsoWorkshop::doSpeedUpProducing() {
  if (isEmpty()) return;
  // Marks the queue as changed here, so a later buff no longer rereads the server's work list over
  // it.
  m_queueTouched = true;
  oneProductMature();
  // Everything behind the finished product moves up: the next starts now,
  // each later one when the one before it ends, as the server counts.
  rechain(0, CommUtil::getCurrentTime());
}

// Refusals are taken to come in send order. The record is retained while it leaves the list and
// runs its refusal.
void TKIsoWorkshop::onSpeedUpRefused(CCObject* response) {
  if (m_speedUps.empty()) return;
  TKCommandUndo* oldest = m_speedUps.front();
  oldest->retain();
  forgetSpeedUp(oldest);
  oldest->refuse(response);
  oldest->release();
}

namespace {
// Index of the entry with this serial, or -1.
long findSerial(const TKEntity::ProducingList& list, int serial) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].extra == serial) return static_cast<long>(i);
  }
  return -1;
}
}  // namespace

// Puts a product back at the queue's front; the rest is rechained to start when it ends.
void TKIsoWorkshop::requeue(TKEntity::ProducingInfo product) {
  TKEntity::ProducingList& list = *m_model->producingList;
  list.insert(list.begin(), product);
  // Those behind it wait for it again, as the server still has them.
  if (list.size() > 1) rechain(1, endOf(list[0]));
}

// Refunds the cash, then moves the product from the pile back to the queue's front at its old
// start. If the pile no longer holds it, its start is kept in m_unripened for undoHarvest.
void TKIsoWorkshop::undoSpeedUp(int serial, int start, int cash) {
  if (cash > 0 && player() != nullptr) player()->updateCashAndCoin(-cash, 0);
  if (m_model == nullptr || m_model->producingList == nullptr) return;
  // This product is still being made on the server: from the pile back to
  // the front of the queue, at its own start.
  TKEntity::ProducingList& ripe = *m_model->producedList;
  const long at = findSerial(ripe, serial);
  if (at < 0) {
    // Harvested on screen meanwhile: that harvest's refusal requeues it.
    m_unripened[serial] = start;
    return;
  }
  TKEntity::ProducingInfo product = ripe[static_cast<size_t>(at)];
  ripe.erase(ripe.begin() + at);
  product.time = start;
  requeue(product);
  playBuildAnimation();
  setHarvestProduct();
  m_model->setState();
}

void TKIsoWorkshop::undoBuildSpeedUp(int placeTime, int cash) {
  if (cash > 0 && player() != nullptr) player()->updateCashAndCoin(-cash, 0);
  // Once the building is open again (level nonzero) only the cash comes back.
  if (m_model == nullptr || m_model->level != 0) return;
  m_model->placeTime = placeTime;
  m_model->setState();
  // The scaffolding is redrawn only when the restored time puts the building back under
  // construction.
  if (m_model->getBuildState() == TKEntity::kConstructing) {
    m_skinName = "Machine_Construct_1_SW";
    initSkin();
  }
}

// Ripe products lead the server's work list, so pile index k is list index k.
int TKIsoWorkshop::workIndexOfRipe(int k) { return k; }

// A queued product follows the whole pile. Example: 2 ripe products, queue index 0 is list index
// 2.
int TKIsoWorkshop::workIndexOfProducing(int k) {
  const int ripe = m_model != nullptr && m_model->producedList != nullptr
                       ? static_cast<int>(m_model->producedList->size())
                       : 0;
  return ripe + k;
}

// Returns two lists of id string and 0 pairs: products of this building that the player's level
// unlocks, sorted by id, and at most one product unlocking within five levels, the first found in
// input order.
CCArray* TKIsoWorkshop::currentActionTools() {
  CCArray* available = CCArray::create();
  CCArray* coming = CCArray::create();
  std::vector<TKItemDefault*> rows;
  std::vector<TKItemDefault*> later;
  const int level = playerLevel();
  const int id = rowId(m_buildingDef);
  if (m_buildingDef != nullptr && m_buildingDef->input_id != nullptr) {
    CCArray* ids = m_buildingDef->input_id;
    for (unsigned int i = 0; i < ids->count(); ++i) {
      auto* text = dynamic_cast<CCString*>(ids->objectAtIndex(i));
      TKItemDefault* row = text != nullptr ? TKModelRows::item(text->getCString()) : nullptr;
      if (row == nullptr || row->map_item_id != id) continue;
      if (row->unlock_level <= level) {
        rows.push_back(row);
      } else if (row->unlock_level <= level + 5 && later.empty()) {
        later.push_back(row);
      }
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](TKItemDefault* a, TKItemDefault* b) {
    return TKModelRows::idOf(a) < TKModelRows::idOf(b);
  });
  for (TKItemDefault* row : rows) {
    available->addObject(CCString::createWithFormat("%d", TKModelRows::idOf(row)));
    available->addObject(CCInteger::create(0));
  }
  for (TKItemDefault* row : later) {
    coming->addObject(CCString::createWithFormat("%d", TKModelRows::idOf(row)));
    coming->addObject(CCInteger::create(0));
  }
  return CCArray::create(available, coming, nullptr);
}

// True only while the held tool aims at this view.
bool TKIsoWorkshop::fitTool() {
  GameTool* tool = heldTool();
  return tool != nullptr && tool->target != nullptr && tool->target == this;
}

// True only while the held tool's product is unlocked at the player's level.
bool TKIsoWorkshop::fitLevel() {
  GameTool* tool = heldTool();
  return tool != nullptr && tool->item != nullptr && tool->item->unlock_level <= playerLevel();
}

bool TKIsoWorkshop::isRipeFull() {
  return m_model != nullptr && m_model->producedList != nullptr &&
         static_cast<int>(m_model->producedList->size()) >= kRipeLimit;
}

// The mine never fills; any other building is full when its queue reaches its grids.
bool TKIsoWorkshop::isFull() {
  if (m_model == nullptr || rowId(m_buildingDef) == kMine) return false;
  return m_model->producingList != nullptr &&
         static_cast<int>(m_model->producingList->size()) >= m_model->grids;
}

// Each input needs its full count in the package; a product with no inputs passes.
bool TKIsoWorkshop::isMaterialEnough(GameTool* tool) {
  if (tool == nullptr || tool->item == nullptr || session() == nullptr) return false;
  for (const auto& input : inputsOf(tool->item)) {
    if (!session()->packageItemIsEnough(input.first, input.second)) return false;
  }
  return true;
}

// Builds an item-id to count dictionary of the inputs; the player decides whether they would use
// up a last seed.
bool TKIsoWorkshop::isLastSeed(GameTool* tool) {
  if (tool == nullptr || tool->item == nullptr || player() == nullptr) return false;
  CCDictionary* items = CCDictionary::create();
  for (const auto& input : inputsOf(tool->item)) {
    items->setObject(CCString::createWithFormat("%d", input.second), std::to_string(input.first));
  }
  return player()->isLastSeed(this, items);
}

// While a tool for this view is dragged over it, the next free cell shows a preview when the
// product is unlocked and there is room, and clears otherwise.
void TKIsoWorkshop::onFingerOver() {
  if (!fitTool() || m_model == nullptr) return;
  BuildingUtil::buildingHighlighted(true, this);
  GameTool* tool = heldTool();
  if (tool->kind != 0 || m_model->producingList == nullptr ||
      static_cast<int>(m_model->producingList->size()) >= m_model->grids) {
    return;
  }
  TKWorkshopPanel* panel = TKWorkshopPanel::shared();
  const int next = static_cast<int>(m_model->producingList->size());
  if ((getIsOverMyContent() || panel->getCellDragOver()) && fitLevel()) {
    panel->addCell(next, "");
  } else {
    panel->clearCell(next);
  }
}

// True when a 50x50 square around the touch meets any of the first grids cells, each box turned
// into world space.
bool TKIsoWorkshop::containPoint2(CCArray* cells, CCTouch* touch) {
  if (cells == nullptr || touch == nullptr || m_model == nullptr) return false;
  const CCPoint at = touch->getLocation();
  const CCRect square(at.x - 25, at.y - 25, 50, 50);
  const unsigned int n =
      std::min(cells->count(), static_cast<unsigned int>(std::max(0, m_model->grids)));
  for (unsigned int i = 0; i < n; ++i) {
    auto* cell = dynamic_cast<CCNode*>(cells->objectAtIndex(i));
    if (cell == nullptr || cell->getParent() == nullptr) continue;
    CCRect box = cell->boundingBox();
    const CCPoint origin = cell->getParent()->convertToWorldSpace(box.origin);
    const CCPoint end =
        cell->getParent()->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
    const CCRect world(origin.x, origin.y, end.x - origin.x, end.y - origin.y);
    if (world.intersectsRect(square)) return true;
  }
  return false;
}

void TKIsoWorkshop::onFingerOverCell(CCTouch* touch) {
  TKWorkshopPanel* panel = panelOf(this);
  if (panel == nullptr || m_model == nullptr || m_buildingDef == nullptr) return;
  // The ore and train buildings take no drops on their cells.
  if (m_buildingDef->name == "Ore" || m_buildingDef->name == "Train") return;
  if (m_model->producingList == nullptr ||
      static_cast<int>(m_model->producingList->size()) >= m_model->grids) {
    return;
  }
  const int next = static_cast<int>(m_model->producingList->size());
  if (containPoint2(panel->getCellSprites(), touch) && fitLevel()) {
    panel->setCellDragOver(true);
    panel->addCell(next, "");
  } else {
    panel->setCellDragOver(false);
    panel->clearCell(next);
  }
}

// A tool aimed here with the cursor tagged kCursorTag counts as over the building anywhere in its
// bound box, except at the train station.
bool TKIsoWorkshop::checkOver(int gx, int gy) {
  GameTool* tool = heldTool();
  TKGameController* controller = TKGameController::shared();
  CCNode* cursor = nullptr;
  if (controller->getUILayer() != nullptr) {
    cursor = CursorController::getCurrentCursor();
  }
  if (tool != nullptr && tool->target == this && cursor != nullptr &&
      cursor->getTag() == kCursorTag && rowId(m_buildingDef) != kTrainStation) {
    const CCPoint at = TKMap::gridToOpengl(gx, gy);
    if (getBoundBox().containsPoint(at)) return true;
  }
  return TKIsoEntity::checkOver(gx, gy);
}

// Produces the held tool's product when it is dropped on the building or on a cell and the
// player's level unlocks it.
void TKIsoWorkshop::doToolUpAction(CCNode* /*tool*/) {
  if (!fitTool()) return;
  TKWorkshopPanel* panel = TKWorkshopPanel::shared();
  GameTool* tool = heldTool();
  if (!(getIsOverMyContent() || panel->getCellDragOver()) || tool->kind != 0 ||
      tool->item == nullptr) {
    return;
  }
  if (playerLevel() < tool->item->unlock_level) return;
  checkProduce(TKModelRows::idOf(tool->item));
  panel->setCellDragOver(false);
}

// Checked in order: pile full, queue full, the product belongs to this building, then materials.
// With enough materials and no last seed it produces now; with too few, a dialog lists the
// shortfall, e.g. need 3, have 1 gives "2" for that item.
void TKIsoWorkshop::checkProduce(int itemId) {
  if (m_model == nullptr || m_model->producingList == nullptr) return;
  const int next = static_cast<int>(m_model->producingList->size());
  if (isRipeFull()) {
    TKWorkshopPanel::shared()->clearCell(next);
    floatText(text("workshopRipeFull"), m_gridPoint);
    return;
  }
  if (isFull()) {
    floatText(text("workshopIsFull"), m_gridPoint);
    return;
  }
  GameTool* tool = heldTool();
  TKItemDefault* row =
      tool != nullptr && tool->item != nullptr ? tool->item : TKModelRows::item(itemId);
  // Set before the ownership check, so the buy and last-seed callbacks find the product.
  m_produceItem = row;
  if (row == nullptr || row->map_item_id != rowId(m_buildingDef)) return;
  GameTool* probe = tool;
  // A probe tool stands in when the held tool is for another product or missing.
  if (probe == nullptr || probe->item != row) {
    probe = GameTool::create();
    probe->item = row;
    probe->target = this;
  }
  if (isMaterialEnough(probe)) {
    if (!isLastSeed(probe)) {
      doWorshopAddAction(0, true);
      deleteCurrentToolMaterial(m_produceItem);
      if (m_buildingDef != nullptr) TKAudioEngine::shared()->playSound(m_buildingDef->name);
    }
    return;
  }
  CCDictionary* missing = CCDictionary::create();
  for (const auto& input : inputsOf(row)) {
    const int have = countOf(input.first);
    if (have < input.second) {
      missing->setObject(CCString::createWithFormat("%d", input.second - have),
                         std::to_string(input.first));
    }
  }
  if (missing->count() == 0) return;
  if (TKWorkshopPanel* panel = panelOf(this)) panel->clearCell(next);
  ClickTips::shared()->close();
  TKWarnLayer::shared()->show(this, missing, true, false);
}

// Queues the product on screen, flies the materials and sends the add command. Callers take the
// materials from the package after this, so the package text and the counts in taken are read
// before that.
void TKIsoWorkshop::doWorshopAddAction(int useCash, bool refreshMenu) {
  if (m_model == nullptr || m_produceItem == nullptr) return;
  const std::string packageText = session() != nullptr ? session()->packageToStr() : "";
  CCArray* inputs = CCArray::create();
  for (const auto& input : inputsOf(m_produceItem)) {
    inputs->addObject(CCString::createWithFormat("%d:%d", input.first, input.second));
  }
  flyInput(inputs);
  const int itemId = TKModelRows::idOf(m_produceItem);
  productCallback(itemId);
  if (refreshMenu) {
    if (TKWorkshopPanel* panel = panelOf(this)) panel->updateCells(false, m_model->producingList);
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/WorkshopAdd");
  command->add("packageStr", packageText);
  command->add("useCash", useCash);
  command->add("itemid", itemId);
  command->add("upgradestr", "");
  command->add("itemtype", m_buildingDef != nullptr ? m_buildingDef->type : std::string());
  command->add("dataid", m_model->dataId);
  if (buffId() > 0) command->add("useBuff", buffId());
  if (guideRunning() && itemId == 334005) {
    command->add("guideKey1", "Produce334005");
    postGuide("Produce334005");
  }
  // The serial of the entry productCallback just appended; a refusal finds it by this.
  const int serial = tagged(m_model->producingList->back());
  // What the package gives up: all of each material when it was paid in
  // full, else what the package holds (the rest was bought).
  std::vector<std::pair<int, int>> taken;
  for (const auto& input : inputsOf(m_produceItem)) {
    // Example with cash: need 3, package holds 1: 1 is taken and 2 were bought, so a refusal
    // returns 1.
    taken.emplace_back(input.first,
                       useCash != 0 ? std::min(input.second, countOf(input.first)) : input.second);
  }
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->onReply = [this](TKNetResult* result) { onMerchantsBack(result); };
  undo->onRefused = [this, serial, taken](TKNetResult*) { undoAdd(serial, taken); };
  undo->attachTo(command);
  command->doSend();
}

void TKIsoWorkshop::deleteCurrentToolMaterial(TKItemDefault* item) {
  if (session() == nullptr) return;
  for (const auto& input : inputsOf(item)) {
    session()->updatePackageItemCountById(input.first, -input.second);
  }
}

// Appends a product: it starts now on an empty queue, else when the last one ends. Example: last
// started at 1000, 300 s at rate 0.8: starts at 1240.
void TKIsoWorkshop::productCallback(int itemId) {
  if (m_model == nullptr || m_model->producingList == nullptr) return;
  m_queueTouched = true;
  TKEntity::ProducingInfo info;
  info.itemIdText = std::to_string(itemId);
  if (m_model->producingList->empty()) {
    info.time = CommUtil::getCurrentTime();
  } else {
    const TKEntity::ProducingInfo& last = m_model->producingList->back();
    const float seconds = static_cast<float>(productSeconds(TKModelRows::item(last.itemIdText))) *
                          calculateReduceTimeRate();
    info.time =
        CommUtil::clampToInt(static_cast<long long>(last.time) + static_cast<long long>(seconds));
  }
  // Its place in the server's work list: behind every product not yet
  // harvested.
  info.index = workIndexOfProducing(static_cast<int>(m_model->producingList->size()));
  m_model->producingList->push_back(info);
  playBuildAnimation();
  TKLocalNotification* notes = TKLocalNotification::shared();
  // Only one such notification is kept pending, timed by the whole queue's remaining seconds.
  if (notes->getNotifyCount("AllMachineProReady") == 0) {
    notes->send(text("AllMachineProReady"), getAllProductTotalTime(), "AllMachineProReady");
  }
}

// Produces with cash covering the shortfall: the row is fetched again by id and only what the
// package holds is taken from it.
void TKIsoWorkshop::buyNeedSourceBack() {
  if (m_produceItem == nullptr) return;
  m_produceItem = TKModelRows::item(TKModelRows::idOf(m_produceItem));
  if (m_produceItem == nullptr) return;
  doWorshopAddAction(1, false);
  if (session() == nullptr) return;
  for (const auto& input : inputsOf(m_produceItem)) {
    const int take = std::min(input.second, countOf(input.first));
    if (take > 0) session()->updatePackageItemCountById(input.first, -take);
  }
}

void TKIsoWorkshop::useLastSeedBack() {
  if (m_produceItem == nullptr) return;
  doWorshopAddAction(0, false);
  deleteCurrentToolMaterial(m_produceItem);
}

// Gives the materials back, then removes the product wherever it now is: from the queue (the rest
// moving up), from the pile if it ripened meanwhile, or, if it was already harvested, its serial
// goes to m_refusedProducts so the harvest's refusal does not put it back.
void TKIsoWorkshop::undoAdd(int serial, const std::vector<std::pair<int, int>>& taken) {
  // The materials go back: the server never made this product.
  if (session() != nullptr) {
    for (const auto& item : taken) {
      if (item.second > 0) session()->updatePackageItemCountById(item.first, item.second);
    }
  }
  if (m_model == nullptr || m_model->producingList == nullptr) return;
  TKEntity::ProducingList& list = *m_model->producingList;
  TKEntity::ProducingList& ripe = *m_model->producedList;
  const long at = findSerial(list, serial);
  const long ripeAt = at < 0 ? findSerial(ripe, serial) : -1;
  if (at >= 0) {
    // Those behind it move up: the next starts when the one before it
    // ends (now for the first), as the server counts.
    const size_t i = static_cast<size_t>(at);
    list.erase(list.begin() + at);
    if (i < list.size()) {
      // Example: removing index 0 lets the next start now; removing index 2 lets index 2 start
      // when index 1 ends.
      rechain(i, i == 0 ? CommUtil::getCurrentTime() : endOf(list[i - 1]));
    }
  } else if (ripeAt >= 0) {
    ripe.erase(ripe.begin() + ripeAt);  // it ripened on screen meanwhile
  } else {
    m_refusedProducts.insert(serial);  // harvested on screen: not to come back
  }
  playBuildAnimation();
  setHarvestProduct();
  if (TKWorkshopPanel* panel = panelOf(this)) {
    panel->_removeCellItems();
    panel->updateCells(false, m_model->producingList);
  }
  m_model->setState();
}

// For players of level 6 or above with at most two merchant tasks finished, the first three tasks
// are checked; one asking for this product counts one more and updates its UI. Each checked task's
// detailCount is written back.
void TKIsoWorkshop::onMerchantsBack(CCObject* /*response*/) {
  TKGameSession* s = session();
  if (s == nullptr || m_produceItem == nullptr || s->merchantFinishedCount > 2 ||
      playerLevel() < 6 || s->merchantTaskList == nullptr || s->merchantTaskList->count() == 0) {
    return;
  }
  const int produced = TKModelRows::idOf(m_produceItem);
  for (unsigned int i = 0; i < s->merchantTaskList->count() && i < 3; ++i) {
    auto* task = dynamic_cast<CCDictionary*>(s->merchantTaskList->objectAtIndex(i));
    if (task == nullptr) continue;
    int count = task->valueForKey("detailCount")->intValue();
    if (task->valueForKey("goodsNameID")->intValue() == produced) {
      ++count;
      s->doTaskMerchantsUI(task->valueForKey("missionid")->getCString(), count,
                           task->valueForKey("iscomplete")->getCString());
    }
    task->setObject(CCString::createWithFormat("%d", count), "detailCount");
  }
}

// Moves the front product to the back of the pile, copied before it leaves the queue.
void TKIsoWorkshop::oneProductMature() {
  if (isEmpty()) return;
  const TKEntity::ProducingInfo done = m_model->producingList->front();
  m_model->producingList->erase(m_model->producingList->begin());
  playBuildAnimation();
  m_model->producedList->push_back(done);
  setHarvestProduct();
  if (guideRunning() && done.itemIdText == kGuideProduct) {
    postGuide("completed334005");
    if (TKTAConfig::shared()->getActionState(kGuideProduct) == "-1") {
      TKTAConfig::shared()->setAction("334005,1");
    }
  }
}

// -- ripe pile and harvest -------------------------------------------------------

void TKIsoWorkshop::setHarvestProduct() {
  // Rebuilds the pile: product i goes to slot i, so the oldest, harvested next, sits front centre
  // at full size and drawn on top (z 1000). A missing sprite leaves its slot empty, and
  // m_ripeShown is false when no sprite was made.
  if (visiting() || m_ripeNode == nullptr || m_model == nullptr) return;
  m_ripeNode->removeAllChildrenWithCleanup(true);
  m_glowSprite = nullptr;
  const TKEntity::ProducingList& ripe = *m_model->producedList;
  const int n = static_cast<int>(ripe.size());
  int made = 0;
  for (int i = n - 1; i >= 0; --i, ++made) {
    const int slot = n - 1 - made;
    CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet(
        (ripe[static_cast<size_t>(i)].itemIdText + ".png").c_str());
    if (sprite == nullptr) continue;
    sprite->setAnchorPoint(CCPoint(0.5f, 0));
    sprite->setPosition(ripeSlotPosition(slot));
    sprite->setScale(ripeSlotScale(slot));
    m_ripeNode->addChild(sprite, i == 0 ? 1000 : made + 1);
  }
  m_ripeShown = n > 0 && m_ripeNode->getChildrenCount() > 0;
}

// Hit test for the pile: the point goes into m_ripeNode's space and is checked against each
// product's box, skipping the glow.
bool TKIsoWorkshop::isRipePileAt(const CCPoint& world) {
  if (!m_ripeShown || m_ripeNode == nullptr || !isVisible()) return false;
  if (m_ripeContainNode == nullptr || !m_ripeContainNode->isVisible() ||
      m_ripeContainNode->getParent() == nullptr) {
    return false;
  }
  const CCPoint p = m_ripeNode->convertToNodeSpace(world);
  CCArray* children = m_ripeNode->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* product = static_cast<CCNode*>(children->objectAtIndex(i));
    if (product->getTag() == kGlowTag) continue;  // the glow is only light
    if (product->boundingBox().containsPoint(p)) return true;
  }
  return false;
}

void TKIsoWorkshop::shake() {
  if (m_ripeNode == nullptr || m_ripeNode->getChildrenCount() == 0) return;
  m_shakeIndex = 0;
  // One pulse per 0.3 s, walking through the pile's children by m_shakeIndex.
  schedule(schedule_selector(TKIsoWorkshop::shaking), 0.3f, m_ripeNode->getChildrenCount(), 0);
}

// Pulses the child at m_shakeIndex to 1.2 times and back; an index past the end only advances.
void TKIsoWorkshop::shaking(float /*dt*/) {
  if (m_ripeNode == nullptr) return;
  CCArray* children = m_ripeNode->getChildren();
  if (children != nullptr && m_shakeIndex < static_cast<int>(children->count())) {
    auto* child =
        static_cast<CCNode*>(children->objectAtIndex(static_cast<unsigned>(m_shakeIndex)));
    if (child->getTag() != kGlowTag) {
      CCScaleBy* pulse = CCScaleBy::create(0.3f, 1.2f);
      child->runAction(CCSequence::create(pulse, pulse->reverse(), nullptr));
    }
  }
  ++m_shakeIndex;
}

// The glow is made once, 38 above the last added child, the front product, with z 999 so the front
// product stays above it; then it pulses to 1.8 times and back.
void TKIsoWorkshop::glow() {
  if (m_ripeNode == nullptr || m_ripeNode->getChildrenCount() == 0) return;
  if (m_ripeNode->getChildByTag(kGlowTag) == nullptr) {
    CCArray* children = m_ripeNode->getChildren();
    auto* last = static_cast<CCNode*>(children->lastObject());
    m_glowSprite = TKTextureController::shared()->createSpriteTryFromSheet("340000.png");
    if (m_glowSprite == nullptr) return;
    m_glowSprite->setPosition(last->getPosition() + CCPoint(0, 38));
    m_ripeNode->addChild(m_glowSprite, 999, kGlowTag);
  }
  if (m_glowSprite != nullptr) {
    CCScaleBy* pulse = CCScaleBy::create(0.3f, 1.8f);
    m_glowSprite->runAction(CCSequence::create(pulse, pulse->reverse(), nullptr));
  }
}

// Stops the shake timer and the glow, and the pulse of the product it would have reached next.
void TKIsoWorkshop::stopShaking() {
  unschedule(schedule_selector(TKIsoWorkshop::shaking));
  if (m_ripeNode == nullptr) return;
  if (m_glowSprite != nullptr) m_glowSprite->stopAllActions();
  CCArray* children = m_ripeNode->getChildren();
  if (children != nullptr && m_shakeIndex < static_cast<int>(children->count())) {
    auto* child =
        static_cast<CCNode*>(children->objectAtIndex(static_cast<unsigned>(m_shakeIndex)));
    if (child->getTag() != kGlowTag) child->stopAllActions();
    ++m_shakeIndex;
  }
}

// The harvest fits when the product's yield plus the materials held stays within the storage
// maximum. Example: yield 2, max 50: 48 held passes, 49 does not.
bool TKIsoWorkshop::canHarvest() {
  if (m_model == nullptr || m_model->producedList->empty() || player() == nullptr ||
      session() == nullptr) {
    return false;
  }
  TKItemDefault* row = TKModelRows::item(m_model->producedList->front().itemIdText);
  const int yield = row != nullptr ? std::max(1, row->make_num_onetime) : 1;
  return yield + session()->getMaterialItemNum() <= player()->materialMax;
}

// A full storage shows the storage dialog and the tips instead. Otherwise the front product leaves
// the pile now, the harvest command is sent and the reward flies, with an undo that puts it back
// if refused.
void TKIsoWorkshop::checkCollect() {
  if (m_model == nullptr || m_model->producedList->empty()) return;
  if (!canHarvest()) {
    Gui::shared()->showFullStorageLayer("machine");
    ClickTips::shared()->show(this, rowId(m_buildingDef));
    if (m_workshopNode != nullptr && m_skin == m_workshopNode && isEmpty()) {
      showSkeleton(m_model->lv < 3 ? kClick : kClickCrown, false);
    }
    return;
  }
  if (m_ripeNode != nullptr && m_ripeNode->getChildrenCount() > 0) {
    CCParticleSystemQuad* burst = CCParticleSystemQuad::create("explosion.plist");
    if (burst != nullptr) {
      auto* last = static_cast<CCNode*>(m_ripeNode->getChildren()->lastObject());
      const CCPoint at =
          convertToNodeSpace(m_ripeNode->convertToWorldSpace(last->getPosition() + CCPoint(0, 38)));
      burst->setPosition(at);
      burst->setPositionType(kCCPositionTypeGrouped);
      burst->setAutoRemoveOnFinish(true);
      addChild(burst);
    }
  }
  tagged(m_model->producedList->front());  // its refusal finds it by this
  const TKEntity::ProducingInfo product = m_model->producedList->front();
  m_model->producedList->erase(m_model->producedList->begin());
  m_queueTouched = true;
  TKItemDefault* row = TKModelRows::item(product.itemIdText);
  const int yield = row != nullptr ? std::max(1, row->make_num_onetime) : 1;
  TKFlownCredit* credit = TKFlownCredit::create();
  credit->exp = row != nullptr ? std::max(0, row->output_exp) : 0;
  CCDictionary* items = CCDictionary::create();
  // The reward is keyed "packageReward" and maps the product's id to its yield.
  items->setObject(CCString::createWithFormat("%d", yield), product.itemIdText);
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(items, "packageReward");
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/WorkshopHarvest");
  command->add("packageStr", session()->packageToStr());
  command->add("itemid", product.itemIdText);
  command->add("itemindex", workIndexOfRipe(0));
  command->add("dataid", m_model->dataId);
  command->add("itemtype", m_buildingDef != nullptr ? m_buildingDef->type : std::string());
  if (buffId() > 0) command->add("useBuff", buffId());
  if (guideRunning() && product.itemIdText == kGuideProduct) {
    command->add("guideKey1", "Harvest334005");
    command->add("newbieCdTime", kGuideSeconds);
    postGuide("Harvest334005");
  }
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  // The credit is kept alive so a refusal can take back its experience.
  undo->keep(credit);
  undo->onReply = [this](TKNetResult* result) { harvestCallBack(result); };
  undo->onRefused = [this, product, yield, credit](TKNetResult*) {
    undoHarvest(product, yield, credit);
  };
  undo->attachTo(command);
  command->doSend();
  collectProduct(reward, credit);
}

// Redraws the pile, flies the items and experience, then updates the model's state.
void TKIsoWorkshop::collectProduct(CCDictionary* reward, TKFlownCredit* credit) {
  setHarvestProduct();
  collectReward(reward);
  flyCredit(credit);
  if (m_model != nullptr) m_model->setState();
}

void TKIsoWorkshop::collectReward(CCDictionary* reward) {
  if (reward == nullptr || reward->count() == 0) return;
  // Retained for addValueForPlayer, which receives it when the items land.
  reward->retain();  // handed to addValueForPlayer
  BuildingUtil::buildingCollect(
      this, reward,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
      true, CCPoint(0, 0));
}

void TKIsoWorkshop::doubleRewardBack(CCNode* node, void* data) { addValueForPlayer(node, data); }

// Machines below star level 6 may get a second reward ("doubleReward") and gears ("hasGear") from
// the reply, each flown in like the harvest.
void TKIsoWorkshop::harvestCallBack(CCObject* response) {
  auto* result = dynamic_cast<TKNetResult*>(response);
  if (result == nullptr || m_model == nullptr || m_model->lv >= 6) return;
  CCDictionary* data = result->getResultData();
  if (data == nullptr) return;
  auto* bonus = dynamic_cast<CCString*>(data->objectForKey("doubleReward"));
  if (bonus != nullptr && bonus->intValue() != 0 && session() != nullptr) {
    CCDictionary* reward = session()->createRewardDict(bonus->getCString(), 1);
    if (reward != nullptr && reward->count() > 0) {
      reward->retain();
      BuildingUtil::buildingCollect(
          this, reward,
          TKHandOverCall::create(this, callfuncND_selector(TKIsoWorkshop::doubleRewardBack),
                                 reward),
          true, CCPoint(0, 0));
    }
  }
  auto* gears = dynamic_cast<CCString*>(data->objectForKey("hasGear"));
  if (gears != nullptr && gears->intValue() > 0 && session() != nullptr) {
    CCDictionary* reward = session()->createRewardDict(std::to_string(kGear), gears->intValue());
    if (reward != nullptr && reward->count() > 0) {
      reward->retain();
      BuildingUtil::buildingCollect(
          this, reward,
          TKHandOverCall::create(this, callfuncND_selector(TKIsoWorkshop::doubleRewardBack),
                                 reward),
          true, CCPoint(0, 0));
    }
  }
}

// Takes the items and experience back, then decides where the product goes: nowhere if its
// production was refused (m_refusedProducts), to the queue's front at its old start if its
// speed-up was refused (m_unripened), else to the pile's front.
void TKIsoWorkshop::undoHarvest(const TKEntity::ProducingInfo& product, int count,
                                TKFlownCredit* credit) {
  // What it gave goes back (its experience once landed).
  if (session() != nullptr) session()->updatePackageItemCountById(product.itemIdText, -count);
  credit->refuse();
  if (m_model == nullptr || m_model->producedList == nullptr) return;
  if (m_refusedProducts.erase(product.extra) > 0) return;  // never made on the server
  auto unripe = m_unripened.find(product.extra);
  if (unripe != m_unripened.end()) {
    // Its speed-up was refused too: still being made.
    TKEntity::ProducingInfo again = product;
    again.time = unripe->second;
    m_unripened.erase(unripe);
    requeue(again);
    playBuildAnimation();
  } else {
    // The product waits in the pile again.
    m_model->producedList->insert(m_model->producedList->begin(), product);
  }
  setHarvestProduct();
  m_model->setState();
}

}  // namespace TillKeep
