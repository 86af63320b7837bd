/*
 * Runs the mine building. It moves through closed, under construction, construction complete and
 * built, and picks its skin and overlays from that state. An unbought mine turns a tap into a
 * confirmed purchase. An owned one acts as a workshop whose tools each dig one excavation, and
 * each ore found is collected one at a time. Every purchase, excavation and harvest is applied
 * locally before its command is sent. m_buyUndo and m_digUndo queue what to give back; each reply,
 * success or refusal, takes the oldest entry. A harvest's own give-back rides on a TKCommandUndo
 * attached to the command.
 */
#include "View/Iso/TKIsoMine.h"

#include <algorithm>
#include <cstdlib>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKMineManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Model/TKWorkshop.h"
#include "Util/BuildingUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKFlownCredit.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;

namespace TillKeep {

namespace {

const int kBaseTag = 10000;
const int kOpenLevel = 24;
// The base picture's top left in the view, and the overlays from there.
const CCPoint kBase(-70 - 203.95f, 158.95f - 30);

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void floatText(const std::string& message, const CCPoint& at) {
  TKShowScrollingText::create(message, at, 3.0f, ccBLACK, 32.0f);
}

GameTool* heldTool() {
  return dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
}

CCSprite* sheetSprite(const char* name) {
  CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet(name);
  if (sprite != nullptr) sprite->setAnchorPoint(CCPoint(0, 1));
  return sprite;
}

void showModal(TKPopup* popup) {
  if (popup != nullptr) TKPopupManager::shared()->showPopup(popup, true, nullptr, nullptr, true);
}

}  // namespace

TKIsoMine* TKIsoMine::create() {
  auto* view = new TKIsoMine();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoMine");
  return view;
}

TKIsoMine::TKIsoMine() { isUnlocking = false; }

TKIsoMine::~TKIsoMine() {
  CC_SAFE_RELEASE(actionTools);
  CC_SAFE_RELEASE(overlayNode);
  // The manager's pointer is cleared only if it still points at this view.
  if (TKMineManager::shared()->getMine() == this) TKMineManager::shared()->setMine(nullptr);
}

bool TKIsoMine::init() {
  if (!TKIsoWorkshop::init()) return false;
  m_skinName = "Mine_Open_1_SW";
  // actionTools is built lazily by currentActionTools; init starts it empty.
  CC_SAFE_RELEASE_NULL(actionTools);
  m_completeAnim = nullptr;
  mineState = kClosed;
  CC_SAFE_RELEASE(overlayNode);
  overlayNode = CCNode::create();
  overlayNode->retain();
  // The overlay node is retained as well as added as a child, so it survives initSkin detaching or
  // re-adding it.
  addChild(overlayNode, kOverlayZ);
  return true;
}

void TKIsoMine::draw() {}

bool TKIsoMine::friendFarmShowsMine() {
  TKGameSession* game = session();
  return game != nullptr && game->hasMine;
}

void TKIsoMine::initData(TKEntity* model) {
  TKIsoWorkshop::initData(model);
  if (m_model == nullptr) return;
  m_model->setState();
  m_model->isoX = kGridX;
  m_model->isoY = kGridY;
  const bool has =
      visiting() ? friendFarmShowsMine() : TKMineManager::shared()->getHasMine();
  if (!has) {
    mineState = kClosed;
    m_skinName = "Mine_Close";
  } else {
    // Construction states apply only to an opened mine. A closed one always shows "Mine_Close"
    // whatever its model's build state.
    switch (m_model->getBuildState()) {
      case TKEntity::kConstructing:
        mineState = kBuilding;
        m_skinName = "Mine_construction_1_SW";
        break;
      case TKEntity::kConstructionComplete:
        mineState = kBuildingOver;
        m_skinName = "Mine_ConstructComplete_1_SW";
        break;
      default:
        mineState = kBuilt;
        m_skinName = "Mine_idle";
        break;
    }
  }
  // The model's cell was just forced to kGridX/kGridY, so the tiles are released and claimed again
  // at that cell.
  clearTiles();
  initTiles();
}

void TKIsoMine::initSkin() {
  if (m_model == nullptr) return;
  if (overlayNode->getParent() == nullptr) addChild(overlayNode, kOverlayZ);
  overlayNode->removeAllChildrenWithCleanup(true);
  // The base picture is made once, on the first skin, and then serves as m_skin. Later calls only
  // rebuild the overlays.
  if (m_skin == nullptr) {
    removeChildByTag(kBaseTag, true);
    CCSprite* base = sheetSprite("Mine_Base.png");
    if (base != nullptr) {
      base->setPosition(kBase);
      addChild(base, 0, kBaseTag);
      setSkin(base);
    }
  }
  struct Overlay {
    const char* image;
    CCPoint offset;
    int z;
    int tag;
    bool shown;
  };
  // The completion tip shows only when construction is complete. The construction picture shows
  // while building and at completion. The closed picture shows in every state but built, the
  // unopened mine included.
  const Overlay overlays[] = {
      {"Mine_ConstructCompleteTip.png", CCPoint(146.5f, 192.5f), 103, kTipTag,
       mineState == kBuildingOver},
      {"Mine_construction.png", CCPoint(121, 18), 102, kConstructionTag,
       mineState == kBuilding || mineState == kBuildingOver},
      {"Mine_Close.png", CCPoint(180.5f, -129.5f), 101, kCloseTag, mineState != kBuilt},
  };
  for (const Overlay& overlay : overlays) {
    if (!overlay.shown) continue;
    CCSprite* sprite = sheetSprite(overlay.image);
    if (sprite == nullptr) continue;
    sprite->setPosition(kBase + overlay.offset);
    overlayNode->addChild(sprite, overlay.z, overlay.tag);
  }
  if (m_ripeContainNode != nullptr) {
    m_ripeContainNode->removeAllChildrenWithCleanup(true);
    m_ripeNode = CCNode::create();
    m_ripeNode->setAnchorPoint(CCPoint(0, 1));
    const float ripeX = m_buildingDef != nullptr ? static_cast<float>(m_buildingDef->ripeX) : 0;
    const float ripeY = m_buildingDef != nullptr ? static_cast<float>(m_buildingDef->ripeY) : 0;
    // The ripe node is offset by the row's ripeX and by ripeY downward, plus 80 more down. With no
    // building row both are 0.
    m_ripeNode->setPosition(CCPoint(ripeX, -80.0f - ripeY));
    m_ripeContainNode->addChild(m_ripeNode);
  }
  const CCPoint at = TKMap::gridToOpengl(m_model->isoX, m_model->isoY);
  if (m_ripeContainNode != nullptr) m_ripeContainNode->setPosition(at);
  setPosition(at);
  if (m_skin != nullptr) setDisplayContentSize(m_skin, false);
  setHarvestProduct();
  TKIsoEntity::initSkin();
}

void TKIsoMine::initSkin2() {
  m_skinName = "Mine_ConstructComplete_1_SW";
  mineState = kBuildingOver;
  initSkin();
}

void TKIsoMine::onFinishedShow() {
  mineState = kBuilt;
  m_skinName = "Mine_idle";
  initSkin();
}

// -- tap and purchase -------------------------------------------------------------

void TKIsoMine::onClick() {
  if (visiting() || m_model == nullptr) return;
  // A true answer from levelCheck_function, checked against level 24, ends the tap.
  if (levelCheck_function(kOpenLevel, text("levelInfo_mine"))) return;
  // A non-negative dataId means the mine has been bought, so the tap acts as a workshop's.
  if (m_model->dataId >= 0) {
    TKIsoWorkshop::onClick();
    return;
  }
  // isUnlocking stays set from the confirm until cancel, close or a failed or refused purchase.
  // While it is set, further taps only float a message.
  if (isUnlocking) {
    floatText(text("buildingNotReadyToClick"), CCPoint(0, 0));
    return;
  }
  isUnlocking = true;
  TKConfirmLayer* dialog = TKConfirmLayer::shared();
  dialog->setInfo(text("buyMineConfirm"));
  dialog->setOkTextStr(text("startGrub"));
  dialog->setCancelTextStr(text("cancel"));
  dialog->setType("normal");
  dialog->setOkFunction(CCCallFunc::create(this, callfunc_selector(TKIsoMine::buyMine)));
  dialog->setCancelFunction(
      CCCallFunc::create(this, callfunc_selector(TKIsoMine::cancelUnlockMine)));
  dialog->setCloseFunction(
      CCCallFunc::create(this, callfunc_selector(TKIsoMine::cancelUnlockMine)));
  showModal(dialog);
}

void TKIsoMine::cancelUnlockMine() { isUnlocking = false; }

void TKIsoMine::buyMine() {
  TKPlayer* me = player();
  if (m_model == nullptr || me == nullptr) {
    isUnlocking = false;
    return;
  }
  // Negative prices in the row count as 0, and a zero price skips its balance check.
  const int coins = m_buildingDef != nullptr ? std::max(0, m_buildingDef->coin_cost) : 0;
  const int cash = m_buildingDef != nullptr ? std::max(0, m_buildingDef->cash_cost) : 0;
  if (coins != 0 && me->coin < coins) {
    showModal(TKRechargeLayer::shared()->setShowCoin());
    isUnlocking = false;
    return;
  }
  // The cash part of the price is checked as well: paying it blindly could
  // leave the player with less than nothing.
  if (cash != 0 && me->points < cash) {
    showModal(TKRechargeLayer::shared()->setShowCash());
    isUnlocking = false;
    return;
  }
  // Positive amounts spend, as onBuyRefused shows by passing the same amounts negated.
  me->updateCashAndCoin(cash, coins);
  flyInput(CCArray::create(CCString::create("100021:" + std::to_string(coins)), nullptr));
  // This undo entry is consumed by whichever reply comes back first, success or refusal.
  m_buyUndo.push_back({coins, cash});
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/Buy");
  // With no building row, the id 230025 and an empty type are sent.
  command->add("itemid", std::to_string(m_buildingDef != nullptr ? m_buildingDef->id : 230025));
  command->add("itemtype", m_buildingDef != nullptr ? m_buildingDef->type : std::string());
  command->add("iso_x", m_model->isoX);
  command->add("iso_y", m_model->isoY);
  command->add("dataid", 0);
  sendCommand(command, callfuncO_selector(TKIsoMine::buySucCallBack),
              callfuncO_selector(TKIsoMine::onBuyRefused));
}

void TKIsoMine::buySucCallBack(CCObject* result) {
  if (!m_buyUndo.empty()) m_buyUndo.erase(m_buyUndo.begin());
  auto* answer = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = answer != nullptr ? answer->getResultData() : nullptr;
  // A reply without data leaves the mine unbought locally, although its undo entry has already
  // been dropped.
  if (data == nullptr || m_model == nullptr) return;
  m_model->dataId = data->valueForKey("dataid")->intValue();
  m_model->placeTime = data->valueForKey("place_time")->intValue();
  mineState = kBuilding;
  m_skinName = "Mine_construction_1_SW";
  // On success, isUnlocking stays set; the now non-negative dataId sends later taps to the
  // workshop path instead.
  m_model->setBuildingState(TKEntity::kConstructing);
  initSkin();
}

void TKIsoMine::onBuyRefused(CCObject* /*response*/) {
  // The purchase did not happen: the price goes back and the next tap may
  // try again.
  if (!m_buyUndo.empty()) {
    const BuyUndo undo = m_buyUndo.front();
    m_buyUndo.erase(m_buyUndo.begin());
    if (player() != nullptr) player()->updateCashAndCoin(-undo.cash, -undo.coins);
  }
  isUnlocking = false;
}

// -- tools and excavation ---------------------------------------------------------

CCArray* TKIsoMine::currentActionTools() {
  // tools alternates id and 0, for example ["301", 0, "302", 0]. Empty ids are skipped.
  CCArray* tools = CCArray::create();
  CCArray* ids = m_buildingDef != nullptr ? m_buildingDef->input_id : nullptr;
  for (unsigned int i = 0; ids != nullptr && i < ids->count(); ++i) {
    auto* id = dynamic_cast<CCString*>(ids->objectAtIndex(i));
    if (id == nullptr || id->length() == 0) continue;
    tools->addObject(CCString::create(id->getCString()));
    tools->addObject(CCInteger::create(0));
  }
  // The answer is the pair [tools, empty array]. It is retained in actionTools, and the previous
  // pair is released.
  CCArray* answer = CCArray::create(tools, CCArray::create(), nullptr);
  answer->retain();
  CC_SAFE_RELEASE(actionTools);
  actionTools = answer;
  return answer;
}

CCArray* TKIsoMine::getStatusTips() {
  if (m_model == nullptr || m_model->getBuildState() != TKEntity::kConstructing ||
      m_buildingDef == nullptr) {
    return nullptr;
  }
  return CCArray::create(CCString::create(m_buildingDef->name), nullptr);
}

bool TKIsoMine::isRightToolItem(int itemId) {
  // Asked before the tap menu was ever opened, the tools are those it would
  // offer.
  if (actionTools == nullptr) currentActionTools();
  auto* tools = dynamic_cast<CCArray*>(actionTools->objectAtIndex(0));
  // The step of 2 reads only the ids and skips the 0 after each.
  for (unsigned int i = 0; tools != nullptr && i < tools->count(); i += 2) {
    auto* id = dynamic_cast<CCString*>(tools->objectAtIndex(i));
    if (id != nullptr && id->intValue() == itemId) return true;
  }
  return false;
}

void TKIsoMine::onFingerOver() {
  if (!fitTool()) return;
  BuildingUtil::buildingHighlighted(true, this);
  GameTool* tool = heldTool();
  // A tool of kind 0 is used at once on hovering, without waiting for the finger to lift.
  if (tool != nullptr && tool->kind == 0) doToolUpAction(nullptr);
}

void TKIsoMine::doToolUpAction(CCNode* tool) {
  TKIsoWorkshop::doToolUpAction(tool);
  CursorController::shared()->removeCursor();
}

void TKIsoMine::checkProduce(int itemId) {
  if (m_model == nullptr || !isRightToolItem(itemId)) return;
  // A full ripe store ends the attempt, and the tool is not spent.
  if (isRipeFull()) {
    ClickTips::shared()->close();
    floatText(text("workshopRipeFull"), m_gridPoint);
    m_dirtEnabled = false;
    return;
  }
  GameTool* tool = heldTool();
  // The held tool's own item row is reused when it matches the id; otherwise the row is looked up
  // by id. The choice is kept in m_produceItem for buyNeedSourceBack.
  m_produceItem = tool != nullptr && tool->item != nullptr &&
                          TKModelRows::idOf(tool->item) == itemId
                      ? tool->item
                      : TKModelRows::item(itemId);
  if (m_produceItem == nullptr) return;
  TKGameSession* game = session();
  if (game != nullptr && game->packageItemIsEnough(itemId, 1)) {
    // One tool leaves the package before the command is sent; onExcavationRefused puts it back.
    game->updatePackageItemCountById(itemId, -1);
    doMineExcavation(false);
    if (ClickTips::shared()->getEntity() == this) ClickTips::shared()->close();
    return;
  }
  CCDictionary* missing = CCDictionary::create();
  // Asks for one of the missing tool, keyed by its id.
  missing->setObject(CCString::create("1"), std::to_string(itemId));
  TKWarnLayer::shared()->show(this, missing, true, false);
}

void TKIsoMine::buyNeedSourceBack() {
  if (m_produceItem == nullptr) return;
  // This excavation pays with cash, for the tool last chosen in checkProduce.
  doMineExcavation(true);
}

void TKIsoMine::playDirtEffect() {
  CCParticleSystemQuad* dirt = CCParticleSystemQuad::create("dirt.plist");
  if (dirt == nullptr) return;
  dirt->setPosition((m_skin != nullptr ? m_skin->getPosition() : CCPoint(0, 0)) +
                    CCPoint(230, -210));
  dirt->setPositionType(kCCPositionTypeGrouped);
  dirt->setAutoRemoveOnFinish(true);
  addChild(dirt);
}

void TKIsoMine::doMineExcavation(bool useCash) {
  if (m_model == nullptr || m_produceItem == nullptr) return;
  // The dust rises while the excavation is on its way (and not for a tool
  // the player was only asked to buy).
  m_dirtEnabled = true;
  playDirtEffect();
  const int toolId = TKModelRows::idOf(m_produceItem);
  flyInput(CCArray::create(CCString::create(std::to_string(toolId) + ":1"), nullptr));
  DigUndo undo;
  undo.toolId = toolId;
  undo.useCash = useCash;
  // Only a cash excavation records a price to give back; a package tool records 0 and is returned
  // as an item instead.
  undo.cash = useCash ? std::max(0, m_produceItem->cash_cost) : 0;
  m_digUndo.push_back(undo);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/MineExcavation");
  command->add("mode", std::to_string(toolId));
  command->add("dataid", m_model->dataId);
  command->add("itemtype", m_buildingDef != nullptr ? m_buildingDef->type : std::string());
  // The reply goes to createOre and a refusal to onExcavationRefused; both take the oldest dig
  // entry.
  command->add("useCash", useCash);
  sendCommand(command, callfuncO_selector(TKIsoMine::createOre),
              callfuncO_selector(TKIsoMine::onExcavationRefused));
}

void TKIsoMine::createOre(CCObject* result) {
  if (!m_digUndo.empty()) m_digUndo.erase(m_digUndo.begin());
  m_dirtEnabled = false;
  if (m_model == nullptr) return;
  auto* answer = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = answer != nullptr ? answer->getResultData() : nullptr;
  auto* found = data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("itemids"))
                                : nullptr;
  if (found != nullptr) {
    // In the order the server numbered them.
    CCArray* keys = found->allKeys();
    std::vector<std::string> order;
    for (unsigned int i = 0; keys != nullptr && i < keys->count(); ++i) {
      order.push_back(static_cast<CCString*>(keys->objectAtIndex(i))->getCString());
    }
    // The keys are sorted as numbers, so "1", "10", "2" come out as 1, 2, 10. The stable sort
    // keeps keys with the same number in the order they arrived.
    std::stable_sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
      return std::atoi(a.c_str()) < std::atoi(b.c_str());
    });
    for (const std::string& key : order) {
      auto* ore = dynamic_cast<CCString*>(found->objectForKey(key));
      // Ores whose id has no item row are dropped.
      if (ore == nullptr || TKModelRows::item(ore->getCString()) == nullptr) continue;
      TKEntity::ProducingInfo info;
      info.itemIdText = ore->getCString();
      // Found ores are appended after any still waiting to be collected.
      m_model->producedList->push_back(info);
    }
  }
  setHarvestProduct();
  m_model->setState();
}

