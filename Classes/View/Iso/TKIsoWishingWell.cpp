/*
 * Draws the wishing well and runs every player action on it. Until the mine manager reports the
 * well built, it shows a construction sprite; after that it shows a workshop skeleton with a
 * unicorn beside it. Taps lead to the unlock dialog, the vow dialog or a harvest. Game ticks move
 * wishes whose time has passed from the producing list to the produced list. Each action (open,
 * start, speed up, buy grid, level up, harvest) changes the model and the player at once, queues
 * an Undo record and sends a WishingWellCmd. The success callback drops the record and sometimes
 * corrects values from the reply; the refusal callback takes the record and reverses the change.
 */
#include "View/Iso/TKIsoWishingWell.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKMineManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKWishWell.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Vip/TKVipRewards.h"
#include "View/Dlg/WishWell/WishWellUnlockPopup.h"
#include "View/Dlg/WishWell/WishWellVowPopup.h"
#include "View/Widget/TKConstructCompleteAnimation.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKWorkshopNode.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Also acts as a flag: initSkin draws the construction sprite only while m_skinName equals this
// name, and clearing m_skinName switches to the built skin.
const char* const kLockedSkin = "Machine_Construct_1_SW";
const int kOpenLevel = 19;
// The arrow needs a level above this, so level 19 or more.
const int kArrowLevel = 18;
// The VIP function id that doSpeedAct checks and records and onWellSpeedUpRefused counts back
// down.
const int kVipWishSpeedUp = 8;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void toast(const char* key) {
  TKShowScrollingText::create(text(key), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32.0f);
}

CCPoint P(int x, int y) { return TKMap::gridToOpengl(x, y); }

// Keys may be strings or ints. A non-empty string key is parsed with atoi, so "3" gives 3 and a
// non-numeric text gives 0; otherwise the int key is used.
int keyOf(CCDictElement* element) {
  const char* key = element->getStrKey();
  return key != nullptr && *key != '\0' ? std::atoi(key) : static_cast<int>(element->getIntKey());
}

// The wishing-items entries ([id, count, coin] texts) in table order.
std::vector<CCArray*> wishingItems(TKWishWell* model) {
  // Entries are sorted by numeric key so lookups walk them in table order whatever the
  // dictionary's iteration order. Non-array entries are skipped, and a null model or table gives
  // an empty list.
  std::vector<std::pair<int, CCArray*>> keyed;
  CCDictionary* table = model != nullptr ? model->wishingItemParts : nullptr;
  if (table != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(table, element) {
      if (auto* parts = dynamic_cast<CCArray*>(element->getObject())) {
        keyed.emplace_back(keyOf(element), parts);
      }
    }
  }
  // A stable sort keeps entries with equal keys in the order iteration met them.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CCArray*> out;
  for (const auto& entry : keyed) out.push_back(entry.second);
  return out;
}

// An index past the end, or a part that is not a string, reads as 0.
int partOf(CCArray* parts, unsigned int i) {
  auto* part = i < parts->count() ? dynamic_cast<CCString*>(parts->objectAtIndex(i)) : nullptr;
  return part != nullptr ? part->intValue() : 0;
}

// The popup is a shared instance bound to this well before it is shown; without an instance
// nothing happens.
template <class Popup>
void showDialog(TKIsoWishingWell* well) {
  Popup* dialog = Popup::shared();
  if (dialog == nullptr) return;
  dialog->setBuild(well);
  TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
}

}  // namespace

TKIsoWishingWell* TKIsoWishingWell::create() {
  auto* view = new TKIsoWishingWell();
  // A failed init deletes the object and returns null; a successful one is autoreleased.
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoWishingWell");
  return view;
}

// Drops the "addArrow" observer that initSkin registers while the well is locked.
TKIsoWishingWell::~TKIsoWishingWell() { NotifyUtil::shared()->removeAllObservers(this); }

bool TKIsoWishingWell::init() {
  if (!TKIsoWorkshop::init()) return false;
  // Starts locked; initData clears the name once the well is known to be built.
  m_skinName = kLockedSkin;
  m_shakeTicks = 0;
  return true;
}

TKWishWell* TKIsoWishingWell::getModel() { return dynamic_cast<TKWishWell*>(m_model); }

