/*
 * Shows the zoo-animal house on the farm and handles taps, tool drops and animal purchases for it.
 * initData registers the house with PetManger as the player's home unless a friend's farm is being
 * visited, then initAnimals builds one view per stored animal text. initSkin lays the animated
 * house node over the footprint and picks the rest and tap animations from the house level. A
 * dropped animal of an accepted kind goes through connectServeAddAnimal. That method adds the
 * animal on screen before the server answers; a refusal removes it and returns the price, and a
 * reply settles any price difference.
 */
#include "View/Iso/TKIsoNewAnimalHouse.h"

#include <algorithm>
#include <string>

#include "Controller/CursorController.h"
#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/TKRect.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/TKPopup.h"
#include "View/Dlg/NewAni/NewAniLayer.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Widget/TKNewAnimalHouseNode.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCString;

namespace {

// The item tool's kind: while one is dragged only the front columns count.
const int kItemToolKind = 0;
// The shop's tabs of things for sale (the tab after them holds offers).
const int kShopAnimalTabs = 6;
// The house never takes a reward beyond this many animals.
const int kMostAnimals = 33;
// Rewards may pass the capacity by this many.
const int kRewardRoom = 9;

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

// Shows a three-second black scrolling message at the origin, used for drop refusals.
void say(const std::string& text) {
  TKShowScrollingText::create(text.c_str(), CCPoint(0, 0), 3.0f, engine2d::ccBLACK, 32.0f);
}

// A whole number of up to nine digits under `key`, else `fallback`.
int figureOf(CCDictionary* d, const char* key, int fallback) {
  auto* s = d != nullptr ? dynamic_cast<CCString*>(d->objectForKey(key)) : nullptr;
  if (s == nullptr) return fallback;
  const std::string text = s->getCString();
  // Nine digits at most keeps the figure inside int range. "450" gives 450, while "", "-5", "4.5"
  // and "1234567890" all return the fallback.
  if (text.empty() || text.size() > 9) return fallback;
  for (char c : text) {
    if (c < '0' || c > '9') return fallback;
  }
  return CommUtil::toInt(text);
}

// Replies may nest their payload under "data"; the nested dictionary is used when present,
// otherwise the top level.
CCDictionary* replyData(TKNetResult* result) {
  CCDictionary* d = result != nullptr ? result->getResultData() : nullptr;
  if (d != nullptr) {
    if (auto* inner = dynamic_cast<CCDictionary*>(d->objectForKey("data"))) d = inner;
  }
  return d;
}

// A new animal's text: kind, the time it came, nothing eaten, collected,
// petted or mated yet, and its temperament.
std::string newRecord(int itemId, int character) {
  // The fields are colon-joined, so item 5 at time T with temperament 2 gives "5:T:0:0:0:2".
  return std::to_string(itemId) + ":" + std::to_string(CommUtil::getCurrentTime()) + ":0:0:0:" +
         std::to_string(character);
}

}  // namespace

// A failed init deletes the object at once; only a successful one is autoreleased and named.
TKIsoNewAnimalHouse* TKIsoNewAnimalHouse::create() {
  auto* view = new TKIsoNewAnimalHouse();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoNewAnimalHouse");
  return view;
}

// Clears both tap flags so no tap animation or tool hit carries over, and turns on double taps so
// onDoubleClick can fire.
bool TKIsoNewAnimalHouse::init() {
  if (!TKIsoPetHouse::init()) return false;
  clickPlaying = false;
  toolHitDone = false;
  supportDoubleClick = true;
  return true;
}

TKNewAnimalHouse* TKIsoNewAnimalHouse::getHouseModel() {
  return dynamic_cast<TKNewAnimalHouse*>(m_model);
}

// On a friend's farm the house is not registered as home. addNewAnimal with toOwnHouse reads that
// registration, so rewards there still reach the player's own house.
void TKIsoNewAnimalHouse::initData(TKEntity* model) {
  TKIsoPetHouse::initData(model);
  TKNewAnimalHouse* house = getHouseModel();
  if (house == nullptr) return;
  if (!visiting()) {
    PetManger::shared()->setAniHomeDataId(house->dataId);
    PetManger::shared()->setAniHome(house);
  }
  initAnimals();
}

