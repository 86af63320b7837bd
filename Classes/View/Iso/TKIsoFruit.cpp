/*
 * Draws one fruit tree on the farm stage and carries out the player's taps and tools on it:
 * picking or stealing fruit, asking for, giving and accepting a revival, speeding up growth, and
 * felling. The skin, hanging fruit sprites and help sign are rebuilt from the TKFruit model's
 * state and its building row whenever that state changes. Each action changes the model and screen
 * first, then sends a net command. A TKCommandUndo rolls the change back on refusal or adopts the
 * server's plant_time on reply. Cycle, Pick and Revival objects keep snapshots so late answers
 * touch only the cycle they belong to.
 */
#include "View/Iso/TKIsoFruit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKFruit.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKUtilies.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKFlownCredit.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKFruitNode.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKStandaloneProgressAnimation.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Tag of the withered picture inside the skin; the five kinds below are compared with
// GameTool::kind in checkOver and onFingerOver and paired with tool names in currentActionTools.
const int kWitherTag = 666;
const int kHarvestKind = 4;
const int kStealKind = 8;
const int kDestroyKind = 0;
const int kReliveKind = 5;
const int kHornKind = 6;

// Shortcuts that look up the singletons on every call, so nothing here is cached across a farm
// change.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
// Yields 0 when no neighbour is set, and that 0 is what the friend commands then carry.
int neighbourUid() {
  TKPlayer* owner = TKGameController::shared()->getNeighbor();
  return owner != nullptr ? owner->gameuid : 0;
}
std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
void say(const std::string& message, const CCPoint& at) {
  TKShowScrollingText::create(message, at, 3.0f, ccBLACK, 32.0f);
}
GameTool* heldTool() {
  return dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
}
int toInt(const std::string& s) { return CommUtil::toInt(s); }