void TKIsoWishingWell::initData(TKEntity* model) {
  TKIsoWorkshop::initData(model);
  if (m_model == nullptr) return;
  m_model->setState();
  m_buildingDef = m_model->buildingRow;
  // The well always sits at the fixed kGridX, kGridY cell, whatever the model stored.
  m_model->isoX = kGridX;
  m_model->isoY = kGridY;
  TKMineManager* mines = TKMineManager::shared();
  // On a friend's farm the neighbour's well decides which skin is shown.
  const bool built = visiting() ? mines->getNeiborHasWishWill() : mines->getHasWishWill();
  if (built) m_skinName.clear();
}

void TKIsoWishingWell::dispose() {
  NotifyUtil::shared()->removeAllObservers(this);
  m_unicorn = nullptr;
  TKIsoWorkshop::dispose();
}

void TKIsoWishingWell::initSkin() {
  if (m_model == nullptr) return;
  // The skin is rebuilt from scratch, so every pointer into the old children is cleared below.
  if (getChildrenCount() > 0) removeAllChildrenWithCleanup(true);
  setSkin(nullptr);
  m_workshopNode = nullptr;
  m_unicorn = nullptr;
  m_ripeNode = nullptr;
  m_glowSprite = nullptr;
  m_shownState = -1;
  initPos();
  const int x = m_model->isoX;
  const int y = m_model->isoY;
  // A missing definition or a zero size counts as one cell, so the scale and offsets below never
  // collapse to zero.
  const int w = m_buildingDef != nullptr ? std::max(1, m_buildingDef->gridWidth) : 1;
  const int h = m_buildingDef != nullptr ? std::max(1, m_buildingDef->gridHeight) : 1;
  CCNode* skin = nullptr;
  if (m_skinName == kLockedSkin) {
    CCSprite* sprite =
        TKTextureController::shared()->createSpriteFromSheet((m_skinName + ".png").c_str());
    if (sprite != nullptr) {
      sprite->setAnchorPoint(CCPoint(0, 1));
      // The sprite scales with the footprint: 5 cells wide draws at 1.0, and 3 wide draws at 0.6
      // with its 20 and 10 point nudges shrunk alike.
      const float s = static_cast<float>(w) / 5.0f;
      sprite->setScale(s);
      const CCSize size = sprite->getContentSize();
      const CCPoint at(-((m_topCorner - m_leftCorner).x + 20 * s),
                       s * size.height - (m_topCorner - m_bottomCorner).y - 10 * s);
      sprite->setPosition(at);
      const CCPoint here = getPosition();
      setDisplayContentRect(CCRect(here.x, here.y, s * size.width, s * size.height));
      setContentPositionOffset(at.x, at.y, true);
      skin = sprite;
    }
    // Removing first keeps repeated initSkin calls from registering the observer twice.
    NotifyUtil::shared()->removeObserver(this, "addArrow");
    NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKIsoWishingWell::addArrow),
                                      "addArrow", nullptr);
  } else {
    m_unicorn = TKPetNode::create();
    if (m_unicorn != nullptr) {
      m_unicorn->setState("", "Unicorn", 5, true, nullptr);
      m_unicorn->setPosition(CCPoint(-200, -350));
    }
    m_workshopNode = TKWorkshopNode::create();
    showSkeleton(kClosed, true);
    // Offsets the skeleton by the footprint's far corner, measured from the building's own origin,
    // because the building itself is moved to P(x, y) further down.
    m_workshopNode->setPosition(P(x + w, y + h) - P(x, y));
    skin = m_workshopNode;
    const float height = m_buildingDef != nullptr ? m_buildingDef->height : 0.0f;
    const CCPoint origin = P(x, y);
    setDisplayContentRect(
        CCRect(origin.x, origin.y, (P(x + w, y) - P(x, y + h)).x - 32, height));
    setContentPositionOffset((P(x, y + h) - P(x, y)).x + 16, (P(x + w, y + h) - P(x, y)).y + height,
                             true);
  }
  if (skin != nullptr) {
    addChild(skin);
    setSkin(skin);
  }
  // Added after the skin, so the unicorn is drawn over it.
  if (m_unicorn != nullptr) addChild(m_unicorn);
  playBuildAnimation();
  // The ripe marker is rebuilt inside its container at the definition's ripe point, with y flipped
  // and shifted 80 further.
  if (m_ripeContainNode != nullptr) {
    m_ripeContainNode->removeAllChildrenWithCleanup(true);
    m_ripeNode = CCNode::create();
    m_ripeNode->setAnchorPoint(CCPoint(0, 1));
    const float ripeX = m_buildingDef != nullptr ? static_cast<float>(m_buildingDef->ripeX) : 0;
    const float ripeY = m_buildingDef != nullptr ? static_cast<float>(m_buildingDef->ripeY) : 0;
    m_ripeNode->setPosition(CCPoint(ripeX, -ripeY - 80));
    m_ripeContainNode->addChild(m_ripeNode);
    m_ripeContainNode->setPosition(P(x, y));
  }
  setPosition(P(x, y));
  setHarvestProduct();
  TKIsoEntity::initSkin();
}