// Own animals get their array position as index. Friend animals get -1 and the first true flag,
// which keeps them apart from the house's own list.
void TKIsoNewAnimalHouse::initAnimals() {
  TKNewAnimalHouse* house = getHouseModel();
  if (house == nullptr) return;
  CCArray* animals = house->getAnimalArray();
  for (unsigned int i = 0; i < animals->count(); ++i) {
    if (auto* text = dynamic_cast<CCString*>(animals->objectAtIndex(i))) {
      addOneAnimal(static_cast<int>(i), text->getCString(), false);
    }
  }
  CCArray* friends = house->getFanimalArray();
  for (unsigned int i = 0; i < friends->count(); ++i) {
    if (auto* text = dynamic_cast<CCString*>(friends->objectAtIndex(i))) {
      PetManger::shared()->addNewAnimal(text->getCString(), -1, house, true, false, false);
    }
  }
}

// Without a building row only the base skin is set up, with no house node and no tap box.
void TKIsoNewAnimalHouse::initSkin() {
  TKNewAnimalHouse* house = getHouseModel();
  TKBuildingDefault* row = house != nullptr ? house->buildingRow : nullptr;
  if (row == nullptr) {
    TKIsoEntity::initSkin();
    return;
  }
  const int x = house->isoX;
  const int y = house->isoY;
  // Footprint sizes below 1 are clamped to 1 so the corner points never collapse onto the origin.
  const int w = std::max(1, row->gridWidth);
  const int h = std::max(1, row->gridHeight);
  setPosition(TKMap::gridToOpengl(x, y));
  emptyStateSwitch();
  if (houseNode == nullptr) {
    houseNode = TKNewAnimalHouseNode::create();
    imageNode->addChild(houseNode);
  }
  initBowState();
  const CCPoint origin = TKMap::gridToOpengl(x, y);
  const CCPoint corner = TKMap::gridToOpengl(x + w, y + h);
  // The house node sits at the footprint's far grid corner, measured from the view's own position
  // at the origin cell.
  houseNode->setPosition(CCPoint(corner.x - origin.x, corner.y - origin.y));
  const CCPoint left = TKMap::gridToOpengl(x, y + h);
  const CCPoint right = TKMap::gridToOpengl(x + w, y);
  // The tap box stands on the footprint's bottom corner and spans its width:
  // the pen and the barn behind it.
  const float height = row->height > 0 ? row->height : (w + h) * 16.0f;
  // Example: a 4 by 3 footprint with no row height gives a tap box (4 + 3) * 16 = 112 points tall.
  setDisplayContentRect(CCRect(origin.x, origin.y, right.x - left.x, height));
  setContentPositionOffset(left.x - origin.x, height + corner.y - origin.y, true);
  TKIsoEntity::initSkin();
}

void TKIsoNewAnimalHouse::initBowState() {
  if (houseNode != nullptr) houseNode->setState(idleIndex, true, nullptr);
}

int TKIsoNewAnimalHouse::getNewAniHouseLevel() {
  TKNewAnimalHouse* house = getHouseModel();
  const int level = house != nullptr ? house->houseLevel : 1;
  if (level < 4) return 1;
  return level <= 6 ? 2 : 3;
}

void TKIsoNewAnimalHouse::emptyStateSwitch() {
  const int look = getNewAniHouseLevel();
  // The node holds two animations per look: look 1 uses 0 and 1, look 2 uses 2 and 3, look 3 uses
  // 4 and 5.
  idleIndex = (look - 1) * 2;
  clickIndex = idleIndex + 1;
}

// While a tap animation runs, further taps do not restart it. The rest animation is saved so
// _setNodeStop can return to it when the tap animation's callback fires.
void TKIsoNewAnimalHouse::playClickAnimation() {
  if (clickPlaying || houseNode == nullptr) return;
  clickPlaying = true;
  savedIndex = idleIndex;
  houseNode->setState(clickIndex, false,
                      engine2d::CCCallFunc::create(
                          this, callfunc_selector(TKIsoNewAnimalHouse::_setNodeStop)));
}

// Runs as the end callback of the tap animation; clearing clickPlaying lets the next tap play
// again.
void TKIsoNewAnimalHouse::_setNodeStop() {
  clickPlaying = false;
  if (houseNode != nullptr) houseNode->setState(savedIndex, true, nullptr);
}

bool TKIsoNewAnimalHouse::isFull() {
  TKNewAnimalHouse* house = getHouseModel();
  if (house == nullptr) return false;
  const int count = house->getAnimalCount();
  // Example: with capacity 20, 30 animals is 10 over and counts as full, 29 does not; 33 animals
  // is full whatever the capacity.
  return count - house->getCapacity() > kRewardRoom || count >= kMostAnimals;
}