void TKIsoMine::onExcavationRefused(CCObject* /*response*/) {
  m_dirtEnabled = false;
  if (m_digUndo.empty()) return;
  const DigUndo undo = m_digUndo.front();
  m_digUndo.erase(m_digUndo.begin());
  // The tool was not used: back into the package, or its price back.
  if (!undo.useCash && session() != nullptr) {
    session()->updatePackageItemCountById(undo.toolId, 1);
  } else if (undo.cash > 0 && player() != nullptr) {
    player()->updateCashAndCoin(-undo.cash, 0);
  }
}

// -- collecting -------------------------------------------------------------------

void TKIsoMine::checkCollect() {
  if (m_model == nullptr || m_model->producedList->empty()) return;
  // While storage is full, nothing is taken off the list, and the full-storage layer and tips are
  // shown instead.
  if (!canHarvest()) {
    Gui::shared()->showFullStorageLayer("machine");
    ClickTips::shared()->show(this, m_buildingDef != nullptr ? m_buildingDef->id : 230025);
    return;
  }
  const TKEntity::ProducingInfo ore = m_model->producedList->front();
  // The front ore leaves the list now; a refusal puts it back at the front.
  m_model->producedList->erase(m_model->producedList->begin());
  TKItemDefault* row = TKModelRows::item(ore.itemIdText);
  // A gem pays cash, other ores go to the package; either gives its
  // experience. Cash and experience count when their flight lands.
  TKFlownCredit* credit = TKFlownCredit::create();
  int count = 0;
  CCDictionary* reward = CCDictionary::create();
  // A row that makes 0 at a time pays its number as cash and adds nothing to the package. Any
  // other row adds at least one item. Example: make_num_onetime 3 puts 3 of the ore in the reward.
  if (row != nullptr && row->make_num_onetime == 0) {
    credit->points = std::max(0, row->number);
  } else {
    count = row != nullptr ? std::max(1, row->make_num_onetime) : 1;
    CCDictionary* items = CCDictionary::create();
    items->setObject(CCString::createWithFormat("%d", count), ore.itemIdText);
    reward->setObject(items, "packageReward");
  }
  credit->exp = row != nullptr ? std::max(0, row->output_exp) : 0;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/MineHarvest");
  // The package string is read here, before collectProduct is called below.
  command->add("packageStr", session() != nullptr ? session()->packageToStr() : std::string());
  command->add("itemid", ore.itemIdText);
  command->add("dataid", m_model->dataId);
  command->add("itemtype", m_buildingDef != nullptr ? m_buildingDef->type : std::string());
  TKCommandUndo* undo = TKCommandUndo::create();
  // The undo keeps this view and the credit, so both stay valid until the reply or refusal
  // arrives.
  undo->keep(this);
  undo->keep(credit);
  undo->onReply = [this](TKNetResult* result) { harvestCallBack(result); };
  // ore, count and credit are captured by value, so the refusal restores this harvest even if
  // later harvests have changed the list.
  undo->onRefused = [this, ore, count, credit](TKNetResult*) {
    undoOreHarvest(ore, count, credit);
  };
  undo->attachTo(command);
  command->doSend();
  collectProduct(reward, credit);
}

void TKIsoMine::undoOreHarvest(const TKEntity::ProducingInfo& ore, int count,
                               TKFlownCredit* credit) {
  credit->refuse();
  // count is 0 for an ore paid in cash, so then only the credit is refused.
  if (count > 0 && session() != nullptr) {
    session()->updatePackageItemCountById(ore.itemIdText, -count);
  }
  if (m_model == nullptr) return;
  // Putting the ore back at the front gives the same ore on the next collect, in the server's
  // order.
  m_model->producedList->insert(m_model->producedList->begin(), ore);
  setHarvestProduct();
  m_model->setState();
}

}  // namespace TillKeep