void TKIsoWishingWell::addArrow(CCObject* /*sender*/) {
  // The tag keeps it to one arrow. The arrow is added only above kArrowLevel and only while the
  // player's own well is unbuilt.
  if (getChildByTag(kArrowTag) != nullptr) return;
  if (player() != nullptr && player()->level > kArrowLevel &&
      !TKMineManager::shared()->getHasWishWill()) {
    CommUtil::addArrow(kArrowTag, CCPoint(0, 0), this);
  }
}

void TKIsoWishingWell::playBuildAnimation() {
  // Acts only when the built skin is the current one, choosing the working or closed skeleton.
  if (m_workshopNode == nullptr || m_skin != m_workshopNode) return;
  showSkeleton(isWorking() ? kWorking : kClosed, true);
}

// -- tap ---------------------------------------------------------------------------

void TKIsoWishingWell::onClick() {
  if (m_model == nullptr) return;
  if (visiting()) {
    onFriendClick();
    return;
  }
  // The level check is made before the arrow is removed, so a player below the level keeps the
  // hint.
  if (levelCheck_function(kOpenLevel, text("levelInfo_wishWell"))) return;
  removeChildByTag(kArrowTag, true);
  // Level 0 means the well is still locked.
  if (m_model->level == 0) {
    showDialog<WishWellUnlockPopup>(this);
    return;
  }
  // A negative data id means the server has not yet named the opened well.
  if (m_model->dataId < 0) {
    toast("buildingNotReadyToClick");
    return;
  }
  if (m_model->getBuildState() == TKEntity::kReadyToHarvest) {
    if (canHarvest()) {
      checkCollect();
      return;
    }
    // Storage is full: after the toast the vow dialog still opens.
    toast("materialStorageFullToClick");
  }
  showDialog<WishWellVowPopup>(this);
}

void TKIsoWishingWell::onFriendClick() {
  if (m_model == nullptr) return;
  if (m_model->dataId < 0) {
    toast("buildingNotReadyToClick");
    return;
  }
  // Visitors only see the vow dialog, and only on an opened well.
  if (m_model->level > 0) showDialog<WishWellVowPopup>(this);
}

bool TKIsoWishingWell::canHarvest() {
  if (m_model == nullptr || m_model->producedList == nullptr || m_model->producedList->empty() ||
      player() == nullptr || session() == nullptr) {
    return false;
  }
  // Only the first ripe wish is tested. For example, 3 items with 48 stored and a maximum of 50
  // gives 51, so no harvest.
  const int n = getItemCount(std::atoi(m_model->producedList->front().itemIdText.c_str()));
  return n + session()->getMaterialItemNum() <= player()->materialMax;
}

// -- tick and maturity ----------------------------------------------------------------

void TKIsoWishingWell::onGameTick() {
  // Idle, visiting or still-locked wells do nothing on a tick.
  if (visiting() || m_model == nullptr || !isWorking() || m_workshopNode == nullptr) return;
  // The first working tick only switches the skeleton; wishes start maturing on the next tick.
  if (m_shownState != kWorking) {
    showSkeleton(kWorking, true);
    return;
  }
  const int now = CommUtil::getCurrentTime();
  TKEntity::ProducingList& running = *m_model->producingList;
  // A wish that matures leaves the list; the one that moves into its place
  // waits for the next tick.
  for (size_t i = 0; i < running.size(); ++i) {
    if (running[i].time <= now) oneProductMature(running[i].index);
  }
  // While ripe produce is shown, the well shakes and glows every fourth tick.
  ++m_shakeTicks;
  if (m_ripeShown && m_shakeTicks % 4 == 0) {
    shake();
    glow();
    m_shakeTicks = 0;
  }
  m_model->setState();
}