// toolHitDone makes a dragged item hit the house once per entry. Later checks return false until
// the pointer leaves the area, which resets the flag.
bool TKIsoNewAnimalHouse::checkOver(int gx, int gy) {
  if (m_model == nullptr) {
    toolHitDone = false;
    return false;
  }
  TKRect r;
  getIsoRect(r);
  auto* tool = dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
  const bool itemTool = tool != nullptr && tool->kind == kItemToolKind;
  // While an item is dragged only the two front columns take it.
  const int low = itemTool ? r.x + r.width - 2 : r.x;
  if (gx < low || gx >= r.x + r.width || gy < r.y || gy >= r.y + r.height) {
    toolHitDone = false;
    return false;
  }
  if (!itemTool) return true;
  if (toolHitDone) return false;
  toolHitDone = true;
  return true;
}

void TKIsoNewAnimalHouse::onClick() {
  TKNewAnimalHouse* house = getHouseModel();
  // Friends' houses ignore taps; the tap animation plays only on the owner's farm.
  if (visiting() || house == nullptr) return;
  playClickAnimation();
  if (house->getAnimalCount() > 0) {
    TKPopupManager::shared()->showPopup(NewAniLayer::shared()->setBuilding(this), true, nullptr,
                                        nullptr, true);
    return;
  }
  if (house->buildingRow == nullptr) return;
  // An empty house opens the shop at the first of its animals the shop
  // sells, on that animal's own tab.
  ShopUI* shop = ShopUI::shared();
  // Only tabs 0 to 5 hold animals for sale, so an id filed under the offers tab or under no tab is
  // skipped. When none matches, the shop still opens without scrolling.
  for (const std::string& id : house->buildingRow->input_idVec) {
    TKDBBaseDefault* animal = TKDatabaseDefault::shared()->objectForKey(CommUtil::toInt(id));
    if (animal != nullptr && animal->in_store >= 0 && animal->in_store < kShopAnimalTabs) {
      shop->scrollToItem(animal->in_store, animal->id, true);
      break;
    }
  }
  if (auto* popup = dynamic_cast<TKPopup*>(shop)) {
    TKPopupManager::shared()->showPopup(popup, false, nullptr, nullptr, true);
  }
}

void TKIsoNewAnimalHouse::onDoubleClick() {
  if (m_model == nullptr) return;
  // Passes the house kind and its grid cell to PetManger along with the two flags.
  PetManger::shared()->whistleHouse(m_model->itemId, m_model->isoX, m_model->isoY, true, false);
}

void TKIsoNewAnimalHouse::doToolUpAction(CCNode* node) {
  auto* animal = dynamic_cast<TKIsoPet*>(node);
  TKNewAnimalHouse* house = getHouseModel();
  if (animal == nullptr || animal->getModel() == nullptr || house == nullptr ||
      house->buildingRow == nullptr) {
    return;
  }
  const int itemId = animal->getModel()->itemId;
  TKLocalization* loc = TKLocalization::sharedLocalization();
  bool accepted = false;
  // The drop is accepted when any id the building row lists equals the animal's item id.
  for (const std::string& id : house->buildingRow->input_idVec) {
    accepted = accepted || CommUtil::toInt(id) == itemId;
  }
  if (!accepted) {
    say(loc->getRawText("putInRightPlace"));
    return;
  }
  // Drops stop at the plain capacity. Only rewards may use the extra room that isFull allows.
  if (house->getAnimalCount() >= house->getCapacity()) {
    say(loc->getTextEx("newanimal_buyerror1", loc->getRawText("newAniHouseTitle")));
    return;
  }
  connectServeAddAnimal(itemId, PetManger::shared()->getAnimalPropertyType());
}