// Example: parts {"10:20", "30 40"} join to "10:20,30 40," and come out as {"10","20","30","40"}.
std::vector<std::string> listOf(const std::vector<std::string>& raw) {
  // List columns keep their parts; joined and split again they give the
  // numbers whatever separators the row used.
  std::string joined;
  // The comma after each part also flushes the last number inside the loop, so no check is needed
  // after it.
  for (const std::string& part : raw) joined += part + ",";
  std::vector<std::string> out;
  std::string cur;
  for (char c : joined) {
    if (c == ',' || c == ' ' || c == ':' || c == '_' || c == '|') {
      // Runs of separators give no empty entries, so indexes stay dense.
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

// Tools are kept flat: each tool is a name followed by its kind, two objects per tool.
void addPair(CCArray* list, const std::string& name, int kind) {
  list->addObject(CCString::create(name));
  list->addObject(CCInteger::create(kind));
}

// The wobble of a tapped object.
CCAction* wobble(CCFiniteTimeAction* then) {
  CCArray* steps = CCArray::create();
  const float times[] = {0.06f, 0.06f, 0.05f};
  const float heights[] = {1.1f, 0.9f, 1.05f};
  for (int i = 0; i < 3; ++i) {
    CCActionInterval* scale = CCScaleBy::create(times[i], 1.0f, heights[i]);
    steps->addObject(scale);
    steps->addObject(scale->reverse());
  }
  if (then != nullptr) steps->addObject(then);
  return CCSequence::create(steps);
}

void sendCommand(TKNetCommand* command, CCObject* target, SEL_CallFuncO success,
                 SEL_CallFuncO fail) {
  // Either callback may be left out; both are built with a null object argument.
  if (success != nullptr) {
    command->setSuccessCallback(CCCallFuncO::create(target, success, nullptr));
  }
  if (fail != nullptr) {
    command->setFailCallback(CCCallFuncO::create(target, fail, nullptr));
  }
  command->doSend();
}

// The reply's whole-number field, or `fallback` when it has none.
int replied(TKNetResult* result, const char* key, int fallback) {
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  // The key check tells a missing field from one that is present but 0, so a reply of speed_cash 0
  // yields 0, not the fallback.
  if (data == nullptr || data->objectForKey(key) == nullptr) return fallback;
  return data->valueForKey(key)->intValue();
}

// The harvest marks with `slot` set to `mark`; unpicked marks at the end
// are left out, as the server leaves them.
std::string withMark(const std::string& marks, int slot, const std::string& mark) {
  std::vector<std::string> list;
  CommUtil::splitStr(marks, ",", list);
  // Slots past the end are padded with "0" so any slot index can be written.
  if (list.size() <= static_cast<size_t>(slot)) list.resize(slot + 1, "0");
  list[slot] = mark;
  while (!list.empty() && (list.back() == "0" || list.back().empty())) list.pop_back();
  std::string joined;
  for (size_t i = 0; i < list.size(); ++i) joined += (i > 0 ? "," : "") + list[i];
  return joined;
}

}  // namespace

// One cycle of the tree, from its start (a planting, the last pick of the
// cycle before, a revival) to its last pick, shared by the commands that act
// on it.
class TKIsoFruit::Cycle : public CCObject {
 public:
  // Autoreleased; whoever keeps it must retain it, as setCycle and pickFruit do.
  static Cycle* create(int plantTime) {
    auto* cycle = new Cycle();
    cycle->plantTime = plantTime;
    cycle->autorelease();
    return cycle;
  }
  // Each cycle owns the one that followed it, so a chain lives as long as its first holder.
  ~Cycle() override { CC_SAFE_RELEASE(next); }
  // Its start as the server keeps it (a speed-up on the screen only changes
  // the start shown).
  int plantTime = 0;
  // The cycle the screen started when a pick took its last fruit, and the
  // tree as it was shown just before.
  Cycle* next = nullptr;
  // Filled only by pickFruit when a pick empties the tree; undoPick reads them back if that pick
  // is refused.
  int endPlantTime = 0;
  std::string endMarks;
  int endState = 0;
  // A speed-up of it was refused after its last pick.
  bool unsped = false;
};

// The data one pick needs when its answer comes; it retains its cycle so the cycle outlives the
// screen moving on.
class TKIsoFruit::Pick : public TKFlownCredit {
 public:
  static Pick* create(Cycle* cycle) {
    auto* pick = new Pick();
    pick->cycle = cycle;
    CC_SAFE_RETAIN(cycle);
    pick->autorelease();
    return pick;
  }
  ~Pick() override { CC_SAFE_RELEASE(cycle); }
  Cycle* cycle = nullptr;
  // The tag of the picked sprite, which is also its index in the harvest marks.
  int slot = 0;
  int item = 0;          // the fruit's item
  int count = 0;         // units the package gained on screen
  bool friendFarm = false;
  // This pick took the last fruit; onPickReply adopts the server's plant_time only then.
  bool endedCycle = false;
};

// A revival shown on the screen: the tree as it was before.
class TKIsoFruit::Revival : public CCObject {
 public:
  // Both cycles are retained here and released in the destructor, so undo and reply can compare
  // them against m_cycle.
  static Revival* create(Cycle* before, Cycle* started) {
    auto* revival = new Revival();
    revival->before = before;
    CC_SAFE_RETAIN(before);
    revival->started = started;
    CC_SAFE_RETAIN(started);
    revival->autorelease();
    return revival;
  }
  ~Revival() override {
    CC_SAFE_RELEASE(before);
    CC_SAFE_RELEASE(started);
  }
  Cycle* before = nullptr;
  Cycle* started = nullptr;
  // Snapshot of the fruit taken by sendRevival just before relive(), put back by undoRevival.
  int plantTime = 0;
  std::string marks;
  int helpedState = 0;
  int state = 0;
};

// When init fails the object is deleted rather than autoreleased and nullptr is returned.
TKIsoFruit* TKIsoFruit::create() {
  auto* view = new TKIsoFruit();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoFruit");
  return view;
}

// rootNode holds the skin and then fruitLayer, so fruit draws over the tree and moves with the
// sway and pulse run on rootNode; brandLayer sits on the view itself and stays still.
TKIsoFruit::TKIsoFruit() {
  rootNode = CCNode::create();
  addChild(rootNode);
  CCNode* skin = CCNode::create();
  setSkin(skin);
  rootNode->addChild(skin);
  fruitLayer = CCNode::create();
  rootNode->addChild(fruitLayer);
  brandLayer = CCNode::create();
  addChild(brandLayer);
}

// Releases the retained current cycle and the helper head node.
TKIsoFruit::~TKIsoFruit() {
  CC_SAFE_RELEASE(m_cycle);
  CC_SAFE_RELEASE(friendHeadNode);
}

// Retaining before releasing keeps the cycle alive when the same one is set again.
void TKIsoFruit::setCycle(Cycle* cycle) {
  CC_SAFE_RETAIN(cycle);
  CC_SAFE_RELEASE(m_cycle);
  m_cycle = cycle;
}

// Made on first use from the model's plantTime; stays nullptr when there is no fruit model.
TKIsoFruit::Cycle* TKIsoFruit::currentCycle() {
  TKFruit* fruit = getFruit();
  if (m_cycle == nullptr && fruit != nullptr) setCycle(Cycle::create(fruit->plantTime));
  return m_cycle;
}

// Drops and nulls the cached hangingFruit, recomputes the tree state, and redraws only when the
// view is attached or has a skin.
void TKIsoFruit::redraw() {
  TKFruit* fruit = getFruit();
  if (fruit == nullptr) return;
  CC_SAFE_RELEASE_NULL(fruit->hangingFruit);
  fruit->setTreeState();
  if (getParent() != nullptr || m_skin != nullptr) refresh();
}

// Clears the sway flag so the first eligible tick starts a sway.
bool TKIsoFruit::init() {
  if (TKIsoEntity::init()) {
    isSwaying = false;
  }
  return true;
}

// nullptr when the model is missing or not a TKFruit; most methods below check this before use.
TKFruit* TKIsoFruit::getFruit() { return dynamic_cast<TKFruit*>(m_model); }

// Attaches the building row found under the model's itemId, when that entry is a
// TKBuildingDefault.
void TKIsoFruit::initData(TKEntity* model) {
  TKIsoEntity::initData(model);
  if (m_model != nullptr) {
    if (auto* row = dynamic_cast<TKBuildingDefault*>(
            TKDatabaseDefault::shared()->objectForKey(m_model->itemId))) {
      m_model->buildingRow = row;
    }
  }
}

void TKIsoFruit::dispose() { TKIsoEntity::dispose(); }

// -- look ---------------------------------------------------------------------

std::string TKIsoFruit::getTreeState() {
  // Example: two tree states and ready gives 3, capped at getMaxshowState; half-way through
  // producing appends "HALF", giving e.g. "2HALF"; no fruit gives "1".
  TKFruit* fruit = getFruit();
  if (fruit == nullptr) return "1";
  if (fruit->isWithered()) return "Wither";
  int n = fruit->treeStates() + (fruit->isReadyToHarvest() ? 1 : 0);
  n = std::min(n, fruit->getMaxshowState());
  return std::to_string(n) + (fruit->isProductingHalfPassed() ? "HALF" : "");
}

// Maps "1".."3" to 1..3 and "1HALF".."3HALF" to 4..6; any other look, such as "Wither" or "4",
// gives 0.
int TKIsoFruit::parseNodeFruitState(const std::string& look) {
  static const char* const kLooks[] = {"1", "2", "3", "1HALF", "2HALF", "3HALF"};
  for (int i = 0; i < 6; ++i) {
    if (look == kLooks[i]) return i + 1;
  }
  return 0;
}

// Also stores the current look in treeStateName as a side effect.
std::string TKIsoFruit::getCacheKey() {
  treeStateName = getTreeState();
  // On a friend's farm a tree in helpedState 2 always uses this one picture.
  if (m_model != nullptr && visiting() && m_model->helpedState == 2) {
    return "fruit_wither_stage3";
  }
  const std::string key = m_model != nullptr && m_model->buildingRow != nullptr
                              ? m_model->buildingRow->base_cache_key
                              : std::string();
  struct Rule {
    const char* first;
    const char* second;
    const char* stem;
  };
  static const Rule kRules[] = {{"berry", "CoffeeTree", "Berry_Wither_SW"},
                                {"Grape", nullptr, "GrapeTree_Wither_SW"},
                                {"Datepalm", nullptr, "Datepalm_Wither_SW"},
                                {"Walnuttree", "Plumtree", "Walnuttree_Wither_SW"},
                                {"AppleTree", nullptr, "AppleTree_Wither_SW"},
                                {"PineappleTree", nullptr, "PineappleTree_Wither_SW"},
                                {"PitayaTree", nullptr, "PitayaTree_Wither_SW"},
                                {"TeaTree", nullptr, "TeaTree_Wither_SW"}};
  // The first rule whose first or second substring occurs in the row's cache key wins, so table
  // order matters; e.g. a key containing "Plumtree" gives "Walnuttree_Wither_SW", and no match
  // gives "Wither_SW".
  for (const Rule& rule : kRules) {
    if (key.find(rule.first) != std::string::npos ||
        (rule.second != nullptr && key.find(rule.second) != std::string::npos)) {
      return rule.stem;
    }
  }
  return "Wither_SW";
}

// Without a fruit, its row or a skin, only the base skin is built.
void TKIsoFruit::initSkin() {
  TKFruit* fruit = getFruit();
  TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr;
  if (fruit == nullptr || row == nullptr || m_skin == nullptr) {
    TKIsoEntity::initSkin();
    return;
  }
  std::vector<std::string> looks;
  // cacheinfo names the looks in order; assetposinfo holds four numbers per look: origin x, origin
  // y, then the two offsets c and d.
  CommUtil::splitStr(row->cacheinfo, ",", looks);
  const std::string look = getTreeState();
  fruit->setTreeState();
  const std::vector<std::string> pos = listOf(row->assetposinfoVec);
  int c = 0, d = 0;
  // Example: looks "1,2,3,Wither" and look "Wither" read entries 12..15. A missing entry reads 0;
  // a look not in the list leaves the origin as it was and c, d at 0.
  for (size_t i = 0; i < looks.size(); ++i) {
    if (looks[i] != look) continue;
    auto at = [&](size_t k) { return k < pos.size() ? toInt(pos[k]) : 0; };
    assetOriginX = at(4 * i);
    assetOriginY = at(4 * i + 1);
    c = at(4 * i + 2);
    d = at(4 * i + 3);
    break;
  }
  const int x = m_model->isoX;
  const int y = m_model->isoY;
  setPosition(TKMap::gridToOpengl(x, y));
  // Cleared here so it is non-null only while a growing tree node exists.
  fruitNode = nullptr;
  if (look == "Wither") {
    CCSprite* picture = TKTextureController::shared()->createSpriteTryFromSheet(
        (getCacheKey() + ".png").c_str());
    if (picture != nullptr) {
      picture->setAnchorPoint(CCPoint(0, 1));
      // Anchored top-left and shifted by the row's offsets less the asset origin.
      picture->setPosition(CCPoint(static_cast<float>(c - assetOriginX),
                                   static_cast<float>(assetOriginY - d)));
      setDisplayContentSize(picture, false);
      m_skin->addChild(picture, 0, kWitherTag);
    }
  } else {
    fruitNode = TKFruitNode::create();
    fruitNode->setState(row->base_cache_key, parseNodeFruitState(look));
    // The model's footprint wins; otherwise the row's, never below 1 cell.
    const int w = m_model->gridWidth > 0 ? m_model->gridWidth : std::max(1, row->gridWidth);
    const int h = m_model->gridHeight > 0 ? m_model->gridHeight : std::max(1, row->gridHeight);
    const CCPoint p0 = TKMap::gridToOpengl(x, y);
    // p1 is the cell half way across the footprint; the fruit node sits there relative to the
    // tree's corner, e.g. with w = h = 2 at (x+1, y+1).
    const CCPoint p1 = TKMap::gridToOpengl(x + w / 2, y + h / 2);
    const CCPoint p2 = TKMap::gridToOpengl(x, y + h / 2);
    const CCPoint p3 = TKMap::gridToOpengl(x + w / 2, y);
    fruitNode->setPosition(p1 - p0);
    m_skin->addChild(fruitNode);
    // Stage is the look's first digit, clamped to 1..3, so "2HALF" gives 2; it indexes the size
    // lists at stage - 1, and a missing entry gives 0.
    const int stage = std::max(1, std::min(3, look[0] - '0'));
    const std::vector<std::string> widths = listOf(row->fruitWidthVec);
    const std::vector<std::string> heights = listOf(row->fruitHeightVec);
    const float fw = stage - 1 < static_cast<int>(widths.size())
                         ? static_cast<float>(std::atof(widths[stage - 1].c_str()))
                         : 0.0f;
    const float fh = stage - 1 < static_cast<int>(heights.size())
                         ? static_cast<float>(std::atof(heights[stage - 1].c_str()))
                         : 0.0f;
    const CCPoint own = getPosition();
    setDisplayContentRect(CCRect(own.x, own.y, fw, fh));
    // Centres the content width fw inside the horizontal span from p2 to p3, measured from the
    // view's own position.
    const float ox = (p2.x - own.x) - (fw - (p3.x - p2.x)) / 2.0f;
    const float oy = fh + (p1.y - own.y) - 32.0f;
    setContentPositionOffset(ox, oy, true);
  }
  // Hanging fruit and brand are set up before the base skin is built.
  readyToUpdateFarmPer();
  TKIsoEntity::initSkin();
}

// Hanging fruit is shown only while the tree is ripe; the brand is refreshed either way.
void TKIsoFruit::readyToUpdateFarmPer() {
  TKFruit* fruit = getFruit();
  if (fruit != nullptr && fruit->isReadyToHarvest()) {
    initFruit();
  } else {
    fruitLayer->removeAllChildrenWithCleanup(true);
  }
  readyToUpdateBrand();
}

// Rebuilds one sprite per hanging index k, tagged k so a pick can find and remove it by slot.
void TKIsoFruit::initFruit() {
  fruitLayer->removeAllChildrenWithCleanup(true);
  TKFruit* fruit = getFruit();
  if (fruit == nullptr || fruit->buildingRow == nullptr) return;
  CCArray* hanging = fruit->fruitstringArray();
  if (hanging == nullptr || hanging->count() == 0) return;
  const int n = fruit->treeStates();
  // For two or more tree states, entry n - 2 of the produce table gives the offset into the
  // position list; with fewer states or too short a table it stays 0.
  CCArray* table = fruit->getFruitProduceArray();
  int o = 0;
  if (n > 1 && static_cast<unsigned int>(n - 2) < table->count()) {
    o = static_cast<CCInteger*>(table->objectAtIndex(n - 2))->getValue();
  }
  const std::vector<std::string> positions = listOf(fruit->buildingRow->fruitpositionVec);
  const std::string& key = fruit->buildingRow->base_cache_key;
  for (unsigned int i = 0; i < hanging->count(); ++i) {
    const int k = static_cast<CCInteger*>(hanging->objectAtIndex(i))->getValue();
    // Each fruit uses two numbers, x then y. Example: n = 3, table entry 1 = 4, k = 2 gives px 12,
    // reading entries 12 and 13.
    const size_t px = 2 * static_cast<size_t>(o + k);
    if (px + 1 >= positions.size()) {
      continue;  // a list too short for this fruit: it is not drawn
    }
    char name[256];
    std::snprintf(name, sizeof(name), "%s_%d_fruit_%d.png", key.c_str(), std::min(n, 3), k);
    CCSprite* picture = TKTextureController::shared()->createSpriteTryFromSheet(name);
    if (picture == nullptr) continue;
    picture->setAnchorPoint(CCPoint(0, 1));
    // The second number is negated, so it counts downward from the top-left anchor.
    picture->setPosition(CCPoint(static_cast<float>(std::atof(positions[px].c_str())),
                                 -static_cast<float>(std::atof(positions[px + 1].c_str()))));
    fruitLayer->addChild(picture, 0, k);
  }
  // The layer is shifted by the same asset origin as the withered picture.
  fruitLayer->setPosition(
      CCPoint(static_cast<float>(-assetOriginX), static_cast<float>(assetOriginY)));
}

// Throws away every skin child and builds the skin, fruit and brand again from the model.
void TKIsoFruit::refresh() {
  if (m_skin != nullptr) m_skin->removeAllChildrenWithCleanup(true);
  fruitNode = nullptr;
  initSkin();
  readyToUpdateFarmPer();
}

// -- taps and tools -------------------------------------------------------------

void TKIsoFruit::onClick() {
  if (m_model == nullptr) return;
  const CCPoint cell(static_cast<float>(m_model->isoX), static_cast<float>(m_model->isoY));
  // A model whose dataId is negative only shows a message.
  if (m_model->dataId < 0) {
    say(text("buildingNotReadyToClick"), cell);
    return;
  }
  if (isDestroying) return;
  TKFruit* fruit = getFruit();
  if (!visiting()) {
    TKAudioEngine::shared()->playEffect("TreeClick", false);
    if (m_model->helpedState == 2 && fruit != nullptr && fruit->isWithered()) {
      treeRelive();
      return;
    }
    const bool producing = fruit != nullptr && fruit->isProducing();
    setScale(1.0f);
    runAction(wobble(nullptr));
    if (producing) {
      showProgressBar();
    } else {
      showTip();
    }
    return;
  }
  const bool withered = fruit != nullptr && fruit->isWithered();
  if (!withered && !canThief()) return;
  // Rows with a specialuid stop here when levelCheck(15) is true.
  if (m_model->buildingRow != nullptr && !m_model->buildingRow->specialuid.empty() &&
      levelCheck(15)) {
    return;
  }
  // Giving a revival needs the owner to be a friend; the giver then sees charm and, for special
  // rows, one unit of the output item fly.
  if (m_model->helpedState == 1 && withered) {
    if (isNotFriend()) {
      say(text("notFriendOfHe"), CCPoint(0, 0));
      return;
    }
    // Ends any pulse or sway before the tree is redrawn as revived.
    rootNode->stopAllActions();
    friendHelpTree();
    CCDictionary* charm = CCDictionary::create();
    charm->setObject(CCString::create("1"), "charm");
    flyReward(charm);
    if (!m_model->buildingRow->specialuid.empty()) {
      CCDictionary* items = CCDictionary::create();
      items->setObject(CCString::create("1"), m_model->buildingRow->output_id);
      CCDictionary* reward = CCDictionary::create();
      reward->setObject(items, "packageReward");
      flyReward(reward);
    }
  }
  // A ripe tree wobbles first and opens its menu when the wobble ends.
  if (fruit != nullptr && fruit->isReadyToHarvest()) {
    setScale(1.0f);
    runAction(wobble(CCCallFunc::create(this, callfunc_selector(TKIsoFruit::showTip))));
  }
}

void TKIsoFruit::showTip() {
  if (m_model != nullptr && m_model->buildingRow != nullptr) {
    ClickTips::shared()->show(this, m_model->buildingRow->id);
  }
}

void TKIsoFruit::showProgressBar() {
  // The producing tree's menu carries its progress and speed-up.
  showTip();
}

// True when there is no neighbour or no session; a friend type below 2 also counts as not a
// friend.
bool TKIsoFruit::isNotFriend() {
  TKPlayer* owner = TKGameController::shared()->getNeighbor();
  if (owner == nullptr || session() == nullptr) return true;
  return session()->getFriendType(owner->gameuid) < 2;
}

// Withered: helpedState 0 offers felling and a revival request, 1 felling and, on some channels,
// the horn, 3 felling only, any other none. Growing: steal on a friend's farm, harvest at home.
CCArray* TKIsoFruit::currentActionTools() {
  CCArray* tools = CCArray::create();
  TKFruit* fruit = getFruit();
  if (fruit != nullptr && fruit->isWithered()) {
    CCString* destroy = fruit->getDestoryItem();
    // An empty name when the fruit has no felling item.
    const std::string item = destroy != nullptr ? destroy->getCString() : "";
    switch (fruit->helpedState) {
      case 0:
        addPair(tools, item, kDestroyKind);
        addPair(tools,
                fruit->buildingRow != nullptr && !fruit->buildingRow->specialuid.empty()
                    ? "210001_relive_spe"
                    : "210001_relive",
                kReliveKind);
        break;
      case 1:
        addPair(tools, item, kDestroyKind);
        if (SNSPlatform::shared()->isGoogleOrIosChannal()) addPair(tools, "210001_horn", kHornKind);
        break;
      case 3:
        addPair(tools, item, kDestroyKind);
        break;
      default:
        break;
    }
  } else if (visiting()) {
    addPair(tools, "thief_Harvest", kStealKind);
  } else {
    addPair(tools, "210001_harvest", kHarvestKind);
  }
  // Returns the tool list paired with an empty second array.
  return CCArray::create(tools, CCArray::create(), nullptr);
}

// The stage's last touch, or the origin when no stage exists.
CCPoint TKIsoFruit::stageTouch() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  return stage != nullptr ? stage->getLastTouchPos() : CCPoint(0, 0);
}

bool TKIsoFruit::checkOver(int gx, int gy) {
  GameTool* tool = heldTool();
  // Without a held tool or a drawn cursor the base hit test is used.
  if (tool == nullptr || CursorController::getDrawnCursor() == nullptr) {
    return TKIsoEntity::checkOver(gx, gy);
  }
  const int kind = tool->kind;
  if (kind == kDestroyKind) {
    // The felling tool only covers the tree it was taken from; kinds other than the five known
    // ones never match.
    if (tool->target != this) return false;
  } else if (kind != kHarvestKind && kind != kReliveKind && kind != kHornKind &&
             kind != kStealKind) {
    return false;
  }
  // The touch is moved into the stage's node space before it is tested against the bounding box.
  CCPoint touch = stageTouch();
  if (TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage()) {
    touch = stage->convertToNodeSpace(touch);
  }
  return getBoundBox().containsPoint(touch);
}

CCNode* TKIsoFruit::getSelectFruit() {
  CCArray* children = fruitLayer->getChildren();
  if (children == nullptr) return nullptr;
  const CCPoint touch = stageTouch();
  // Walks back to front, so of overlapping sprites the one drawn on top is chosen.
  for (int i = static_cast<int>(children->count()) - 1; i >= 0; --i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    const CCPoint local = child->convertToNodeSpace(touch);
    const CCSize size = child->getContentSize();
    if (CCRect(0, 0, size.width, size.height).containsPoint(local)) return child;
  }
  return nullptr;
}

bool TKIsoFruit::canHarvestToSeedPackage() {
  if (session() == nullptr || player() == nullptr) return false;
  // One more crop must fit: with seedMax 50, 49 held passes and 50 is refused.
  return session()->getCropItemNum() + 1 <= player()->seedMax;
}

// Runs while a tool is dragged over trees; the tool's target must share this tree's itemId, so one
// harvest tool can sweep many trees of the same kind.
void TKIsoFruit::onFingerOver() {
  GameTool* tool = heldTool();
  if (tool == nullptr || m_model == nullptr) return;
  if (tool->target == nullptr || tool->target->getModel() == nullptr ||
      tool->target->getModel()->itemId != m_model->itemId) {
    return;
  }
  BuildingUtil::buildingHighlighted(true, this);
  TKFruit* fruit = getFruit();
  if (fruit == nullptr) return;
  const int kind = tool->kind;
  if (kind == kHarvestKind || kind == kStealKind) {
    if (!fruit->isReadyToHarvest()) return;
    CCNode* picked = getSelectFruit();
    if (picked == nullptr) return;
    const int slot = picked->getTag();
    if (visiting()) {
      // pickFruit raises state on each friend pick, so after one steal further steals are refused
      // until undoPick lowers it again.
      if (m_model->state >= 1) {
        UIUtil::removeChildFromLayer(2600, 2601);
        say(text("stateNot"),
            CCPoint(static_cast<float>(m_model->isoX), static_cast<float>(m_model->isoY)));
        return;
      }
      if (!canThief()) {
        UIUtil::removeChildFromLayer(2600, 2601);
        return;
      }
    }
    if (!canHarvestToSeedPackage()) {
      Gui::shared()->showFullStorageLayer("crop");
      return;
    }
    pickFruit(slot);
    return;
  }
  if (!fruit->isWithered()) return;
  if (kind == kHornKind) {
    // The horn works once per request: helpSignShown turns the sign into the horn and blocks
    // repeats.
    if (m_model->helpedState != 1 || fruit->helpSignShown != 0) return;
    fruit->helpSignShown = 1;
    initBrand();
    // When logged in to the social platform, a feed dialog is opened with the link and picture
    // base from static data.
    if (TKUtilies::fbIsLogin()) {
      TKStaticData* settings = TKStaticData::shared();
      const char* link = settings->stringFromKey("google_play_link");
      const char* base = settings->stringFromKey("feed_pic_url_base");
      const std::string name = m_model->buildingRow != nullptr ? m_model->buildingRow->name : "";
      TKUtilies::fbPublishFeedDialog(text("gameName"), text("treeFeedTitle"),
                                     text("treeFeedBody"), link != nullptr ? link : "",
                                     std::string(base != nullptr ? base : "") + "feed_" + name +
                                         ".png",
                                     "relivetree");
    }
    return;
  }
  if (kind == kReliveKind) {
    // Shown as asked at once; a refusal calls undoRevivalAsked, which puts helpedState back to 0.
    if (m_model->helpedState != 0) return;
    m_model->helpedState = 1;
    initBrand();
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("building/FruitReqRevive");
    command->add("itemtype", m_model->buildingRow != nullptr ? m_model->buildingRow->type : "");
    command->add("dataid", m_model->dataId);
    TKCommandUndo* undo = TKCommandUndo::create();
    undo->keep(this);
    undo->onRefused = [this](TKNetResult*) { undoRevivalAsked(); };
    undo->attachTo(command);
    command->doSend();
    return;
  }
  if (kind == kDestroyKind) {
    CCString* destroy = fruit->getDestoryItem();
    const int item = destroy != nullptr ? destroy->intValue() : 0;
    // The held item must be this tree's felling item; a tree with no felling item never matches.
    if (tool->item == nullptr || item == 0 || tool->item->id != item) return;
    // Without the item a warning asks for one unit; with it, one unit is taken, the tree is felled
    // with useCash 0 and the item flies. The cursor goes away in both cases.
    if (session() == nullptr || session()->getItemCountInPackageById(item) < 1) {
      CCDictionary* need = CCDictionary::create();
      need->setObject(CCString::create("1"), std::to_string(item));
      TKWarnLayer::shared()->show(this, need, true, false);
    } else {
      session()->updatePackageItemCountById(item, -1);
      destroytree(0);
      flyInput(std::to_string(item) + ":1");
    }
    CursorController::shared()->removeCursor();
  }
}

// Shows the pick at once and sends it; the Pick carries what undoPick and onPickReply need.
// Assumes a fruit model and session exist.
void TKIsoFruit::pickFruit(int slot) {
  TKFruit* fruit = getFruit();
  TKGameSession* s = session();
  TKBuildingDefault* row = fruit->buildingRow;
  Cycle* cycle = currentCycle();
  Pick* pick = Pick::create(cycle);
  pick->slot = slot;
  pick->friendFarm = visiting();
  pick->item = row != nullptr ? toInt(row->output_id) : 0;
  pick->exp = row != nullptr && !pick->friendFarm ? row->output_exp : 0;
  TKNetCommand* command = TKNetCommand::create();
  const std::string type = row != nullptr ? row->type : "";
  if (!pick->friendFarm) {
    command->setCommand("building/FruitHarvest");
    command->add("packageStr", s->packageToStr());
    command->add("itemtype", type);
    command->add("dataid", fruit->dataId);
    command->add("itemindex", slot);
  } else {
    // On a friend's farm the steal count rises and one visit energy is spent before sending;
    // undoPick gives both back.
    fruit->state += 1;
    player()->updatePlayerData("visitEnerge", -1);
    flyInput("100034:1");
    command->setCommand("building/FruitFriendHarvest");
    command->add("packageStr", s->packageToStr());
    command->add("itemtype", type);
    command->add("dataid", fruit->dataId);
    command->add("itemindex", slot);
    command->add("friendGameUid", neighbourUid());
  }
  // Every sprite with this tag is removed, not just the first found.
  fruitLayer->removeChildByTag(slot, true);
  while (fruitLayer->getChildByTag(slot) != nullptr) fruitLayer->removeChildByTag(slot, true);
  // Shown before it is sent: a command that cannot be sent fails at once.
  // The flight of the reward credits the picked fruit to the package.
  showHarvestProgressBar();
  // count records the units the flight adds, so a refusal can take exactly that many back.
  if (pick->item != 0) pick->count = 1;
  if (getParent() != nullptr) flyCredit(pick);  // its experience (own farm)
  // The picked slot is marked in the harvest list as the server marks it, so
  // that a refusal of a later pick rebuilds the hanging fruit correctly.
  const int shownPlantTime = fruit->plantTime;
  // The pre-pick start and state are kept in case this pick empties the tree.
  const int shownState = fruit->state;
  // The slot is marked before harvestFruit, so endMarks holds it as picked.
  fruit->harvestState = withMark(fruit->harvestState, slot, "1");
  const std::string marks = fruit->harvestState;
  // When harvestFruit reports the last fruit, the snapshot is stored on the old cycle and a new
  // cycle from the fruit's new plantTime becomes current, chained as old->next.
  if (fruit->harvestFruit(slot)) {
    // The last fruit: the screen starts the next cycle.
    pick->endedCycle = true;
    cycle->endPlantTime = shownPlantTime;
    cycle->endMarks = marks;
    cycle->endState = shownState;
    Cycle* next = Cycle::create(fruit->plantTime);
    CC_SAFE_RETAIN(next);
    CC_SAFE_RELEASE(cycle->next);
    cycle->next = next;
    setCycle(next);
    refresh();
  }
  // The undo keeps the view and the pick alive until the server answers.
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(pick);
  undo->onRefused = [this, pick](TKNetResult*) { undoPick(pick); };
  undo->onReply = [this, pick](TKNetResult* result) { onPickReply(pick, result); };
  undo->attachTo(command);
  command->doSend();
}

void TKIsoFruit::undoPick(Pick* pick) {
  pick->refuse();  // its experience, if it landed, goes back
  TKFruit* fruit = getFruit();
  // Takes back exactly the units this pick credited, then zeroes count so a second call takes
  // nothing.
  if (pick->count != 0 && session() != nullptr) {
    session()->updatePackageItemCountById(pick->item, -pick->count);
  }
  pick->count = 0;
  if (pick->friendFarm && player() != nullptr) player()->updatePlayerData("visitEnerge", 1);
  if (fruit == nullptr) return;
  // harvestCnt is lowered but never below 0.
  fruit->harvestCnt = std::max(0, fruit->harvestCnt - 1);
  Cycle* cycle = pick->cycle;
  // Example: the last pick of cycle A moved the screen to B = A->next. Its refusal restores A's
  // end snapshot, makes A current and frees B. If something later replaced B, this is skipped.
  if (m_cycle != cycle && cycle->next != nullptr && m_cycle == cycle->next) {
    // The cycle the screen started after this one's last pick is still
    // shown: the server still has this one.
    fruit->plantTime = cycle->unsped ? cycle->plantTime : cycle->endPlantTime;
    fruit->harvestState = cycle->endMarks;
    fruit->state = cycle->endState;
    cycle->unsped = false;
    setCycle(cycle);
    CC_SAFE_RELEASE_NULL(cycle->next);
  }
  // Only when the pick's cycle is on screen are its mark and steal count taken back; a pick from a
  // cycle already replaced only returns its counts.
  if (m_cycle == cycle) {
    fruit->harvestState = withMark(fruit->harvestState, pick->slot, "0");
    if (pick->friendFarm && fruit->state > 0) fruit->state -= 1;
  }
  redraw();
}

void TKIsoFruit::onPickReply(Pick* pick, TKNetResult* result) {
  // Own-farm picks go through harvestCallBack; friend picks skip it.
  if (!pick->friendFarm) harvestCallBack(result);
  // The next cycle starts at the server's time.
  const int started = replied(result, "plant_time", 0);
  Cycle* next = pick->cycle->next;
  if (!pick->endedCycle || started <= 0 || next == nullptr) return;
  TKFruit* fruit = getFruit();
  // Adopts the server start only while the screen still shows that cycle and its start is
  // unchanged; the stored start is updated either way.
  if (m_cycle == next && fruit != nullptr && fruit->plantTime == next->plantTime) {
    fruit->plantTime = started;
    fruit->setTreeState();
  }
  next->plantTime = started;
}

// Flies one unit of the row's output item as a package reward.
void TKIsoFruit::showHarvestProgressBar() {
  TKBuildingDefault* row = m_model != nullptr ? m_model->buildingRow : nullptr;
  if (row == nullptr) return;
  CCDictionary* items = CCDictionary::create();
  items->setObject(CCString::create("1"), row->output_id);
  CCDictionary* fruitReward = CCDictionary::create();
  fruitReward->setObject(items, "packageReward");
  flyReward(fruitReward);
}

void TKIsoFruit::harvestCallBack(CCObject* result) {
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = netResult != nullptr ? netResult->getResultData() : nullptr;
  if (data == nullptr) return;
  auto* thief = dynamic_cast<CCString*>(data->objectForKey("beThief"));
  auto* itemId = dynamic_cast<CCString*>(data->objectForKey("itemid"));
  // When the reply says the fruit was already stolen, the unit credited on screen is taken back
  // and a message shown.
  if (thief != nullptr && thief->intValue() == 1 && itemId != nullptr) {
    if (session() != nullptr) session()->updatePackageItemCountById(itemId->intValue(), -1);
    say(text("fruitBeThief"), CCPoint(0, 0));
  }
  TKIsoEntity::harvestCallBack(data);
}

void TKIsoFruit::onMerchantsBack(CCObject* /*result*/) {
  if (session() != nullptr) session()->publicMerchants(810003);
}

// A tree already ripe is ignored. The refusal passes -cash and the reply passes price - cash to
// updateCashAndCoin, so the net amount passed is 0 on refusal and the server's price on success.
void TKIsoFruit::speedUpProducing(int cash) {
  if (m_model == nullptr || m_model->getBuildState() == TKEntity::kReadyToHarvest) return;
  if (player() != nullptr) player()->updateCashAndCoin(cash, 0);
  flyInput("100020:" + std::to_string(cash));
  speedtoHarvest(cash);
}

void TKIsoFruit::speedtoHarvest(int cash) {
  TKFruit* fruit = getFruit();
  if (fruit == nullptr) return;
  // The cycle is taken before speedUp, so late answers apply to the cycle that was sped up.
  Cycle* cycle = currentCycle();
  fruit->speedUp();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/FruitSpeedUp");
  command->add("speed_cash", cash);
  command->add("itemtype", fruit->buildingRow != nullptr ? fruit->buildingRow->type : "");
  command->add("dataid", fruit->dataId);
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(cycle);
  undo->onRefused = [this, cycle, cash](TKNetResult*) { undoSpeedUp(cycle, cash); };
  undo->onReply = [this, cycle, cash](TKNetResult* result) {
    onSpeedUpReply(cycle, cash, result);
  };
  undo->attachTo(command);
  command->doSend();
}

void TKIsoFruit::undoSpeedUp(Cycle* cycle, int cash) {
  if (cash != 0 && player() != nullptr) player()->updateCashAndCoin(-cash, 0);
  TKFruit* fruit = getFruit();
  if (fruit == nullptr || cycle == nullptr) return;
  // If the cycle is still current, the tree grows from its server start again; if its last pick
  // already moved the screen on, it is only flagged for undoPick.
  if (m_cycle == cycle) {
    // Still growing on the server: it grows from its own start again.
    fruit->plantTime = cycle->plantTime;
    redraw();
  } else {
    // Its last pick is on its way: a refused pick brings it back so.
    cycle->unsped = true;
  }
}

void TKIsoFruit::onSpeedUpReply(Cycle* cycle, int cash, TKNetResult* result) {
  // The server took its own price: nothing when the tree was ripe there
  // already, less when its clock is ahead of this screen's.
  const int price = std::max(0, replied(result, "speed_cash", cash));
  if (price != cash && player() != nullptr) player()->updateCashAndCoin(price - cash, 0);
  const int started = replied(result, "plant_time", 0);
  if (cycle == nullptr || started <= 0) return;
  TKFruit* fruit = getFruit();
  if (m_cycle == cycle && fruit != nullptr) {
    fruit->plantTime = started;
    fruit->setTreeState();
  }
  cycle->plantTime = started;
  // For a cycle already ended, the end snapshot takes the server start too, so a refused last pick
  // restores that time.
  if (cycle->next != nullptr) cycle->endPlantTime = started;
}

// -- ticks, tips, times -----------------------------------------------------------

void TKIsoFruit::onGameTick() {
  TKFruit* fruit = getFruit();
  if (fruit == nullptr) return;
  // When setTreeState reports a change, the whole view is rebuilt.
  if (fruit->setTreeState()) refresh();
  // Animations run only for trees in the viewport.
  if (!isInViewPort()) return;
  const bool withered = fruit->isWithered();
  const bool askingFriend = visiting() && fruit->helpedState == 1 && withered;
  // A friend's withered tree waiting for help pulses once per tick, to 1.1 and back over 0.3 s,
  // unless the visitor is not a friend.
  if (askingFriend) {
    if (isNotFriend()) return;
    rootNode->setAnchorPoint(CCPoint(0.5f, 0));
    CCActionInterval* pulse = CCScaleBy::create(0.15f, 1.1f);
    rootNode->runAction(CCSequence::createWithTwoActions(pulse, pulse->reverse()));
  }
  const int stage = fruit->treeStates() + (fruit->isReadyToHarvest() ? 1 : 0);
  // One sway at a time: a delay of 0 to 4.5 s in half-second steps, then skew right and back and
  // left and back, 2.5 s each; the callback clears the flag.
  if (!isSwaying && stage != 1 && !askingFriend) {
    isSwaying = true;
    const int r = std::rand();
    CCActionInterval* a = CCSpawn::createWithTwoActions(CCSkewBy::create(2.5f, 2, 0),
                                                        CCMoveBy::create(2.5f, CCPoint(2, 0)));
    CCActionInterval* b = CCSpawn::createWithTwoActions(CCSkewBy::create(2.5f, -2, 0),
                                                        CCMoveBy::create(2.5f, CCPoint(-2, 0)));
    CCArray* steps = CCArray::create(
        CCDelayTime::create(static_cast<float>(r % 10) * 0.5f), a, a->reverse(), b, b->reverse(),
        CCCallFunc::create(this, callfunc_selector(TKIsoFruit::swayActionCallback)), nullptr);
    rootNode->runAction(CCSequence::create(steps));
  }
}

void TKIsoFruit::swayActionCallback() { isSwaying = false; }

// Only a producing tree, including one past half way, gives a tip: its localized row name.
CCArray* TKIsoFruit::getStatusTips() {
  if (m_model == nullptr || m_model->buildingRow == nullptr) return nullptr;
  const int state = m_model->getBuildState();
  if (state != TKEntity::kProducing && state != TKEntity::kProducingHalfPassed) return nullptr;
  return CCArray::create(CCString::create(text(m_model->buildingRow->name.c_str())), nullptr);
}

// Total time less time since planting, never below 0; e.g. total 60000 and planted 20000 ago
// leaves 40000.
int TKIsoFruit::getLeftTime() {
  TKFruit* fruit = getFruit();
  if (fruit == nullptr) return 0;
  return std::max(0, fruit->millisToHarvest() - CommUtil::getCurrentTime() + fruit->plantTime);
}

int TKIsoFruit::getTotalTime() {
  TKFruit* fruit = getFruit();
  return fruit != nullptr ? fruit->millisToHarvest() : 0;
}

// The tree's building row, or nullptr without a model.
CCObject* TKIsoFruit::getCurProduct() { return m_model != nullptr ? m_model->buildingRow : nullptr; }

// -- withering, revival, felling ------------------------------------------------------

void TKIsoFruit::readyToUpdateBrand() {
  TKFruit* fruit = getFruit();
  if (fruit != nullptr && fruit->isWithered() &&
      (fruit->helpedState == 1 || fruit->helpedState == 2)) {
    initBrand();
  } else {
    brandLayer->removeAllChildrenWithCleanup(true);
  }
}

void TKIsoFruit::initBrand() {
  brandLayer->removeAllChildrenWithCleanup(true);
  TKFruit* fruit = getFruit();
  if (fruit == nullptr) return;
  // A helped tree shows its helper's head at rootNode's centre, on the owner's farm only.
  if (fruit->helpedState == 2) {
    if (visiting()) return;
    const CCPoint at = rootNode->getPosition();
    const CCSize size = rootNode->getContentSize();
    BuildingUtil::addHelperHead(brandLayer, friendHeadNode, fruit->helpedUid,
                                CCPoint(at.x + size.width / 2, at.y + size.height / 2));
  } else if (fruit->helpedState == 1) {
    // A tree asking for help shows the relive sign, or the horn once it was blown, but not to a
    // visitor who is not a friend.
    if (visiting() && isNotFriend()) return;
    const bool special =
        fruit->buildingRow != nullptr && !fruit->buildingRow->specialuid.empty();
    BuildingUtil::addHelpSign(brandLayer,
                              fruit->helpSignShown >= 1
                                  ? "210001_horn"
                                  : (special ? "210001_relive_spe" : "210001_relive"),
                              CCPoint(-15, 15));
  }
}

// Gives a revival on a friend's farm; sendRevival revives the tree on screen first, then the owner
// is recorded as helped.
void TKIsoFruit::friendHelpTree() {
  TKFruit* fruit = getFruit();
  if (fruit == nullptr) return;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/FruitRevive");
  command->add("frienduid", neighbourUid());
  command->add("itemtype", fruit->buildingRow != nullptr ? fruit->buildingRow->type : "");
  command->add("dataid", fruit->dataId);
  sendRevival(command);
  if (session() != nullptr) session()->updateNeedHelpFrind(neighbourUid());
  refresh();
}

void TKIsoFruit::onMerchantsBackPlant(CCObject* /*result*/) {
  if (session() != nullptr) session()->publicMerchants(810005);
}

// Accepts a friend's revival on the own farm; the thanks clears helpedUid after sendRevival took
// its snapshot.
void TKIsoFruit::treeRelive() {
  TKFruit* fruit = getFruit();
  if (fruit == nullptr) return;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/FruitAcceptRevive");
  command->add("itemtype", fruit->buildingRow != nullptr ? fruit->buildingRow->type : "");
  command->add("dataid", fruit->dataId);
  sendRevival(command);
  treeThank();
  refresh();
}

void TKIsoFruit::treeThank() {
  if (m_model == nullptr) return;
  const std::string uid = std::to_string(m_model->helpedUid);
  TKShowScrollingText::sendLetterAction(
      TKLocalization::sharedLocalization()->getTextEx("thanksletter_msg", uid.c_str()),
      CCPoint(static_cast<float>(m_model->isoX), static_cast<float>(m_model->isoY)));
  m_model->helpedUid = 0;
}

// useCash 0 means the package item was spent, any other value that it was bought; felling keeps
// which, for a refusal.
void TKIsoFruit::destroytree(int useCash) {
  if (m_model == nullptr) return;
  rootNode->stopAllActions();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/FruitDestroy");
  command->add("itemtype", m_model->buildingRow != nullptr ? m_model->buildingRow->type : "");
  command->add("dataid", m_model->dataId);
  command->add("useCash", useCash);
  felling = useCash == 0 ? kFellingWithPackageItem : kFellingBought;
  retain();  // kept until the server has answered
  sendCommand(command, this, callfuncO_selector(TKIsoFruit::onMerchantsDelTree),
              callfuncO_selector(TKIsoFruit::onDestroyRefused));
  // The fall is shown only after the command is sent.
  showDestroyProgressBar();
}

void TKIsoFruit::showDestroyProgressBar() {
  if (m_skin != nullptr) m_skin->setVisible(false);
  isDestroying = true;
  std::string ani = m_model != nullptr && m_model->buildingRow != nullptr
                        ? m_model->buildingRow->destoryAni
                        : std::string();
  destroyAnimation = TKStandaloneProgressAnimation::create();
  // With no animation or no animation name the tree is collected at once.
  if (destroyAnimation == nullptr || ani.empty() || m_model == nullptr) {
    destroyAnimation = nullptr;
    destroyCollect();
    return;
  }
  destroyAnimation->setState(ani,
                             CCCallFunc::create(this, callfunc_selector(TKIsoFruit::destroyCollect)));
  const int w = getWidth();
  const int h = getHeight();
  // The animation sits at the far corner of the footprint, relative to the tree's own corner.
  destroyAnimation->setPosition(TKMap::gridToOpengl(m_model->isoX + w, m_model->isoY + h) -
                                TKMap::gridToOpengl(m_model->isoX, m_model->isoY));
  addChild(destroyAnimation);
  TKAudioEngine::shared()->playEffect("TreeFall", false);
}

void TKIsoFruit::destroyCollect() {
  // A refused felling clears isDestroying, so an animation that still ends afterwards does
  // nothing.
  if (!isDestroying) return;  // a refused felling brought the tree back
  TKFruit* fruit = getFruit();
  CCString* destroy = fruit != nullptr ? fruit->getDestoryItem() : nullptr;
  TKItemDefault* row = destroy != nullptr ? TKModelRows::item(destroy->intValue()) : nullptr;
  if (row != nullptr) {
    CCDictionary* reward = CCDictionary::create();
    // Flies the felling item's cash_cost as exp, never below 0; flyReward drops a reward of exp 0.
    reward->setObject(CCString::create(std::to_string(std::max(0, row->cash_cost))), "exp");
    flyReward(reward);
  }
  // The tree leaves the player's objects and the stage.
  retain();  // the removal below may drop the last reference
  if (player() != nullptr && m_model != nullptr) player()->entityList->removeObject(m_model);
  removeFromParentAndCleanup(true);
  release();
}

// Releases the retain taken in destroytree once; felling stops a second release.
void TKIsoFruit::onMerchantsDelTree(CCObject* /*result*/) {
  if (session() != nullptr) session()->publicMerchants(830001);
  if (felling != kNotFelling) {
    felling = kNotFelling;
    release();
  }
}

void TKIsoFruit::onDestroyRefused(CCObject* /*result*/) {
  if (felling == kNotFelling) return;
  // Only the package-item path gets its item back; a bought felling returns nothing here.
  const bool fromPackage = felling == kFellingWithPackageItem;
  felling = kNotFelling;
  // The server kept the tree: the item goes back to the package and, when
  // the tree is still on the stage, it stands again.
  TKFruit* fruit = getFruit();
  CCString* destroy = fruit != nullptr ? fruit->getDestoryItem() : nullptr;
  if (fromPackage && destroy != nullptr && session() != nullptr) {
    session()->updatePackageItemCountById(destroy->intValue(), 1);
  }
  // The tree stands again only if it is still falling and on the stage.
  if (isDestroying && getParent() != nullptr) {
    isDestroying = false;
    if (destroyAnimation != nullptr) {
      destroyAnimation->removeFromParentAndCleanup(true);
      destroyAnimation = nullptr;
    }
    if (m_skin != nullptr) m_skin->setVisible(true);
  }
  release();
}

// Flies the bought felling item, then fells with useCash 1. Nothing happens without a felling
// item.
void TKIsoFruit::buyNeedSourceBack() {
  TKFruit* fruit = getFruit();
  CCString* destroy = fruit != nullptr ? fruit->getDestoryItem() : nullptr;
  if (destroy == nullptr) return;
  flyInput(std::string(destroy->getCString()) + ":1");
  destroytree(1);
}

// Snapshots the fruit, revives it on screen and makes a new cycle from the revived start current.
// Assumes a fruit model exists.
void TKIsoFruit::sendRevival(TKNetCommand* command) {
  TKFruit* fruit = getFruit();
  Cycle* before = currentCycle();
  Revival* revival = Revival::create(before, Cycle::create(0));
  revival->plantTime = fruit->plantTime;
  revival->marks = fruit->harvestState;
  revival->helpedState = fruit->helpedState;
  revival->state = fruit->state;
  fruit->relive();
  revival->started->plantTime = fruit->plantTime;
  setCycle(revival->started);
  // A friend's revival is told from an accepted one by the command name, and only it publishes
  // merchants on reply.
  const bool friendFarm = command->getCommand() == "building/FruitRevive";
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(revival);
  undo->onRefused = [this, revival](TKNetResult*) { undoRevival(revival); };
  undo->onReply = [this, revival, friendFarm](TKNetResult* result) {
    if (friendFarm) onMerchantsBackPlant(result);
    onRevivalReply(revival, result);
  };
  undo->attachTo(command);
  command->doSend();
}

void TKIsoFruit::undoRevivalAsked() {
  // Only a request still shown as pending is taken back.
  if (m_model == nullptr || m_model->helpedState != 1) return;
  m_model->helpedState = 0;
  initBrand();
}

void TKIsoFruit::undoRevival(Revival* revival) {
  TKFruit* fruit = getFruit();
  // Only while the screen still shows this revival's cycle; a later action that replaced it wins.
  if (fruit == nullptr || m_cycle != revival->started) return;
  // The tree is withered again, as the server keeps it.
  fruit->plantTime = revival->plantTime;
  fruit->harvestState = revival->marks;
  fruit->helpedState = revival->helpedState;
  fruit->state = revival->state;
  setCycle(revival->before);
  redraw();
}

void TKIsoFruit::onRevivalReply(Revival* revival, TKNetResult* result) {
  // Same rule as the pick reply: adopt the server start only if the revived cycle is shown with
  // its start unchanged, and record it on the cycle either way.
  const int started = replied(result, "plant_time", 0);
  if (started <= 0) return;
  TKFruit* fruit = getFruit();
  if (m_cycle == revival->started && fruit != nullptr &&
      fruit->plantTime == revival->started->plantTime) {
    fruit->plantTime = started;
    fruit->setTreeState();
  }
  revival->started->plantTime = started;
}

// -- flights ----------------------------------------------------------------------

void TKIsoFruit::flyInput(const std::string& entry) {
  // Off the stage, nothing flies and nothing is retained.
  if (getParent() == nullptr) return;  // the flight starts only from a view on the stage
  CCArray* entries = CCArray::create(CCString::create(entry), nullptr);
  entries->retain();  // buildInputBack releases it
  BuildingUtil::buildingInput(
      this, entries,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::buildInputBack), entries));
}

void TKIsoFruit::flyReward(CCDictionary* reward) {
  // A reward that flies nothing never comes back to be credited.
  auto* exp = dynamic_cast<CCString*>(reward->objectForKey("exp"));
  // A reward holding only exp 0 returns before the retain, so nothing is left held.
  if (reward->count() == 1 && exp != nullptr && exp->intValue() == 0) return;
  reward->retain();  // handed to addValueForPlayer
  BuildingUtil::buildingCollect(
      this, reward,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
      true, CCPoint(0, 0));
}

}  // namespace TillKeep