void TKIsoWishingWell::oneProductMature(int slot) {
  if (m_model == nullptr) return;
  TKEntity::ProducingList& running = *m_model->producingList;
  // Looks the wish up by its slot index, not its position. A slot with no wish changes nothing.
  auto it = std::find_if(running.begin(), running.end(),
                         [slot](const TKEntity::ProducingInfo& wish) { return wish.index == slot; });
  if (it == running.end()) return;
  const TKEntity::ProducingInfo done = *it;
  running.erase(it);
  playBuildAnimation();
  // The wish keeps its item and count, which checkCollect later reads from the produced list.
  m_model->producedList->push_back(done);
  setHarvestProduct();
  m_model->setState();
}

// -- opening ----------------------------------------------------------------------

void TKIsoWishingWell::doConstructCompleteAction() {
  if (m_model == nullptr) return;
  // The well opens locally at level 1 with the built skin before the server answers.
  m_model->level = 1;
  m_model->setState();
  m_skinName.clear();
  initSkin();
  m_completeAnim = TKConstructCompleteAnimation::create();
  if (m_completeAnim == nullptr) return;
  // The overlay removes itself through finishPlayConstruct when it ends.
  m_completeAnim->setState_workshop(
      1, false,
      CCCallFuncO::create(this, callfuncO_selector(TKIsoWishingWell::finishPlayConstruct),
                          nullptr));
  m_completeAnim->setPosition(
      CCPoint(static_cast<float>(m_model->isoX) - m_completeAnim->getWidth() + 200,
              static_cast<float>(m_model->isoY) - m_completeAnim->getHeight() - 200));
  const int w = m_buildingDef != nullptr ? std::max(1, m_buildingDef->gridWidth) : 1;
  // The same footprint scale as the locked sprite, enlarged 1.4 times: a 5-wide well gives 1.4.
  m_completeAnim->setScale(static_cast<float>(w) / 5.0f * 1.4f);
  addChild(m_completeAnim);
}

void TKIsoWishingWell::finishPlayConstruct(CCObject* /*sender*/) {
  if (m_completeAnim != nullptr) m_completeAnim->removeFromParentAndCleanup(true);
  m_completeAnim = nullptr;
}

void TKIsoWishingWell::openWishWell(int points) {
  std::vector<std::pair<int, int>> taken;
  TKWishWell* model = getModel();
  if (model != nullptr && model->openItemCounts != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(model->openItemCounts, element) {
      // Records each opening item with its full count from the table, so a refusal returns those
      // amounts.
      taken.emplace_back(keyOf(element), getUnlockItemCntById(keyOf(element)));
    }
  }
  openWishWell(points, taken);
}

void TKIsoWishingWell::openWishWell(int points, const std::vector<std::pair<int, int>>& taken) {
  if (m_model == nullptr) return;
  // The data id stays unknown (negative) until the server names it: a wish
  // sent with a made-up id would address nothing or another object.
  m_model->dataId = -1;
  m_model->level = 1;
  // One grid to start; openCallBack replaces this with the server's value.
  m_model->grids = 1;
  m_model->placeTime = CommUtil::getCurrentTime();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("WishingWellCmd");
  command->add("action", "open");
  // The cash flag follows the points: any positive amount means paid with cash.
  command->add("useCash", points > 0 ? 1 : 0);
  command->add("s_points", points);
  Undo undo;
  undo.kind = Undo::kOpen;
  undo.cash = points;
  undo.taken = taken;
  sendWell(command, callfuncO_selector(TKIsoWishingWell::openCallBack),
           callfuncO_selector(TKIsoWishingWell::onOpenRefused), undo);
  // The opening animation plays without waiting for the answer.
  doConstructCompleteAction();
  m_skinName.clear();
}

namespace {
// Returns the "ret" dictionary of the reply, or null when the reply, its data or the entry is
// missing or of another type.
CCDictionary* retOf(CCObject* result) {
  auto* answer = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = answer != nullptr ? answer->getResultData() : nullptr;
  return data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("ret")) : nullptr;
}
}  // namespace

void TKIsoWishingWell::openCallBack(CCObject* result) {
  // The record is dropped even when the reply carries no data.
  takeUndo(Undo::kOpen, nullptr);
  CCDictionary* ret = retOf(result);
  if (ret == nullptr || m_model == nullptr) return;
  m_model->dataId = ret->valueForKey("dataid")->intValue();
  m_model->grids = ret->valueForKey("grids")->intValue();
  m_model->level = ret->valueForKey("level")->intValue();
}