void TKIsoNewAnimalHouse::connectServeAddAnimal(int itemId, int character) {
  TKNewAnimalHouse* house = getHouseModel();
  TKPlayer* me = player();
  if (house == nullptr || house->buildingRow == nullptr) return;
  TKAnimalDefault* row = TKModelRows::animal(itemId);
  // Negative prices count as 0. Coins are charged only for animals with an empty ticket_cost, and
  // they come from the player's price lookup.
  const int cash = row != nullptr ? std::max(0, row->cash_cost) : 0;
  const int coins = row != nullptr && row->ticket_cost.empty() && me != nullptr
                        ? std::max(0, me->getBuyableItemCoinPrice(itemId))
                        : 0;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/PastureAdd");
  command->add("itemtype", house->buildingRow->type);
  command->add("dataid", house->dataId);
  command->add("itemid", itemId);
  command->add("character", character);
  TKGameController::shared()->doBuyAnimal(itemId, this);
  // The animal appears before the server answers. Its index is the last position, because
  // addNewAnimal appends the record to this house.
  addNewAnimal(itemId, character, false);
  const int index = house->getAnimalCount() - 1;
  TKCommandUndo* undo = TKCommandUndo::create();
  // The undo keeps this view, and onRefused calls back into it to remove the animal by the index
  // taken above.
  undo->keep(this);
  undo->onRefused = [this, index, cash, coins](TKNetResult*) {
    undoAddAnimal(index, cash, coins);
  };
  undo->onReply = [cash, coins](TKNetResult* result) {
    CCDictionary* d = replyData(result);
    if (d == nullptr || player() == nullptr) return;
    // What the server charged counts.
    int paidCash = cash;
    int paidCoins = coins;
    // Example: priced at 500 coins and charged "450", the difference 450 - 500 = -50 is applied.
    // Under undoAddAnimal's sign rule a negative figure gives coins back, so 50 return.
    paidFigures(d, cash, coins, paidCash, paidCoins);
    if (paidCash != cash || paidCoins != coins) {
      player()->updateCashAndCoin(paidCash - cash, paidCoins - coins);
    }
  };
  undo->attachTo(command);
  command->doSend();
}

void TKIsoNewAnimalHouse::paidFigures(CCDictionary* data, int cash, int coins, int& paidCash,
                                      int& paidCoins) {
  paidCash = figureOf(data, "s_points", cash);
  paidCoins = figureOf(data, "s_coin", coins);
}

void TKIsoNewAnimalHouse::undoAddAnimal(int index, int cash, int coins) {
  // The server never had this animal: it leaves and its price comes back.
  if (player() != nullptr) player()->updateCashAndCoin(-cash, -coins);
  takeBackAnimal(index);
}

// Returns at once on a negative index or a missing house model.
void TKIsoNewAnimalHouse::takeBackAnimal(int index) {
  TKNewAnimalHouse* house = getHouseModel();
  if (house == nullptr || index < 0) return;
  PetManger* manager = PetManger::shared();
  CCArray* views = manager->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    TKNewAnimal* animal = view != nullptr ? view->getNewAnimal() : nullptr;
    // Friend and friend-mate animals share the manager's list and can share dataIds, so they are
    // skipped.
    if (animal != nullptr && animal->getNewHouse() == house && animal->dataId == index &&
        !animal->getIsFAni() && !animal->getIsFMateAni()) {
      // The view is deleted through the manager, and the record is not removed here in that case.
      manager->deletanimal(view);
      return;
    }
  }
  // Reached only when no matching view was found; then only the house record is removed.
  house->removepet(index);
}

void TKIsoNewAnimalHouse::addNewAnimal(int itemId, int character, bool toOwnHouse) {
  // A reward won on a friend's farm goes into the player's own house.
  TKNewAnimalHouse* target = toOwnHouse ? PetManger::shared()->getAniHome() : getHouseModel();
  if (target == nullptr) return;
  const std::string record = newRecord(itemId, character);
  // The record is appended first, so count - 1 is its index when the view is built.
  target->addAnimal(record);
  TKIsoNewAnimal* view = PetManger::shared()->addNewAnimal(record, target->getAnimalCount() - 1,
                                                           target, false, false, false);
  // A reward view is shown leaving the current farm and stops any mating; animals added to this
  // house stay.
  if (view != nullptr && toOwnHouse) {
    view->setLeavesFarm(true);
    view->endMate();
  }
}

// Used by initAnimals with the stored index; leaves makes the animal leave the farm and stop
// mating, as for rewards.
void TKIsoNewAnimalHouse::addOneAnimal(int index, const std::string& record, bool leaves) {
  TKNewAnimalHouse* house = getHouseModel();
  if (house == nullptr) return;
  TKIsoNewAnimal* view =
      PetManger::shared()->addNewAnimal(record, index, house, false, false, false);
  if (view != nullptr && leaves) {
    view->setLeavesFarm(true);
    view->endMate();
  }
}

}  // namespace TillKeep