void TKIsoWishingWell::onOpenRefused(CCObject* /*response*/) {
  Undo undo;
  if (!takeUndo(Undo::kOpen, &undo) || m_model == nullptr) return;
  // Locked again; what the unlock dialog took goes back.
  m_model->level = 0;
  m_model->grids = 0;
  m_model->dataId = -1;
  m_model->setState();
  if (player() != nullptr && undo.cash > 0) player()->updateCashAndCoin(-undo.cash, 0);
  // Exactly what the opening took goes back (a material partly bought
  // with cash came only partly from the package).
  for (const auto& item : undo.taken) {
    if (item.second > 0 && session() != nullptr) {
      session()->updatePackageItemCountById(item.first, item.second);
    }
  }
  // Stops a still-running opening animation before the locked skin is rebuilt.
  finishPlayConstruct(nullptr);
  m_skinName = kLockedSkin;
  initSkin();
}

// -- wishes -----------------------------------------------------------------------

void TKIsoWishingWell::addToWishAct(CCDictionary* slots, int coin) {
  TKWishWell* model = getModel();
  if (model == nullptr) return;
  // Every wish sent together shares one finish time: now plus the current star level's wish time.
  const int finish = CommUtil::getCurrentTime() + getItemWishTime();
  std::string texts[4];
  Undo undo;
  undo.kind = Undo::kStart;
  undo.coins = coin;
  if (slots != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(slots, element) {
      auto* item = dynamic_cast<CCString*>(element->getObject());
      if (item == nullptr) continue;
      const int slot = keyOf(element);
      const int itemId = item->intValue();
      const int cost = getItemCostCoin(itemId);
      model->costCoin += cost;
      undo.costCoin += cost;
      TKEntity::ProducingInfo wish;
      wish.itemIdText = item->getCString();
      wish.time = finish;
      wish.index = slot;
      // The count comes from the table, and an item missing there gives 1.
      wish.extra = getItemCount(itemId);
      model->producingList->push_back(wish);
      undo.wishes.push_back(wish);
      // Only four text positions exist: a slot below 0 lands in the first one and a slot above 3
      // in the last. For example, slots 1 → "300" and 3 → "305" send ",300,,305".
      texts[std::max(0, std::min(slot, 3))] = item->getCString();
    }
  }
  const std::string items = texts[0] + "," + texts[1] + "," + texts[2] + "," + texts[3];
  playBuildAnimation();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("WishingWellCmd");
  command->add("action", "start");
  command->add("items", items);
  command->add("s_coin", coin);
  command->add("level", model->playerLevel);
  command->add("dataid", model->dataId);
  sendWell(command, callfuncO_selector(TKIsoWishingWell::startCallBack),
           callfuncO_selector(TKIsoWishingWell::onStartRefused), undo);
}

void TKIsoWishingWell::startCallBack(CCObject* result) {
  takeUndo(Undo::kStart, nullptr);
  CCDictionary* ret = retOf(result);
  if (ret == nullptr || m_model == nullptr) return;
  const int level = ret->valueForKey("level")->intValue();
  // The star level is only raised from the reply, never lowered.
  if (level > m_model->level) m_model->level = level;
}

void TKIsoWishingWell::onStartRefused(CCObject* /*response*/) {
  Undo undo;
  TKWishWell* model = getModel();
  if (!takeUndo(Undo::kStart, &undo) || model == nullptr) return;
  TKEntity::ProducingList& running = *model->producingList;
  for (const TKEntity::ProducingInfo& wish : undo.wishes) {
    auto it = std::find_if(running.begin(), running.end(), [&](const TKEntity::ProducingInfo& w) {
      // Matching slot, item and finish time together removes only the wishes this request added.
      return w.index == wish.index && w.itemIdText == wish.itemIdText && w.time == wish.time;
    });
    if (it != running.end()) running.erase(it);
  }
  model->costCoin -= undo.costCoin;
  // Coins paid for the wishes are returned with the sign opposite to the charge.
  if (player() != nullptr && undo.coins > 0) player()->updateCashAndCoin(0, -undo.coins);
  playBuildAnimation();
  model->setState();
}

void TKIsoWishingWell::doSpeedAct(int slot, int cash) {
  if (m_model == nullptr) return;
  TKEntity::ProducingList& running = *m_model->producingList;
  auto it = std::find_if(running.begin(), running.end(),
                         [slot](const TKEntity::ProducingInfo& wish) { return wish.index == slot; });
  // No wish in that slot: nothing to buy, so nothing is paid or sent.
  if (it == running.end()) return;
  Undo undo;
  undo.kind = Undo::kSpeed;
  undo.cash = cash;
  // Both lists are copied whole, so a refusal can restore them exactly.
  undo.producing = running;
  undo.ripe = *m_model->producedList;
  const std::string itemId = it->itemIdText;
  // A time of 0 matures the wish at once through oneProductMature.
  it->time = 0;
  oneProductMature(slot);
  // The popup closes once no wish is left running.
  if (m_model->producingList->empty()) TKPopupManager::shared()->closePopup();
  flyInput(CCArray::create(CCString::create("100020:" + std::to_string(cash)), nullptr));
  // Cash is charged locally before the server answers; onSpeedAnswered corrects the amount.
  if (player() != nullptr) player()->updateCashAndCoin(cash, 0);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("WishingWellCmd");
  command->add("action", "speedUp");
  command->add("useCash", 1);
  command->add("s_points", cash);
  command->add("itemId", itemId);
  command->add("itemindex", slot);
  command->add("dataid", m_model->dataId);
  TKGameVip* vip = session() != nullptr ? session()->vip : nullptr;
  if (vip != nullptr && vip->isFuncAvailable(kVipWishSpeedUp)) {
    // The server decides from the card: its answer says what it charged.
    command->add("useVipCard", 1);
    // The card use is counted at once; undo.vipUse lets a refusal count it back.
    vip->addFuncUsed(kVipWishSpeedUp);
    undo.vipUse = true;
  }
  sendWell(command, callfuncO_selector(TKIsoWishingWell::onSpeedAnswered),
           callfuncO_selector(TKIsoWishingWell::onWellSpeedUpRefused), undo);
}

void TKIsoWishingWell::onSpeedAnswered(CCObject* response) {
  Undo undo;
  if (!takeUndo(Undo::kSpeed, &undo)) return;
  // The server's price replaces the screen's (a VIP card's speed-up is free).
  auto* reply = dynamic_cast<TKNetResult*>(response);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  auto* charged = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("s_points")) : nullptr;
  if (charged == nullptr || player() == nullptr) return;
  const std::string text = charged->getCString();
  // Only 1 to 9 plain digits are accepted, which keeps intValue within int range; any other text
  // leaves the screen's price standing.
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return;
  }
  const int price = charged->intValue();
  // Charges only the difference. For example, the screen took 10 and the server says 0, so -10 is
  // applied and the 10 is returned.
  if (price != undo.cash) player()->updateCashAndCoin(price - undo.cash, 0);
}

void TKIsoWishingWell::onWellSpeedUpRefused(CCObject* /*response*/) {
  Undo undo;
  if (!takeUndo(Undo::kSpeed, &undo) || m_model == nullptr) return;
  *m_model->producingList = undo.producing;
  *m_model->producedList = undo.ripe;
  if (player() != nullptr && undo.cash > 0) player()->updateCashAndCoin(-undo.cash, 0);
  TKGameVip* vip = session() != nullptr ? session()->vip : nullptr;
  if (undo.vipUse && vip != nullptr) {
    TKVipUserData* user = vip->getUserData();
    // Lowers the stored use count of the VIP function that doSpeedAct recorded.
    user->funcUseText = TKVipRewards::lowerCount(user->funcUseText, kVipWishSpeedUp);
  }
  playBuildAnimation();
  setHarvestProduct();
  m_model->setState();
}

void TKIsoWishingWell::dobuyGridAct(int cash) {
  if (m_model == nullptr) return;
  // The grid is added before the answer; a refusal removes it again but never goes below 0.
  m_model->grids += 1;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("WishingWellCmd");
  command->add("action", "buyGrids");
  command->add("useCash", 1);
  command->add("s_points", cash);
  command->add("dataid", m_model->dataId);
  Undo undo;
  undo.kind = Undo::kGrid;
  undo.cash = cash;
  sendWell(command, callfuncO_selector(TKIsoWishingWell::onGridAnswered),
           callfuncO_selector(TKIsoWishingWell::onBuyGridRefused), undo);
}

void TKIsoWishingWell::onGridAnswered(CCObject* /*response*/) { takeUndo(Undo::kGrid, nullptr); }

void TKIsoWishingWell::onBuyGridRefused(CCObject* /*response*/) {
  Undo undo;
  if (!takeUndo(Undo::kGrid, &undo) || m_model == nullptr) return;
  m_model->grids = std::max(0, m_model->grids - 1);
  if (player() != nullptr && undo.cash > 0) player()->updateCashAndCoin(-undo.cash, 0);
}

// -- the next star ------------------------------------------------------------------

void TKIsoWishingWell::doLevelUpAct(int cash, int needCoin) {
  TKWishWell* model = getModel();
  if (model == nullptr) return;
  // A negative price counts as 0.
  cash = std::max(0, cash);
  Undo undo;
  undo.kind = Undo::kLevel;
  undo.cash = cash;
  // The star level and coin cost before the change are kept so a refusal can restore them.
  undo.costCoin = model->costCoin;
  undo.level = model->level;
  if (player() != nullptr) player()->updateCashAndCoin(cash, 0);
  // The coin cost only rises, to at least needCoin.
  model->costCoin = std::max(model->costCoin, needCoin);
  model->level += 1;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("WishingWellCmd");
  command->add("action", "levelUp");
  command->add("useCash", 1);
  command->add("s_points", cash);
  command->add("dataid", model->dataId);
  sendWell(command, callfuncO_selector(TKIsoWishingWell::onLevelUpAnswered),
           callfuncO_selector(TKIsoWishingWell::onLevelUpRefused), undo);
}

void TKIsoWishingWell::onLevelUpAnswered(CCObject* response) {
  Undo undo;
  if (!takeUndo(Undo::kLevel, &undo)) return;
  TKWishWell* model = getModel();
  auto* reply = dynamic_cast<TKNetResult*>(response);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  // Accepts a value only as 1 to 9 plain digits; anything else leaves the local value as it is.
  auto whole = [](CCObject* value, int& out) {
    auto* text = dynamic_cast<CCString*>(value);
    if (text == nullptr) return false;
    const std::string digits = text->getCString();
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    out = text->intValue();
    return true;
  };
  int charged = 0;
  // As with speed-ups, only the difference from the screen's price is charged.
  if (data != nullptr && whole(data->objectForKey("s_points"), charged) && charged != undo.cash &&
      player() != nullptr) {
    player()->updateCashAndCoin(charged - undo.cash, 0);
  }
  CCDictionary* ret = retOf(response);
  int value = 0;
  if (ret != nullptr && model != nullptr) {
    // The server's level and coin cost override the local guesses when they are well formed.
    if (whole(ret->objectForKey("level"), value)) model->level = value;
    if (whole(ret->objectForKey("cost_coin"), value)) model->costCoin = value;
  }
}

void TKIsoWishingWell::onLevelUpRefused(CCObject* /*response*/) {
  Undo undo;
  TKWishWell* model = getModel();
  if (!takeUndo(Undo::kLevel, &undo) || model == nullptr) return;
  model->level = undo.level;
  model->costCoin = undo.costCoin;
  if (player() != nullptr && undo.cash > 0) player()->updateCashAndCoin(-undo.cash, 0);
}

// -- collecting ---------------------------------------------------------------------

void TKIsoWishingWell::checkCollect() {
  if (m_model == nullptr || m_model->producedList->empty()) return;
  // The burst appears 38 points above the last ripe icon, converted into this node's space.
  if (m_ripeNode != nullptr && m_ripeNode->getChildrenCount() > 0) {
    CCParticleSystemQuad* burst = CCParticleSystemQuad::create("explosion.plist");
    if (burst != nullptr) {
      auto* last = static_cast<CCNode*>(m_ripeNode->getChildren()->lastObject());
      burst->setPosition(
          convertToNodeSpace(m_ripeNode->convertToWorldSpace(last->getPosition() + CCPoint(0, 38))));
      burst->setPositionType(kCCPositionTypeGrouped);
      burst->setAutoRemoveOnFinish(true);
      addChild(burst);
    }
  }
  // Harvests one wish per call: always the oldest ripe one, which is taken off the list before the
  // answer.
  const TKEntity::ProducingInfo product = m_model->producedList->front();
  m_model->producedList->erase(m_model->producedList->begin());
  CCDictionary* items = CCDictionary::create();
  // The reward maps the item id text to the wish's count, under "packageReward".
  items->setObject(CCString::createWithFormat("%d", product.extra), product.itemIdText);
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(items, "packageReward");
  Undo undo;
  undo.kind = Undo::kHarvest;
  undo.wishes.push_back(product);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("WishingWellCmd");
  command->add("action", "harvest");
  command->add("itemId", product.itemIdText);
  command->add("itemCount", product.extra);
  command->add("dataid", m_model->dataId);
  sendWell(command, callfuncO_selector(TKIsoWishingWell::havestCallBack),
           callfuncO_selector(TKIsoWishingWell::onWellHarvestRefused), undo);
  // The reward is given before the answer; a refusal takes the count back out of the package.
  collectReward(reward);
  setHarvestProduct();
  m_model->setState();
}

void TKIsoWishingWell::havestCallBack(CCObject* /*result*/) { takeUndo(Undo::kHarvest, nullptr); }

void TKIsoWishingWell::onWellHarvestRefused(CCObject* /*response*/) {
  Undo undo;
  if (!takeUndo(Undo::kHarvest, &undo) || m_model == nullptr || undo.wishes.empty()) return;
  const TKEntity::ProducingInfo product = undo.wishes.front();
  // The refused wish goes back to the front, where checkCollect took it from.
  m_model->producedList->insert(m_model->producedList->begin(), product);
  if (session() != nullptr) {
    session()->updatePackageItemCountById(product.itemIdText, -product.extra);
  }
  setHarvestProduct();
  m_model->setState();
}

// -- tables -------------------------------------------------------------------------

int TKIsoWishingWell::getItemWishTime() {
  TKWishWell* model = getModel();
  CCDictionary* times = model != nullptr ? model->wishingTimeByIndex : nullptr;
  if (times == nullptr) return 0;
  // From star level 5 on the time stays that of the fifth entry; a table
  // without the entry answers its last one below it (none: no waiting).
  for (int k = std::min(model->level - 1, 4); k >= 0; --k) {
    auto* seconds = dynamic_cast<CCString*>(times->objectForKey(std::to_string(k)));
    if (seconds != nullptr) return seconds->intValue();
  }
  return 0;
}

int TKIsoWishingWell::getItemCostCoin(int itemId) {
  int cost = 0;
  for (CCArray* parts : wishingItems(getModel())) {
    // If an item appears twice, the entry with the highest key wins; an unlisted item costs 0.
    if (partOf(parts, 0) == itemId) cost = partOf(parts, 2);
  }
  return cost;
}

int TKIsoWishingWell::getItemCount(int itemId) {
  int count = 1;
  for (CCArray* parts : wishingItems(getModel())) {
    if (partOf(parts, 0) == itemId) count = partOf(parts, 1);
  }
  return count;
}

int TKIsoWishingWell::getUnlockItemCntById(int itemId) {
  TKWishWell* model = getModel();
  CCDictionary* counts = model != nullptr ? model->openItemCounts : nullptr;
  if (counts == nullptr) return 0;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(counts, element) {
    auto* count = dynamic_cast<CCString*>(element->getObject());
    // The first matching key found by iteration is used; a missing item needs 0.
    if (count != nullptr && keyOf(element) == itemId) return count->intValue();
  }
  return 0;
}

bool TKIsoWishingWell::isRipeFull() {
  // The ripe list counts as full at kRipeLimit entries or more.
  return m_model != nullptr && m_model->producedList != nullptr &&
         static_cast<int>(m_model->producedList->size()) >= kRipeLimit;
}

// -- commands -----------------------------------------------------------------------

void TKIsoWishingWell::sendWell(TKNetCommand* command, SEL_CallFuncO success, SEL_CallFuncO fail,
                                const Undo& undo) {
  // The record is queued before sending, so it is already in the queue whenever either callback
  // runs.
  m_undo.push_back(undo);
  sendCommand(command, success, fail);
}

bool TKIsoWishingWell::takeUndo(Undo::Kind kind, Undo* out) {
  // A reply is paired with the oldest pending record of its kind. A null out only drops the
  // record, and false means none of that kind was pending.
  for (auto it = m_undo.begin(); it != m_undo.end(); ++it) {
    if (it->kind != kind) continue;
    if (out != nullptr) *out = *it;
    m_undo.erase(it);
    return true;
  }
  return false;
}

}  // namespace TillKeep
